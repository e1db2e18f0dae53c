/*
 * Passes the view's calls on to the shell's overlays and the coin sub-view. Each call finds its
 * target afresh: the score bar and end screen through the controller's shared GUI, the sub-view
 * through the view's own inGame field. The helpers return null as soon as one link of that chain
 * is empty, and the callers then do nothing, so nothing is cached and a race can run without these
 * parts. InitInGame hands the view to the sub-view and belongs before the show and update calls.
 */
#include "games/quicksum/QuicksumShellLinks.h"

#include "games/quicksum/QuicksumView.h"
#include "shell/controller/MainController.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/OnePlayerGameInGameView.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/SharedGUI.h"

namespace tf::QuicksumShellLinks {

namespace {

// Both overlay lookups below go through here, so a view without a controller loses the score bar
// and the end screen together.
SharedGUI* Overlays(QuicksumView& view) {
  MainController* c = view.controller();
  return c ? c->sharedGUI.Get() : nullptr;
}

ScoreCounterGUI* ScoreBar(QuicksumView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->scoreCounter.Get() : nullptr;
}

OnePlayerEndGameGUI* EndScreen(QuicksumView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->onePlayerEndGame.Get() : nullptr;
}

}  // namespace

void AddInGameField(FieldTable<QuicksumView>& t) { t.Add("inGame", &QuicksumView::inGame); }

void InitInGame(QuicksumView& view) {
  if (OnePlayerGameInGameView* v = view.inGame.Get()) v->Init(&view);
}

void ShowInGame(QuicksumView& view) {
  if (OnePlayerGameInGameView* v = view.inGame.Get()) v->ShowView();
}

void UpdateInGame(QuicksumView& view) {
  if (OnePlayerGameInGameView* v = view.inGame.Get()) v->Update();
}

void HideInGame(QuicksumView& view) {
  if (OnePlayerGameInGameView* v = view.inGame.Get()) v->HideView();
}

int InGameCoins(QuicksumView& view) {
  OnePlayerGameInGameView* v = view.inGame.Get();
  // The view writes its coin label only for values of 0 or more, so -1 leaves the old text in
  // place.
  return v ? v->lastCoinCollected : -1;
}

void ShowScoreBar(QuicksumView& view, float target) {
  if (ScoreCounterGUI* s = ScoreBar(view)) s->ShowView(target);
}

void UpdateScoreBar(QuicksumView& view, float score) {
  if (ScoreCounterGUI* s = ScoreBar(view)) s->Update(score);
}

void HideScoreBar(QuicksumView& view) {
  if (ScoreCounterGUI* s = ScoreBar(view)) s->HideView();
}

void ShowEndScreen(QuicksumView& view, int shopBadge, int levelBefore, int levelAfter, float completion, int goldBonus) {
  if (OnePlayerEndGameGUI* e = EndScreen(view))
    e->ShowView(view, shopBadge, levelBefore, levelAfter, completion, goldBonus, true, nullptr);
}

void HideEndScreen(QuicksumView& view) {
  if (OnePlayerEndGameGUI* e = EndScreen(view)) e->HideView();
}

}  // namespace tf::QuicksumShellLinks
