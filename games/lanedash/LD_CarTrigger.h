// The front trigger of a Lanedash vehicle: the wheelchair entering it makes the vehicle honk
// and skid (LD_Car::PlayHornSound), whether or not the wheelchair then slips past. It acts only
// on the object named "FrontTrigger" under a vehicle.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class LD_CarTrigger : public Component {
  TF_COMPONENT(LD_CarTrigger)

 public:
  static constexpr const char* kObjectName = "FrontTrigger";

  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<LD_CarTrigger>& t);
};

}  // namespace tf
