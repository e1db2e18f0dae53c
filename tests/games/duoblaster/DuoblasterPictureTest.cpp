// Pictures of the shooter for a person to look at: play with the ships apart and merged,
// enemies and pickups on the field, the end screen and the upgrade shop, drawn through a
// hidden GL window and written next to the test program as duoblaster_*.png. Skipped where no
// GL context can be made. Play, the end screen and the shop are held against the golden
// pictures tests/golden/screens/duoblaster_*.png; after a wanted change, rewrite them and look
// at each: TF_UPDATE_GOLDEN=1 ctest --test-dir build/ci -R DuoblasterPicture
#include "engine/platform/WallClock.h"
#include "engine/render/Texture.h"
#include "shell/views/LeaguesInfoGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/engine/render/ImageCompare.h"
#include "tests/games/duoblaster/DuoblasterTestSupport.h"

namespace tf::dbtest {
namespace {

class DuoblasterPictureTest : public DuoblasterSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    DuoblasterSceneTest::SetUp();
    // A fixed day: the end screen's reward factor follows the clock.
    WallClock::SetFixed(*DateTime::FromParts(2026, 12, 23, 15, 0, 0, DateTimeKind::Utc));
  }
  void Golden(const std::string& name) {
    const test::Picture picture = TakeGoldenPicture(name);
    ASSERT_TRUE(picture.read) << name;
    EXPECT_GT(picture.GridColours(), 8) << name;
  }
};

TEST_F(DuoblasterPictureTest, PlayMergedEndScreenAndShop) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  TakePicture("duoblaster_settle.png");
  view->score = 40;  // three enemies at once
  Frames(420);
  Golden("duoblaster_play");
  int f = script->NextFrame();
  script->TouchDown(f, 1, LeftHalf()).TouchDown(f, 2, RightHalf());
  ASSERT_TRUE(FramesUntil([&] { return view->AreTwinsMerged(); }, 200));
  Frames(60);
  TakePicture("duoblaster_merged.png");
  f = script->NextFrame();
  script->TouchUp(f, 1, LeftHalf()).TouchUp(f, 2, RightHalf());
  Top().SetHealth(0);
  Bottom().SetHealth(0);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }));
  // The leagues list the end screen opens first is closed as a player would.
  LeaguesInfoGUI* leagues = controller->sharedGUI->leaguesInfo.Get();
  for (int i = 0; i < 150; ++i) {
    if (leagues->IsActive()) leagues->HideView();
    Frames(1);
  }
  Golden("duoblaster_end");
  controller->coinsCollected = 2500;
  view->EnterState(GameState::Shop);
  Frames(30);
  Golden("duoblaster_shop");
}

}  // namespace
}  // namespace tf::dbtest
