// Pictures of the duel for a person to look at: the table in play with balls and lit lamps, and
// the end screen, drawn through a hidden GL window (SDL's offscreen driver) and written next to
// the test program as goalbrawl_*.png. Skipped where no GL context can be made. The checks only
// pin that each picture is drawn and is not one flat colour.
#include "tests/games/goalbrawl/GoalbrawlTestSupport.h"

namespace tf::gbtest {
namespace {

class GoalbrawlPictureTest : public GoalbrawlSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    GoalbrawlSceneTest::SetUp();
  }
};

TEST_F(GoalbrawlPictureTest, TableInPlayAndTheEndScreen) {
  StartPlay();
  Frames(240);  // the spawner fills the table, the floodlights come on
  for (int i = 0; i < 3; ++i) view->OnRedScore();
  for (int i = 0; i < 5; ++i) view->OnBlueScore();
  // Two fingers carry a ball each.
  std::vector<GameObject*> bodies = Bodies();
  ASSERT_GE(bodies.size(), 2u);
  script->TouchDown(script->NextFrame(), 1, ScreenOf(bodies[0]->transform().position()));
  script->TouchDown(script->NextFrame(), 2, ScreenOf(bodies[1]->transform().position()));
  Frames(3);
  EXPECT_GT(DrawPicture("goalbrawl_play.png"), 12);
  script->TouchUp(script->NextFrame(), 1, ScreenOf(bodies[0]->transform().position()));
  script->TouchUp(script->NextFrame(), 2, ScreenOf(bodies[1]->transform().position()));
  Frames(2);

  while (view->redScore < GoalbrawlView::kGoalsToWin) view->OnRedScore();
  Frames(20);
  EXPECT_GT(DrawPicture("goalbrawl_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(DrawPicture("goalbrawl_endgame.png"), 4);
}

TEST_F(GoalbrawlPictureTest, Tutorial) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  Frames(45);
  EXPECT_GT(DrawPicture("goalbrawl_tutorial_1.png"), 8);
  Frames(90);
  EXPECT_GT(DrawPicture("goalbrawl_tutorial_2.png"), 8);
  Frames(160);
  EXPECT_GT(DrawPicture("goalbrawl_tutorial_3.png"), 8);
  Frames(140);
  EXPECT_GT(DrawPicture("goalbrawl_tutorial_4.png"), 8);
}

}  // namespace
}  // namespace tf::gbtest
