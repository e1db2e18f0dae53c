// Surface properties of a collider: friction and bounciness, and how two touching surfaces
// combine theirs. Colliders share one through std::shared_ptr; a collider without one uses the
// defaults below. When the two surfaces ask for different combine modes the stronger one wins,
// in the order Average < Minimum < Multiply < Maximum.
// As an asset, Assets::Get<PhysicMaterial>("Bouncy") reads assets/physicmaterials/Bouncy.json:
//   {"dynamicFriction": 0.2, "staticFriction": 0.2, "bounciness": 0.9,
//    "frictionCombine": "Minimum", "bounceCombine": "Maximum"}
// Missing keys keep their defaults; a wrong value is logged and keeps its default too.
#pragma once

#include "engine/scene/Asset.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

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

  // Null (logged) when the text is not a JSON object.
  static std::shared_ptr<PhysicMaterial> FromJson(std::string_view text, const std::string& name);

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
