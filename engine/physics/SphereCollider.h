// A sphere collider around `center`. The radius may change every frame (growing balls); the
// physics module resizes the shape in place so contacts keep their history.
#pragma once

#include "engine/physics/Collider.h"

namespace tf {

class SphereCollider final : public Collider {
  TF_COMPONENT(SphereCollider)

 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;

  ColliderShapeDesc Shape() const override;
  static void Fields(FieldTable<SphereCollider>& t);
};

}  // namespace tf
