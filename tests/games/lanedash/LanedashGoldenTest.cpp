// Golden pictures of Lanedash in landscape (960x540), drawn with GL on the offscreen driver
// (skipped where no GL context can be made) and held against tests/golden/screens/lanedash_*.png:
// the intro at the hospital, the road in play with traffic, fog and the finish line ahead, and
// the end screen with the leagues. After a wanted change, rewrite them and look at each:
//   TF_UPDATE_GOLDEN=1 ctest --test-dir build/ci -R Golden
#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Texture.h"
#include "shell/views/LeaguesInfoGUI.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/engine/render/ImageCompare.h"
#include "tests/games/lanedash/LanedashTestSupport.h"

namespace tf::ldtest {
namespace {

class LanedashGolden : public test::MainSceneWorld {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    ApplicationSettings::Unload();
    Random::InitState(20261223);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
    PlayerPrefs::SetInt("CoinsCollected", 1250);
    LeaguesView::DisableInfoTutorial();
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    view = LanedashView::Of(controller);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    MainSceneWorld::TearDown();
  }
  void Golden(const std::string& name) {
    const test::Picture picture = TakeGoldenPicture(name);
    ASSERT_TRUE(picture.read) << name;
    EXPECT_EQ(picture.width, 960);
    EXPECT_EQ(picture.height, 540);
  }

  LanedashView* view = nullptr;
};

TEST_F(LanedashGolden, IntroPlayAndEndScreen) {
  controller->TransitionToState(ControllerState::Lanedash);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::Intro; }), 0);
  Frames(40);
  Golden("lanedash_intro");
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame; }), 0);
  // Far enough that the finish line stands ahead and the first row is near.
  Frames(150);
  Golden("lanedash_play");
  view->playDistance = view->RequiredLevelScore();
  OnePlayerEndGameGUI* end = controller->sharedGUI->onePlayerEndGame.Get();
  // The level's gift: a tap takes it and the buttons come alive.
  Frames(200);
  script->Click(script->NextFrame(), 0, Vector2(480, 270));
  ASSERT_GE(FramesUntil([&] { return end->AreButtonsLive(); }, 900), 0);
  Frames(100);
  Golden("lanedash_end");
}

}  // namespace
}  // namespace tf::ldtest
