// A game's in-game sub-view: what the game shows during play besides the play itself. The
// game shows and hides it as play starts and ends; this base does nothing by itself.
#pragma once

#include "shell/views/GameStateBaseView.h"

namespace tf {

class GameInGameBaseView : public GameStateBaseView {
  TF_COMPONENT(GameInGameBaseView)

 public:
  virtual void ShowView() {}
  virtual void HideView() {}

  static void Fields(FieldTable<GameInGameBaseView>& t);
};

}  // namespace tf
