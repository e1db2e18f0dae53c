/*
 * Registers the in-game sub-view and gives it the field table of its base.
 */
#include "shell/views/GameInGameBaseView.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

void GameInGameBaseView::Fields(FieldTable<GameInGameBaseView>& t) { t.Base<GameStateBaseView>(); }

TF_REGISTER_COMPONENT(GameInGameBaseView);

}  // namespace tf
