// Pictures of the shared overlays as a player sees them, drawn with GL on the offscreen driver
// (skipped where no GL context can be made): the two-player end screen and the intro in
// portrait, the one-player end screen with its gift and after it, in portrait and landscape.
// Each picture is written next to the test program (endgame_*.png) for a person to look at;
// the checks only make sure each side shows its colour and the screen is not blank.
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "tests/shell/endgame/EndGameTestSupport.h"

#include <cmath>

namespace tf::endgametest {
namespace {

const Color kTopColor(0.86f, 0.27f, 0.25f, 1);
const Color kBottomColor(0.2f, 0.45f, 0.9f, 1);

class PictureTest : public MainSceneFixture {
 protected:
  void SetUp() override {}  // each test opens its window at its own size
  void Open(int width, int height, bool leaguesTutorialSeen = false) {
    if (!OpenWindow(width, height)) GTEST_SKIP() << "no GL context here";
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    if (leaguesTutorialSeen) PlayerPrefs::SetInt("Leagues_Tutorial", 0);
    WallClock::SetFixed(Weekday());
    StartMain();
  }
  // Puts a test view in the place of a game that is not built yet, then goes to it.
  TestGameView* EnterGame(State s, const char* name, const char* shortName) {
    TestGameView* view = AddGame(s, name, shortName);
    controller->TransitionToState(s);
    EXPECT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
    EXPECT_EQ(controller->state, s);
    return view;
  }
  std::string Save(const std::string& name) {
    picture = TakePicture(name);
    EXPECT_TRUE(picture.written) << picture.path;
    EXPECT_TRUE(picture.read);
    w = picture.width;
    h = picture.height;
    return picture.path;
  }
  Color PixelAt(int x, int yFromTop) const { return picture.At(x, yFromTop); }
  static bool Near(const Color& a, const Color& b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
  }

  test::Picture picture;
  int w = 0, h = 0;
};

class TwoPlayerPictureTest : public PictureTest {
 protected:
  void ShowDuel(const std::string& file, bool landscape) {
    TestGameView* game = EnterGame(State::Carpetkart, "Carpetkart", "CK");
    if (landscape) Screen::SetOrientation(ScreenOrientation::LandscapeRight);  // as a landscape duel would
    Frames(2);
    game->EnterState(GameState::InGame);
    game->EnterState(GameState::Winner);
    game->EnterState(GameState::EndGame);
    TwoPlayerEndGameGUI* screen = gui->twoPlayerEndGame.Get();
    screen->ShowView(*game, 4, nullptr, nullptr, true, false, kTopColor, kBottomColor, 6, 12, Color(1, 0.8f, 0.2f, 1),
                     Color(0.15f, 0.12f, 0.1f, 1));
    ASSERT_GE(FramesUntil([&] { return screen->AreButtonsLive(); }), 0);
    Frames(40);
    Save(file);
    // Near the outer corners, clear of the scores and their captions.
    EXPECT_TRUE(Near(PixelAt(12, h - 12), kBottomColor)) << "the bottom side shows its colour";
    EXPECT_TRUE(Near(PixelAt(12, 12), kTopColor)) << "the top side shows its colour";
  }
};

TEST_F(TwoPlayerPictureTest, TwoPlayerEndScreenInPortrait) {
  Open(540, 960);
  ShowDuel("endgame_two_player.png", false);
}

TEST_F(TwoPlayerPictureTest, TwoPlayerEndScreenInLandscape) {
  Open(960, 540);
  ShowDuel("endgame_two_player_landscape.png", true);
}

TEST_F(PictureTest, TwoPlayerIntroAndCupsInPortrait) {
  Open(540, 960);
  TestGameView* game = EnterGame(State::Carpetkart, "Carpetkart", "CK");
  game->EnterStateWithoutCounter(GameState::Intro);
  gui->twoPlayerIntro->ShowView(*game, Color(0.95f, 0.55f, 0.2f, 1));
  Frames(70);  // "2"
  Save("endgame_intro.png");
  ASSERT_GE(FramesUntil([&] { return game->GetState() == GameState::InGame; }), 0);
  game->EnterState(GameState::Winner);
  gui->twoPlayerWinner->ShowView(*game, false, true, kTopColor, kBottomColor);
  Frames(50);
  Save("endgame_cups.png");
  EXPECT_FALSE(Near(PixelAt(w / 2, h * 3 / 4), Color(0, 0, 0, 1), 0.02f));
}

class OnePlayerPictureTest : public PictureTest {
 protected:
  void ShowRun(float score, const std::string& prefix, bool landscape, bool leagues = false, int level = 27) {
    controller->mainMenuView->isTwoPlayer = false;
    TestGameView* game = EnterGame(State::Tilehop, "Tilehop", "TH");
    // As a landscape game sets its screen up when shown (the menu left it in portrait).
    if (landscape) Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    Frames(2);
    game->SetLevel(level);
    game->notifications = 0;
    game->EnterState(GameState::InGame);
    game->EnterState(GameState::EndGame);
    auto [before, after] = game->FinishLevel(score, true);
    OnePlayerEndGameGUI* screen = gui->onePlayerEndGame.Get();
    screen->ShowView(*game, 2, before, after, std::min(1.0f, score / 100.0f), GameBaseView::GetLevelBonusCoins(before),
                     leagues, nullptr);
    if (score >= 100) {
      ASSERT_GE(FramesUntil([&] { return screen->endGameAnimator->GetCurrentAnimatorStateInfo(0).IsName("IdleGift"); }),
                0);
      Frames(20);
      Save(prefix + "_gift.png");
      screen->endGameAnimator->Play("PickupGift");
    }
    ASSERT_GE(FramesUntil([&] { return screen->AreButtonsLive(); }), 0);
    Frames(30);
    Save(prefix + ".png");
    EXPECT_FALSE(Near(PixelAt(w / 2, h / 2), Color(0, 0, 0, 1), 0.02f));
  }
};

TEST_F(OnePlayerPictureTest, CompletedLevelInPortrait) {
  Open(540, 960);
  ShowRun(130, "endgame_one_player", false);
}

TEST_F(OnePlayerPictureTest, FailedLevelInLandscape) {
  Open(960, 540);
  ShowRun(87, "endgame_one_player_landscape", true);
}

TEST_F(OnePlayerPictureTest, CompletedLevelInLandscape) {
  Open(960, 540);
  ShowRun(100, "endgame_one_player_landscape_won", true);
}

TEST_F(OnePlayerPictureTest, WithTheLeaguesPanelInPortrait) {
  Open(540, 960, true);  // the panel, not its first-time popup
  ShowRun(100, "endgame_one_player_leagues", false, true, 5);  // no league reached, no reward popup
}

TEST_F(OnePlayerPictureTest, WithTheLeaguesPanelInLandscape) {
  Open(960, 540, true);
  ShowRun(100, "endgame_one_player_leagues_landscape", true, true, 5);
}

}  // namespace
}  // namespace tf::endgametest
