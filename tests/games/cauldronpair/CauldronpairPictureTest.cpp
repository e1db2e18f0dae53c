// Pictures of the cauldron game for a person to look at: the intro, a pair dragged with both
// eyes mid-path, and the end screen, drawn through a hidden GL window (SDL's offscreen driver)
// and written next to the test program as cauldronpair_*.png. Skipped where no GL context can be
// made. The checks only pin that each picture is drawn and is not one flat colour.
#include "tests/games/cauldronpair/CauldronpairTestSupport.h"

namespace tf::cptest {
namespace {

class CauldronpairPictureTest : public CauldronpairSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    CauldronpairSceneTest::SetUp();
  }
};

TEST_F(CauldronpairPictureTest, IntroAPairDraggedMidPathAndTheEndScreen) {
  EnterGame();
  Frames(60);
  EXPECT_GT(DrawPicture("cauldronpair_intro.png"), 8);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 8));
  Frames(30);
  script->TouchDown(script->NextFrame(), 1, StartOf(Red()));
  script->TouchDown(script->NextFrame(), 2, StartOf(Blue()));
  Frames(1);
  for (int i = 1; i <= 12; ++i) {
    script->TouchMove(script->NextFrame(), 1, ScreenOf(PointAt(Red(), 0.5f * i / 12)));
    script->TouchMove(script->NextFrame(), 2, ScreenOf(PointAt(Blue(), 0.45f * i / 12)));
    Frames(1);
  }
  EXPECT_GT(Red().progressNormalized, 0.4f);
  EXPECT_GT(Blue().progressNormalized, 0.35f);
  EXPECT_GT(DrawPicture("cauldronpair_play.png"), 12);
  view->leftTime = 0.01f;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 10));
  Frames(90);
  EXPECT_GT(DrawPicture("cauldronpair_endgame.png"), 4);
}

}  // namespace
}  // namespace tf::cptest
