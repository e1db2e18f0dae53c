// The shock sphere of an explosion: it grows towards twice its size and fades to clear, and
// removes its object once it has all but reached that size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class DC_ExplosionSphere : public Component {
  TF_COMPONENT(DC_ExplosionSphere)

 public:
  static constexpr float kTargetSize = 2;
  Color destColor{1, 1, 1, 0};

  void Start() override;
  void Update() override;

  static void Fields(FieldTable<DC_ExplosionSphere>&) {}
};

}  // namespace tf
