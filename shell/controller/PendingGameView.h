// The view of a mini-game that is not built yet: it holds the game's place in the "Main" scene
// (its names, camera and transition colour) so the controller launches, hides and saves it
// like any game view. Scene data names the game with "gameName" ("Goalbrawl", "Potiondrag"
// ...), which also sets its short code from the names table; an unknown name is logged and
// leaves both names empty.
#pragma once

#include "shell/views/GameBaseView.h"

namespace tf {

class PendingGameView : public GameBaseView {
  TF_COMPONENT(PendingGameView)

 public:
  PendingGameView() : GameBaseView("", "") {}

  static void Fields(FieldTable<PendingGameView>& t);
};

}  // namespace tf
