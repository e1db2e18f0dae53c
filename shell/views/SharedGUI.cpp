#include "shell/views/SharedGUI.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

void SharedGUI::Fields(FieldTable<SharedGUI>& /*t*/) {}

TF_REGISTER_COMPONENT(SharedGUI);

}  // namespace tf
