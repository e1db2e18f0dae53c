// The leagues panel: a game's league and rank, the rank count-up and the league rewards.
// MainController initialises and hides it at launch and runs its update pass while its panel
// is up. This stand-in has no panel yet: it is never active and its hooks do nothing until
// the leagues are built here.
#pragma once

#include "shell/views/BaseView.h"

namespace tf {

class Animator;
class GameBaseView;
class GameObject;

class LeaguesView : public BaseView {
  TF_COMPONENT(LeaguesView)

 public:
  void Hide() {}
  // Whether the panel's object (leaguesGUI) is up.
  bool IsActive() const { return false; }

  // The one-player end screen opens the panel for a level change and drives its animators;
  // until the panel is built these do nothing: Show shows nothing, the panel counts as
  // complete (the coin counter does not wait for it) and there is no panel object or animator.
  void Show(GameBaseView& /*game*/, int /*levelBefore*/, int /*levelAfter*/) {}
  bool IsComplete() const { return true; }
  GameObject* GetPanelRoot() const { return nullptr; }
  Animator* GetPanelAnimator() const { return nullptr; }

  static void Fields(FieldTable<LeaguesView>& t);
};

}  // namespace tf
