// Pictures of the main menu as a new player sees it, drawn with GL on the offscreen driver
// (skipped where no GL context can be made): the two-player page, the one-player page and the
// transition half-way towards a game. Each is written next to the test program (menu_*.png)
// for a person to look at; the checks only make sure the screen is drawn and not blank.
#include "shell/controller/MainController.h"
#include "shell/menu/MainMenuView.h"
#include "tests/support/MainSceneWorld.h"

namespace tf {
namespace {

using State = MainController::State;

class MenuPictureTest : public test::MainSceneWorld {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);  // so the page switch is shown
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));  // a Wednesday
    ASSERT_NO_FATAL_FAILURE(LoadMain());
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    MainSceneWorld::TearDown();
  }
  // Writes the frame and returns the number of distinct colours in it.
  size_t Save(const std::string& name) {
    const test::Picture picture = TakePicture(name);
    EXPECT_TRUE(picture.written) << picture.path;
    EXPECT_TRUE(picture.read);
    return picture.SampledColours(7);
  }
};

TEST_F(MenuPictureTest, BothPagesAndTheTransitionHalfWay) {
  input->StepFrames(120);  // the roll-in has played
  EXPECT_GT(Save("menu_two_player.png"), 50u);

  // Back to the menu on its one-player page, as after a visit that left it there.
  auto* menu = dynamic_cast<MainMenuView*>(controller->GetBaseView(State::MainMenu));
  ASSERT_NE(menu, nullptr);
  menu->isTwoPlayer = false;
  controller->TransitionToState(State::MainMenu);
  for (int i = 0; i < 600 && controller->IsInTransition(); ++i) input->StepFrame();
  input->StepFrames(120);
  EXPECT_FALSE(menu->IsTwoPlayerSection());
  EXPECT_GT(Save("menu_one_player.png"), 50u);

  // About half-way through the sweep in: the bands cover about half of the screen.
  controller->TransitionToState(State::Quicksum);
  input->StepFrames(20);
  EXPECT_TRUE(controller->IsInTransition());
  EXPECT_GT(Save("menu_transition.png"), 20u);
}

}  // namespace
}  // namespace tf
