// Pictures of the main menu as a new player sees it, drawn with GL on the offscreen driver
// (skipped where no GL context can be made): the two-player page, the one-player page and the
// transition half-way towards a game. Each is written next to the test program (menu_*.png)
// for a person to look at; the checks only make sure the screen is drawn and not blank.
#include "engine/core/ModuleRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/controller/MainController.h"
#include "shell/menu/MainMenuView.h"
#include "tests/engine/render/GLFixture.h"

#include <cstdlib>
#include <set>

namespace tf {
namespace {

using State = MainController::State;

class MenuPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("GDPR_Accepted", 1);       // a player who accepted the consent popup
    PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);  // so the page switch is shown
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));  // a Wednesday
    window = test::MakeTestWindow(540, 960);
    if (!window) GTEST_SKIP() << "no GL context here";
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    world = std::make_unique<World>();
    AddRegisteredModules(*world, ModuleContext{false, window.get()});
    render = world->GetModule<RenderModule>();
    if (!render || render->headless()) GTEST_SKIP() << "no GL backend here";
    input = world->GetModule<InputModule>();
    ASSERT_NE(world->GetModule<SceneManager>()->LoadScene("Start"), nullptr);
    input->StepFrames(2);
    GameObject* tagged = world->FindWithTag("MainController");
    ASSERT_NE(tagged, nullptr);
    controller = tagged->GetComponent<MainController>();
    ASSERT_NE(controller, nullptr);
  }
  void TearDown() override {
    world.reset();
    window.reset();
    WallClock::UseSystem();
    PlayerPrefs::DeleteAll();
    Screen::SetSize(540, 960);
    Log::SetEchoToStderr(true);
  }
  // Writes the frame and returns the number of distinct colours in it.
  size_t Save(const std::string& name) {
    const char* bin = std::getenv("TF_TEST_BIN");
    EXPECT_TRUE(render->CaptureScreenshot(std::string(bin ? bin : ".") + "/" + name));
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(render->ReadPixels(px, w, h));
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 7)
      colours.insert((uint32_t(px[i]) << 16) | (uint32_t(px[i + 1]) << 8) | px[i + 2]);
    return colours.size();
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  RenderModule* render = nullptr;
  InputModule* input = nullptr;
  MainController* controller = nullptr;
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

  controller->TransitionToState(State::Quicksum);
  input->StepFrames(12);
  EXPECT_TRUE(controller->IsInTransition());
  EXPECT_GT(Save("menu_transition.png"), 20u);
}

}  // namespace
}  // namespace tf
