// Pictures of the shooter for a person to look at: play with the ships apart and merged,
// enemies and pickups on the field, the end screen and the upgrade shop, drawn through a
// hidden GL window and written next to the test program as duoblaster_*.png. Skipped where no
// GL context can be made.
#include "tests/games/duoblaster/DuoblasterTestSupport.h"

namespace tf::dbtest {
namespace {

class DuoblasterPictureTest : public DuoblasterSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    DuoblasterSceneTest::SetUp();
  }
};

TEST_F(DuoblasterPictureTest, PlayMergedEndScreenAndShop) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  TakePicture("duoblaster_settle.png");
  view->score = 40;  // three enemies at once
  Frames(420);
  const test::Picture apart = TakePicture("duoblaster_play.png");
  EXPECT_TRUE(apart.written) << apart.path;
  EXPECT_GT(apart.GridColours(), 12);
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
  Frames(150);
  EXPECT_GT(DrawPicture("duoblaster_end.png"), 8);
  controller->coinsCollected = 2500;
  view->EnterState(GameState::Shop);
  Frames(30);
  EXPECT_GT(DrawPicture("duoblaster_shop.png"), 8);
}

}  // namespace
}  // namespace tf::dbtest
