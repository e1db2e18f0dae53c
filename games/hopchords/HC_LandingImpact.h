// The ring a Hopchords runner leaves where it lands on a platform, in its character's colours:
// the model's "Idle" clip plays once, a hidden node carries the ring's alpha (its local y), and
// the effect destroys itself once the clip has played through.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace tf {

class Animation;
class GameObject;
class Renderer;
class Texture;
class Transform;
template <typename T>
class FieldTable;

class HC_LandingImpact : public Component {
  TF_COMPONENT(HC_LandingImpact)

 public:
  Ref<GameObject> modelTemplate;
  Ref<GameObject> model;
  Ref<Animation> animation;
  Ref<Transform> landingImpactAlpha;
  Ref<Renderer> landingImpactFX;

  void Awake() override;
  // The model's first renderer wears the texture.
  void Init(std::shared_ptr<Texture> texture);
  void Update() override;

  static void Fields(FieldTable<HC_LandingImpact>& t);
};

}  // namespace tf
