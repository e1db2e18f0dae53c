#include "games/tombpath/TP_Pickup.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_Pickup);

void TP_Pickup::Fields(FieldTable<TP_Pickup>& t) {
  t.Add("gold", &TP_Pickup::gold);
  t.Add("ambers", &TP_Pickup::ambers);
}

}  // namespace tf
