// A whole visit driven only by scripted input, as a person would play it: from a fresh start the
// two-player daily tile reveals the duel, a second tap opens it, both players answer by touch
// until the clock ends the round, and the end screen's menu button leads back to the menu.
#include "tests/games/sumduel/SumduelTestSupport.h"

#include "engine/anim/Animation.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"

namespace tf::sdtest {
namespace {

class SumduelMenuRunTest : public SumduelSceneTest {
 protected:
  void Click(Camera& camera, const Bounds& bounds) {
    Vector3 p = camera.WorldToScreenPoint(bounds.center);
    script->Click(script->NextFrame(), 0, Vector2(p.x, p.y));
    Frames(2);
  }
};

TEST_F(SumduelMenuRunTest, ARoundFromTheDailyTileBackToTheMenu) {
  MainMenuView* menu = controller->mainMenuView.Get();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->dailyGameCollider.Get(), nullptr);
  Camera& menuCamera = *menu->mainCamera;
  ASSERT_TRUE(FramesUntil([&] { return !controller->IsInTransition(); }));
  Animation* pages = menu->mainMenu->GetComponent<Animation>();
  ASSERT_NE(pages, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return pages->IsPlaying(MainMenuView::kIdle); })) << "the pages never came to rest";

  Click(menuCamera, menu->dailyGameCollider->bounds());  // the closed tile reveals its next game
  EXPECT_EQ(MainController::GetDailyGame(true), 1);
  Frames(2);
  Click(menuCamera, menu->dailyGameCollider->bounds());  // the open tile starts it
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Sumduel; }))
      << "the daily tile did not open the duel";
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame && BothIdle(); }));

  // Play: the bottom player is quick and right, the top one slower and often wrong.
  const int purse = controller->coinsCollected;
  int rights = 0;
  int frames = 0;
  while (view->GetState() == GameState::InGame && frames < 60 * 40) {
    if (IsIdle(view->bottomEquationAnimator)) {
      script->Tap(script->NextFrame(), 1, ScreenOf(AnswerButton(false, true)));
      ++rights;
    }
    if (IsIdle(view->topEquationAnimator) && frames % 3 == 0) {
      const bool right = (frames / 3) % 2 == 0;
      script->Tap(script->NextFrame(), 2, ScreenOf(AnswerButton(true, right)));
      if (right) ++rights;
    }
    Frames(2);
    frames += 2;
  }
  ASSERT_EQ(view->GetState(), GameState::Winner);
  EXPECT_GT(view->bottomPlayerScore, view->topPlayerScore);
  EXPECT_GE(view->time, 15.0f);
  EXPECT_LT(view->time, 15.2f) << "the clock ended the round (scores differ)";
  EXPECT_EQ(controller->coinsCollected, purse + 2 * rights);
  EXPECT_EQ(view->bottomPlayerVictories, 1);
  EXPECT_GE(view->equations.size(), static_cast<size_t>(view->bottomPlayerEquation - 1));

  TwoPlayerEndGameGUI* screen = controller->sharedGUI->twoPlayerEndGame.Get();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame && screen->AreButtonsLive(); }));
  EXPECT_EQ(screen->bottomScore, 1);
  EXPECT_EQ(screen->topScore, 0);
  const GamesInformation::GameData* counted = controller->gamesInformation.GetGameData("Sumduel");
  ASSERT_NE(counted, nullptr);
  EXPECT_EQ(counted->timesPlayedAllTime, 1) << "the visit is counted";

  Click(*screen->guiCamera, screen->menuButton->bounds());
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_FALSE(view->IsEnabled());
}

}  // namespace
}  // namespace tf::sdtest
