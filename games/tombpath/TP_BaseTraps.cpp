#include "games/tombpath/TP_BaseTraps.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

void TP_BaseTraps::Fields(FieldTable<TP_BaseTraps>& t) {
  t.Add("destinationFragment", &TP_BaseTraps::destinationFragment);
}
void TP_AreaTraps::Fields(FieldTable<TP_AreaTraps>& t) { t.Base<TP_BaseTraps>(); }
void TP_PeriodicTrap::Fields(FieldTable<TP_PeriodicTrap>& t) { t.Base<TP_BaseTraps>(); }

TF_REGISTER_COMPONENT(TP_AreaTraps);
TF_REGISTER_COMPONENT(TP_PeriodicTrap);

}  // namespace tf
