/*
 * Links a sub-view to its game view: Init stores the view, and the other methods reach the
 * controller through it at each call, so a controller set after Init is still found.
 */
#include "shell/views/GameStateBaseView.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"

namespace tf {

void GameStateBaseView::Fields(FieldTable<GameStateBaseView>& /*t*/) {}

TF_REGISTER_COMPONENT(GameStateBaseView);

void GameStateBaseView::Init(GameBaseView* view) { gameBaseView = view; }

MainController* GameStateBaseView::Controller() const {
  GameBaseView* view = gameBaseView.Get();
  return view ? view->controller() : nullptr;
}

void GameStateBaseView::PlayGUIClickSound() const {
  // Without a controller or an active, enabled source the click is silently skipped.
  MainController* c = Controller();
  if (AudioSource* click = c ? c->guiClickSoundSource.Get() : nullptr; click && click->isActiveAndEnabled())
    click->Play();
}

}  // namespace tf
