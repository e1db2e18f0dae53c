// Pushes the Rigidbody on its object with the same force and torque every fixed step: world
// `force` and `torque`, and `relativeForce` / `relativeTorque` in the body's rotated frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tf {

template <typename T>
class FieldTable;

class ConstantForce final : public Component {
  TF_COMPONENT(ConstantForce)

 public:
  Vector3 force{0, 0, 0};
  Vector3 relativeForce{0, 0, 0};
  Vector3 torque{0, 0, 0};
  Vector3 relativeTorque{0, 0, 0};

  static void Fields(FieldTable<ConstantForce>& t);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tf
