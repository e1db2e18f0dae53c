// The shared overlays of the real scene: the two-player intro countdown into InGame, the winner
// cups into EndGame, the overlay camera and hiding everything.
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "shell/views/GoldCounterGUI.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "tests/shell/endgame/EndGameTestSupport.h"

namespace tf::endgametest {
namespace {

using OverlaysTest = MainSceneFixture;

TEST_F(OverlaysTest, TheIntroCountsDownInTheGamesColourThenStartsPlay) {
  TestGameView* game = PlaceGame(State::Goalbrawl, "Goalbrawl", "GB");
  // Intro is entered without telling the coin counter, so the 420 checked at the end can only have
  // come from the later step into InGame.
  game->EnterStateWithoutCounter(GameState::Intro);
  controller->coinsCollected = 420;
  TwoPlayerIntroGUI* intro = gui->twoPlayerIntro.Get();
  ASSERT_NE(intro, nullptr);
  const Color green(0.2f, 0.8f, 0.3f, 1);
  intro->ShowView(*game, green);
  EXPECT_TRUE(intro->IsActive());
  // Renderers without a material are skipped, so the number tinted is counted; otherwise a model
  // with nothing to tint would pass.
  int tinted = 0;
  for (Renderer* r : intro->model->GetComponentsInChildren<Renderer>(true))
    if (r->sharedMaterial()) {
      EXPECT_EQ(r->material()->color(), green) << r->gameObject().name();
      ++tinted;
    }
  EXPECT_GT(tinted, 0);

  const int frames = FramesUntil([&] { return game->GetState() == GameState::InGame; });
  // The countdown plays through (about 3.2 s) before play starts.
  EXPECT_GT(frames, 150);
  // At 60 frames a second 3.2 s is about 192 frames, which lies between the two bounds. The lower
  // one catches a countdown cut short, the upper one a countdown that hangs.
  EXPECT_LT(frames, 260);
  EXPECT_FALSE(intro->IsActive());
  EXPECT_EQ(game->CountEntered(GameState::InGame), 1);
  // Entering play started the coin counter.
  EXPECT_EQ(gui->goldCounter->lastCoinCollected, 420);
  // The counter has taken note of the purse but stays hidden during play.
  EXPECT_FALSE(gui->goldCounter->IsActive());
  // More frames are run after the overlay has closed, to show that it does not start play a second
  // time.
  Frames(30);
  EXPECT_EQ(game->CountEntered(GameState::InGame), 1);
}

TEST_F(OverlaysTest, BothCupsPlayWhenBothSidesWinAndTheGameEndsOnce) {
  TestGameView* game = PlaceGame(State::Goalbrawl, "Goalbrawl", "GB");
  game->EnterState(GameState::InGame);
  game->EnterState(GameState::Winner);
  TwoPlayerWinnerGUI* cups = gui->twoPlayerWinner.Get();
  ASSERT_NE(cups, nullptr);
  const Color red(0.9f, 0.2f, 0.2f, 1), blue(0.2f, 0.4f, 0.9f, 1);
  cups->ShowView(*game, true, true, red, blue);
  EXPECT_TRUE(cups->top.go->activeSelf());
  EXPECT_TRUE(cups->bottom.go->activeSelf());
  EXPECT_EQ(cups->top.colored->material()->color(), red);
  EXPECT_EQ(cups->bottom.colored->material()->color(), blue);

  // Play may not end at once: the cups need more than 60 frames on screen. A failed wait would
  // also fall below this bound.
  EXPECT_GT(FramesUntil([&] { return game->GetState() == GameState::EndGame; }), 60);
  EXPECT_FALSE(cups->IsActive());
  Frames(30);
  // Two cups are playing, and each could report its end, so EndGame must still be entered just
  // once.
  EXPECT_EQ(game->CountEntered(GameState::EndGame), 1);
  EXPECT_TRUE(gui->goldCounter->IsActive()) << "entering EndGame shows the coin counter";
}

TEST_F(OverlaysTest, OnlyTheWinningSidesCupShows) {
  TestGameView* game = PlaceGame(State::Goalbrawl, "Goalbrawl", "GB");
  game->EnterState(GameState::Winner);
  TwoPlayerWinnerGUI* cups = gui->twoPlayerWinner.Get();
  // Here the flag for the top side comes first and the one for the bottom second, the other way
  // round from the end screen's ShowView().
  cups->ShowView(*game, false, true, Color(1, 0, 0, 1), Color(0, 0, 1, 1));
  EXPECT_FALSE(cups->top.go->activeSelf());
  EXPECT_TRUE(cups->bottom.go->activeSelf());
  EXPECT_GE(FramesUntil([&] { return game->GetState() == GameState::EndGame; }), 0);

  // With no winner marked nothing shows and the game stays where it is.
  game->EnterState(GameState::Winner);
  // With no cup to play there is no animation whose end could move the game on, so the caller must
  // not count on this overlay to reach EndGame in that case.
  cups->ShowView(*game, false, false, Color(1, 0, 0, 1), Color(0, 0, 1, 1));
  EXPECT_FALSE(cups->IsActive());
  Frames(200);
  EXPECT_EQ(game->GetState(), GameState::Winner);
}

TEST_F(OverlaysTest, TheOverlayCameraIsOnOnlyForTheTwoPlayerOverlaysAndTheOnePlayerEndScreen) {
  // The camera is switched on and off as a whole object, so the test watches the object's active
  // flag. A frame is run after each change because the switch happens in an update.
  GameObject* camera = &gui->mainCamera->gameObject();
  TestGameView* game = PlaceGame(State::Goalbrawl, "Goalbrawl", "GB");
  Frames(1);
  EXPECT_FALSE(camera->activeSelf());

  gui->scoreCounter->ShowView(100);
  gui->goldCounter->OnGameEnd();
  Frames(1);
  EXPECT_FALSE(camera->activeSelf()) << "the canvas overlays need no overlay camera";

  gui->twoPlayerIntro->ShowView(*game, Color(1, 1, 1, 1));
  Frames(1);
  EXPECT_TRUE(camera->activeSelf());
  // The score and coin counters were opened earlier and are still up, so this one call has to
  // close them along with the intro.
  gui->HideAll();
  Frames(1);
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_FALSE(gui->scoreCounter->IsActive());
  EXPECT_FALSE(gui->goldCounter->IsActive());
}

TEST_F(OverlaysTest, TheCameraSizeFollowsTheOrientationInTheNextFrame) {
  Frames(1);
  // The size is 1.9 in portrait and 1.3 in landscape. Turning back at the end shows that it is
  // worked out again each time and not set once.
  EXPECT_FLOAT_EQ(gui->mainCamera->orthographicSize, 1.9f);
  Screen::SetSize(960, 540);
  Frames(1);
  EXPECT_FLOAT_EQ(gui->mainCamera->orthographicSize, 1.3f);
  Screen::SetSize(540, 960);
  Frames(1);
  EXPECT_FLOAT_EQ(gui->mainCamera->orthographicSize, 1.9f);
}

TEST_F(OverlaysTest, HideAllHidesEveryOverlayAndACompletedTransitionDoesToo) {
  TestGameView* game = PlaceGame(State::Goalbrawl, "Goalbrawl", "GB");
  gui->twoPlayerIntro->ShowView(*game, Color(1, 1, 1, 1));
  // Intro and cups are opened together, which play itself would not do, so that as many overlays
  // as possible are up when the transition starts.
  gui->twoPlayerWinner->ShowView(*game, true, true, Color(1, 1, 1, 1), Color(1, 1, 1, 1));
  gui->scoreCounter->ShowView(10);
  gui->goldCounter->OnGameEnd();
  controller->TransitionToState(State::MainMenu);
  // HideAll() is not called by the test; the overlays have to be closed by the transition, so they
  // are checked after it has completed.
  EXPECT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
  EXPECT_EQ(controller->state, State::MainMenu);
  EXPECT_FALSE(gui->twoPlayerIntro->IsActive());
  EXPECT_FALSE(gui->twoPlayerWinner->IsActive());
  EXPECT_FALSE(gui->twoPlayerEndGame->IsActive());
  EXPECT_FALSE(gui->onePlayerEndGame->IsActive());
  EXPECT_FALSE(gui->scoreCounter->IsActive());
  EXPECT_FALSE(gui->goldCounter->IsActive());
}

}  // namespace
}  // namespace tf::endgametest
