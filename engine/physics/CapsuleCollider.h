// A capsule collider: `height` is end to end (caps included, never less than two radii) along
// `direction` (0 x, 1 y, 2 z) around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace tf {

class CapsuleCollider final : public Collider {
  TF_COMPONENT(CapsuleCollider)

 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ColliderShapeDesc Shape() const override;
  static void Fields(FieldTable<CapsuleCollider>& t);
};

}  // namespace tf
