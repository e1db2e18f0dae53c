#include "shell/views/LeaguesView.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

void LeaguesView::Fields(FieldTable<LeaguesView>& t) { t.Base<BaseView>(); }

TF_REGISTER_COMPONENT(LeaguesView);

}  // namespace tf
