// Pictures of the race for a person to look at: the tutorial with its labels, a race with coins
// and a bomb and both cars driven, the cups and the end screen, drawn through a hidden GL window
// (SDL's offscreen driver) and written next to the test program as carpetkart_*.png. Skipped
// where no GL context can be made. The checks only pin that each picture is drawn and is not
// one flat colour.
#include "tests/games/carpetkart/CarpetkartTestSupport.h"

namespace tf::cktest {
namespace {

class CarpetkartPictureTest : public CarpetkartSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    CarpetkartSceneTest::SetUp();
  }
};

TEST_F(CarpetkartPictureTest, Tutorial) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  const int shots[] = {60, 160, 240};
  int at = 0;
  for (int f : shots) {
    Frames(2 * f - at);
    at = 2 * f;
    EXPECT_GT(DrawPicture("carpetkart_tutorial_" + std::to_string(f) + ".png"), 8);
  }
}

TEST_F(CarpetkartPictureTest, RaceWithPiecesCupsAndEndScreen) {
  PlayerPrefs::SetInt("ShowTutorial_Carpetkart", 0);
  EnterGame();
  Frames(40);
  EXPECT_GT(DrawPicture("carpetkart_intro.png"), 8);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 8));
  Frames(360);  // the spawner drops coins and bombs
  script->TouchDown(script->NextFrame(), 1, CarPoint(Red()));
  script->TouchDown(script->NextFrame(), 2, CarPoint(Yellow()));
  Frames(2);
  script->TouchMove(script->NextFrame(), 1, Beside(Red(), -6, 0));
  script->TouchMove(script->NextFrame(), 2, Beside(Yellow(), 6, 0));
  Frames(30);
  Red().SetCoinCollected(31);
  Yellow().SetCoinCollected(18);
  Frames(40);
  EXPECT_GT(DrawPicture("carpetkart_play.png"), 12);
  Red().SetCoinCollected(50);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
  Frames(30);
  EXPECT_GT(DrawPicture("carpetkart_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(DrawPicture("carpetkart_endgame.png"), 4);
}

}  // namespace
}  // namespace tf::cktest
