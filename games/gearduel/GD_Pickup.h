// Marks the health pickup templates of the robot duel's platforms (GD_PickupPlatform); it
// carries no data and runs nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GD_Pickup : public Component {
  TF_COMPONENT(GD_Pickup)

 public:
  bool TakesFramePasses() const override { return false; }
  static void Fields(FieldTable<GD_Pickup>& /*t*/) {}
};

}  // namespace tf
