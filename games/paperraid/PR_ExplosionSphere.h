// A blast sphere: it grows towards (2, 2, 2) by 10 x frame time and fades towards its
// colour at alpha 0 by 5 x frame time; it goes once its scale x reaches 1.98.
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

class PR_ExplosionSphere : public Component {
  TF_COMPONENT(PR_ExplosionSphere)

 public:
  Color targetColor{1, 1, 1, 0};
  void Awake() override;
  void Update() override;
  static void Fields(FieldTable<PR_ExplosionSphere>& t);
};

}  // namespace tf
