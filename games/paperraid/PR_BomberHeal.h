// The repair effect: its animated copy of fxAnimationTemplate carries fxTemplate under each
// node whose name begins with "Particle" (their trails cleared, so none streaks from the origin).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <vector>

namespace tf {

class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Material;
class Renderer;

class PR_BomberHeal : public Component {
  TF_COMPONENT(PR_BomberHeal)

 public:
  Ref<GameObject> fxAnimationTemplate;
  Ref<GameObject> fxTemplate;
  Ref<GameObject> fxAnimation;
  void Awake() override;
  static void Fields(FieldTable<PR_BomberHeal>& t);
};

}  // namespace tf
