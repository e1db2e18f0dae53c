#include "games/quicksum/QuicksumShellLinks.h"

#include "games/quicksum/QuicksumView.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"

#if __has_include("shell/views/ScoreCounterGUI.h")
#include "shell/views/ScoreCounterGUI.h"
#define TF_QS_HAS_SCORE_BAR 1
#endif

#if __has_include("shell/views/OnePlayerEndGameGUI.h")
#include "shell/views/OnePlayerEndGameGUI.h"
#define TF_QS_HAS_END_SCREEN 1
#endif
#if __has_include("shell/views/OnePlayerGameInGameView.h")
#include "shell/views/OnePlayerGameInGameView.h"
#define TF_QS_HAS_IN_GAME 1
#endif

namespace tf::QuicksumShellLinks {

namespace {

[[maybe_unused]] SharedGUI* Overlays(QuicksumView& view) {
  MainController* c = view.controller();
  return c ? c->sharedGUI.Get() : nullptr;
}

}  // namespace

void AddInGameField([[maybe_unused]] FieldTable<QuicksumView>& t) {
#ifdef TF_QS_HAS_IN_GAME
  t.Add("inGame", &QuicksumView::inGame);
#endif
}

void InitInGame([[maybe_unused]] QuicksumView& view) {
#ifdef TF_QS_HAS_IN_GAME
  if (OnePlayerGameInGameView* v = view.inGame.Get()) v->Init(&view);
#endif
}

void ShowInGame([[maybe_unused]] QuicksumView& view) {
#ifdef TF_QS_HAS_IN_GAME
  if (OnePlayerGameInGameView* v = view.inGame.Get()) v->ShowView();
#endif
}

void UpdateInGame([[maybe_unused]] QuicksumView& view) {
#ifdef TF_QS_HAS_IN_GAME
  if (OnePlayerGameInGameView* v = view.inGame.Get()) v->Update();
#endif
}

void HideInGame([[maybe_unused]] QuicksumView& view) {
#ifdef TF_QS_HAS_IN_GAME
  if (OnePlayerGameInGameView* v = view.inGame.Get()) v->HideView();
#endif
}

#ifdef TF_QS_HAS_SCORE_BAR
namespace {
ScoreCounterGUI* ScoreBar(QuicksumView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->scoreCounter.Get() : nullptr;
}
}  // namespace
#endif

int InGameCoins([[maybe_unused]] QuicksumView& view) {
#ifdef TF_QS_HAS_IN_GAME
  if (OnePlayerGameInGameView* v = view.inGame.Get()) return v->lastCoinCollected;
#endif
  return -1;
}

void ShowScoreBar([[maybe_unused]] QuicksumView& view, [[maybe_unused]] float target) {
#ifdef TF_QS_HAS_SCORE_BAR
  if (ScoreCounterGUI* s = ScoreBar(view)) s->ShowView(target);
#endif
}

void UpdateScoreBar([[maybe_unused]] QuicksumView& view, [[maybe_unused]] float score) {
#ifdef TF_QS_HAS_SCORE_BAR
  if (ScoreCounterGUI* s = ScoreBar(view)) s->Update(score);
#endif
}

void HideScoreBar([[maybe_unused]] QuicksumView& view) {
#ifdef TF_QS_HAS_SCORE_BAR
  if (ScoreCounterGUI* s = ScoreBar(view)) s->HideView();
#endif
}

void ShowEndScreen([[maybe_unused]] QuicksumView& view, [[maybe_unused]] int shopBadge,
                   [[maybe_unused]] int levelBefore, [[maybe_unused]] int levelAfter,
                   [[maybe_unused]] float completion, [[maybe_unused]] int goldBonus) {
#ifdef TF_QS_HAS_END_SCREEN
  SharedGUI* g = Overlays(view);
  if (OnePlayerEndGameGUI* e = g ? g->onePlayerEndGame.Get() : nullptr)
    e->ShowView(view, shopBadge, levelBefore, levelAfter, completion, goldBonus, true, nullptr);
#endif
}

void HideEndScreen([[maybe_unused]] QuicksumView& view) {
#ifdef TF_QS_HAS_END_SCREEN
  SharedGUI* g = Overlays(view);
  if (OnePlayerEndGameGUI* e = g ? g->onePlayerEndGame.Get() : nullptr) e->HideView();
#endif
}

bool HasEndScreen() {
#ifdef TF_QS_HAS_END_SCREEN
  return true;
#else
  return false;
#endif
}

}  // namespace tf::QuicksumShellLinks
