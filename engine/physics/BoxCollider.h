// A box collider: `size` is the full size in local units, around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace tf {

class BoxCollider final : public Collider {
  TF_COMPONENT(BoxCollider)

 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  ColliderShapeDesc Shape() const override;
  static void Fields(FieldTable<BoxCollider>& t);
};

}  // namespace tf
