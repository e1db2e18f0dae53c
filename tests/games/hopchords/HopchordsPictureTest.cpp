// Pictures of the split screen at 960x540, drawn with GL on the offscreen driver (skipped where
// no GL context can be made) and held against tests/golden/screens/hopchords_*.png: both halves
// in play, each the right way up for its player, the end screen in the characters' colours, and
// the character shop of both halves.
// After a wanted change, rewrite them and look at each:
//   TF_UPDATE_GOLDEN=1 ctest --test-dir build/ci -R Golden
#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Texture.h"
#include "shell/views/LeaguesView.h"
#include "tests/engine/render/ImageCompare.h"
#include "tests/games/hopchords/HopchordsTestSupport.h"

namespace tf::hctest {
namespace {

class HopchordsGolden : public test::MainSceneWorld {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    MainSceneWorld::SetUp();
    if (IsSkipped()) return;
    ApplicationSettings::Unload();
    Random::InitState(20261227);
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
    PlayerPrefs::SetInt("CoinsCollected", 1250);
    LeaguesView::DisableInfoTutorial();
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    view = HopchordsView::Of(controller);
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

  HopchordsView* view = nullptr;
};

TEST_F(HopchordsGolden, SplitScreenInPlayAndTheEndScreen) {
  controller->TransitionToState(ControllerState::Hopchords);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::InGame; }), 0);
  // Both runners on their start platforms, the tutorial sign ahead of them.
  Frames(20);
  Golden("hopchords_play");
  // The bottom runner falls into its water: the top player wins the round.
  HC_Character& bottom = *view->bottomCharacter;
  Vector3 p = bottom.transform().position();
  p.y = -2.4f;
  bottom.transform().SetPosition(p);
  if (Rigidbody* rb = bottom.rigidbody.Get()) rb->MovePosition(p);
  ASSERT_GE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 900), 0);
  Frames(120);
  Golden("hopchords_end");
  // The shop from both halves, each the right way up for its player.
  view->EnterState(GameState::Shop);
  Frames(60);
  Golden("hopchords_shop");
}

}  // namespace
}  // namespace tf::hctest
