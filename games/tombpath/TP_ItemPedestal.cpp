#include "games/tombpath/TP_ItemPedestal.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_ItemPedestal);

void TP_ItemPedestal::Fields(FieldTable<TP_ItemPedestal>&) {}

}  // namespace tf
