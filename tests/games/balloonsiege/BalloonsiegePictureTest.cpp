// Pictures of the siege for a person to look at: the field in play with pieces, held pieces and
// a wave, the cups, the end screen and the tutorial, drawn through a hidden GL window (SDL's
// offscreen driver) and written next to the test program as balloonsiege_*.png. Skipped where
// no GL context can be made. The checks only pin that each picture is drawn and is not one flat
// colour.
#include "tests/games/balloonsiege/BalloonsiegeTestSupport.h"

namespace tf::bstest {
namespace {

class BalloonsiegePictureTest : public BalloonsiegeSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    BalloonsiegeSceneTest::SetUp();
  }
};

TEST_F(BalloonsiegePictureTest, FieldInPlayWithAWaveAndTheEndScreen) {
  PlayerPrefs::SetInt("ShowTutorial_Balloonsiege", 0);
  EnterGame();
  Frames(60);
  EXPECT_GT(DrawPicture("balloonsiege_intro.png"), 8);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 8));
  Frames(300);  // the spawner fills the field
  Red(1).OnDamage();
  Blue(3).OnDamage();
  Put(Piece::Shovel, -1.5f, -3.0f);
  Put(Piece::BigBalloon, 1.2f, 2.2f);
  Frames(5);
  // Two fingers hold a piece each: the big balloon glows while held.
  std::vector<GameObject*> big = Pieces(Piece::BigBalloon);
  std::vector<GameObject*> balloons = Pieces(Piece::Balloon);
  ASSERT_FALSE(big.empty());
  ASSERT_FALSE(balloons.empty());
  script->TouchDown(script->NextFrame(), 1, ScreenOf(big[0]->transform().position()));
  script->TouchDown(script->NextFrame(), 2, ScreenOf(balloons[0]->transform().position()));
  Frames(30);
  EXPECT_GT(DrawPicture("balloonsiege_play.png"), 12);
  script->TouchUp(script->NextFrame(), 1, ScreenOf(big[0]->transform().position()));
  script->TouchUp(script->NextFrame(), 2, ScreenOf(balloons[0]->transform().position()));
  view->timeToNextWave = 0;
  Frames(12);
  EXPECT_GT(DrawPicture("balloonsiege_wave.png"), 12);

  SetStanding(view->blueTower, "00000");
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
  Frames(20);
  EXPECT_GT(DrawPicture("balloonsiege_winner.png"), 4);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(DrawPicture("balloonsiege_endgame.png"), 4);
}

TEST_F(BalloonsiegePictureTest, Tutorial) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  // Tutorial frames run at 30 a second, the game at 60: frame f of the clip is 2f game frames in.
  const int shots[] = {100, 190, 320, 440, 592};
  int at = 0;
  for (int f : shots) {
    Frames(2 * f - at);
    at = 2 * f;
    EXPECT_GT(DrawPicture("balloonsiege_tutorial_" + std::to_string(f) + ".png"), 8);
  }
}

}  // namespace
}  // namespace tf::bstest
