/*
 * Passes the wheelchair's entry into the front trigger on to the LD_Car of the parent object.
 */
#include "games/lanedash/LD_CarTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/lanedash/LD_Car.h"

namespace tf {

TF_REGISTER_COMPONENT(LD_CarTrigger);

void LD_CarTrigger::OnTriggerEnter(Collider& other) {
  // Both names must match; without a parent, or an LD_Car on it, nothing sounds.
  if (other.gameObject().name() != LD_Car::kWheelchairName || gameObject().name() != kObjectName) return;
  Transform* parent = transform().parent();
  if (LD_Car* car = parent ? parent->gameObject().GetComponent<LD_Car>() : nullptr) car->PlayHornSound();
}

void LD_CarTrigger::Fields(FieldTable<LD_CarTrigger>&) {}

}  // namespace tf
