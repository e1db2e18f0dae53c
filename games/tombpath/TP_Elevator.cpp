#include "games/tombpath/TP_Elevator.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

void TP_Elevator::Fields(FieldTable<TP_Elevator>& t) {
  t.Add("destinationFragment", &TP_Elevator::destinationFragment);
  t.Add("directionUp", &TP_Elevator::directionUp);
  t.Add("isEntry", &TP_Elevator::isEntry);
}

TF_REGISTER_COMPONENT(TP_Elevator);

}  // namespace tf
