// Draws Quicksum in a hidden GL window at 540x960 and saves the race, a marker, the flag, the
// end screen and the shop under pictures/ beside the test program (TF_TEST_BIN) for a person
// to look at; checks only that no picture is one flat colour. Skips without a GL context.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/quicksum/QuicksumView.h"
#include "shell/controller/MainController.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/OnePlayerEndGameGUI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace tf {
namespace {

class QuicksumPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the pictures
    LeaguesView::DisableInfoTutorial();  // the first-visit leagues list would cover the pictures
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc d;
    d.hidden = true;
    d.vsync = false;
    d.width = 540;
    d.height = 960;
    window = Window::Create(d);
    if (!window) GTEST_SKIP() << "no GL context here";
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    world = std::make_unique<World>();
    AddRegisteredModules(*world, ModuleContext{false, window.get()});
    render = world->GetModule<RenderModule>();
    if (!render) GTEST_SKIP() << "no renderer";
    input = world->GetModule<InputModule>();
    ASSERT_NE(world->GetModule<SceneManager>()->LoadScene("Start"), nullptr);
    Frames(3);
    controller = world->FindWithTag("MainController")->GetComponent<MainController>();
    view = dynamic_cast<QuicksumView*>(controller->quicksumView.Get());
    ASSERT_NE(view, nullptr);
    // Beside the test program when ctest says where that is, else under build/.
    const char* bin = std::getenv("TF_TEST_BIN");
    dir = std::string(bin && *bin ? bin : "build") + "/pictures/";
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    world.reset();
    window.reset();
    Screen::SetSize(540, 960);
    Log::SetEchoToStderr(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) input->StepFrame(1.0f / 60.0f);
  }
  void Save(const char* name) {
    ASSERT_TRUE(render->CaptureScreenshot(dir + name));
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(px, w, h));
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 97) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 8u) << name;
  }

  std::string dir;
  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  RenderModule* render = nullptr;
  InputModule* input = nullptr;
  MainController* controller = nullptr;
  QuicksumView* view = nullptr;
};

TEST_F(QuicksumPicturesTest, RaceEndScreenAndShop) {
  controller->TransitionToState(MainController::State::Quicksum);
  for (int i = 0; i < 1200 && view->GetState() != GameBaseView::State::InGame; ++i) Frames(1);
  for (int i = 0; i < 600 && !(view->activeTile && view->activeTile->type == QS_TrackTile::Type::Active); ++i) Frames(1);
  Frames(20);
  Save("quicksum_race.png");
  view->rightAnswer == 0 ? view->OnAnswerLeft() : view->OnAnswerRight();
  Frames(12);
  Save("quicksum_right_answer.png");
  // A distance marker beside the runner, then the goal flag ahead of it.
  GameObject* runner = view->runners[0].go.Get();
  Transform* marker = view->distanceMarkers->transform().GetChild(0);
  Vector3 p = runner->transform().localPosition();
  p.z = marker->position().z - 8;
  runner->transform().SetLocalPosition(p);
  Frames(3);
  Save("quicksum_marker.png");
  p.z = view->highscoreFlag->transform().localPosition().z - 12;
  runner->transform().SetLocalPosition(p);
  Frames(3);
  Save("quicksum_flag.png");
  view->time = 0.01f;
  Frames(150);
  Save("quicksum_end.png");
  controller->coinsCollected = 20 * 100;
  // The end screen's shop button.
  controller->sharedGUI->onePlayerEndGame->OnShopClick();
  ASSERT_EQ(view->GetState(), GameBaseView::State::Shop);
  view->OnShop_NextRunner();
  Frames(30);
  Save("quicksum_shop.png");
}

}  // namespace
}  // namespace tf
