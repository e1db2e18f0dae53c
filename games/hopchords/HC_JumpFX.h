// The puff a Hopchords runner leaves where it jumps: its model's "Idle" clip plays once, two
// hidden nodes carry the alphas of the puff and its ground ring (their local y), and the effect
// destroys itself once the clip has played through.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace tf {

class Animation;
class GameObject;
class Renderer;
class Transform;
template <typename T>
class FieldTable;

class HC_JumpFX : public Component {
  TF_COMPONENT(HC_JumpFX)

 public:
  Ref<GameObject> modelTemplate;
  Ref<GameObject> model;
  Ref<Animation> animation;
  Ref<Transform> jumpFXAlpha;
  Ref<Transform> jumpFXImpactAlpha;
  Ref<Renderer> jumpFX;
  Ref<Renderer> jumpFXImpact;

  void Awake() override;
  void Update() override;

  static void Fields(FieldTable<HC_JumpFX>& t);
};

}  // namespace tf
