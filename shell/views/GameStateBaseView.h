// The base of a game view's small sub-views (tutorial, in-game display, per-game end view): a
// component on the sub-view's object in the game's scene data that knows its game view. It
// takes no frame passes of its own: the game view initialises it from its internalInit and
// calls its operations from its own hooks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GameBaseView;
class MainController;

class GameStateBaseView : public Component {
  TF_COMPONENT(GameStateBaseView)

 public:
  Ref<GameBaseView> gameBaseView;

  // Keeps the game view.
  virtual void Init(GameBaseView* view);

  bool TakesFramePasses() const final { return false; }

  static void Fields(FieldTable<GameStateBaseView>& t);

 protected:
  // The game view's controller (null before Init or without one).
  MainController* Controller() const;
  // The controller's button click.
  void PlayGUIClickSound() const;
};

}  // namespace tf
