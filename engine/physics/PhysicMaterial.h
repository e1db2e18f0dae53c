// Surface properties of a collider: friction and bounciness, and how two touching surfaces
// combine theirs. Colliders share one through std::shared_ptr; a collider without one uses the
// defaults below. When the two surfaces ask for different combine modes the stronger one wins,
// in the order Average < Minimum < Multiply < Maximum.
#pragma once

#include "engine/scene/Asset.h"

#include <algorithm>

namespace tf {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial : public Asset {
 public:
  // Bullet has a single friction coefficient: dynamicFriction is the one used; staticFriction
  // is kept for scene data.
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;  // 0..1
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  static float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    switch (std::max(ma, mb)) {
      case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
      case PhysicMaterialCombine::Minimum: return std::min(a, b);
      case PhysicMaterialCombine::Multiply: return a * b;
      case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
  }
};

}  // namespace tf
