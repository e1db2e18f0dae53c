// Pictures of the duel for a person to look at: the intro, a round in play, the cups and the end
// screen, drawn through a hidden GL window (SDL's offscreen driver) and written as sumduel_*.png
// next to the test program (TF_TEST_BIN), else under the temporary folder's
// twentyfold-pictures. Skipped where no GL context can be made. The checks only pin that each
// picture is drawn and is not one flat colour.
#include "tests/games/sumduel/SumduelTestSupport.h"

namespace tf::sdtest {
namespace {

class SumduelPictureTest : public SumduelSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    SumduelSceneTest::SetUp();
  }
};

TEST_F(SumduelPictureTest, DuelInPlayAndTheEndScreen) {
  EnterDuel();
  Frames(40);
  EXPECT_GT(DrawPicture("sumduel_intro.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));
  Answer(false, true);
  Answer(false, true);
  Answer(true, false);
  // Mid-change: the bottom player has just answered right, the top one wrongly.
  Tap(1, ScreenOf(AnswerButton(false, true)));
  Tap(2, ScreenOf(AnswerButton(true, false)));
  Frames(3);
  EXPECT_GT(DrawPicture("sumduel_duel.png"), 8);

  ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));
  EXPECT_GT(DrawPicture("sumduel_duel_idle.png"), 8);

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 60 * 40));
  Frames(20);
  EXPECT_GT(DrawPicture("sumduel_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(DrawPicture("sumduel_endgame.png"), 4);
}

}  // namespace
}  // namespace tf::sdtest
