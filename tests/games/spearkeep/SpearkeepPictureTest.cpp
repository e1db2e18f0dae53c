// Pictures of the duel for a person to look at: a tutorial step, play with both shields up and
// soldiers and spears on the field, and the end screen, drawn through a hidden GL window (SDL's
// offscreen driver) and written next to the test program as spearkeep_*.png. Skipped where no
// GL context can be made. The checks pin that each picture is drawn, is not flat, and shows
// each side's colour where it belongs.
#include "tests/games/spearkeep/SpearkeepTestSupport.h"

namespace tf::sktest {
namespace {

class SpearkeepPictureTest : public SpearkeepSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    SpearkeepSceneTest::SetUp();
  }
};

TEST_F(SpearkeepPictureTest, TutorialStep) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  Frames(20);
  EXPECT_GT(DrawPicture("spearkeep_tutorial_0.png"), 8);
  ASSERT_TRUE(FramesUntil([&] { return view->tutorialID == 1; }, 600));
  Frames(30);
  EXPECT_GT(DrawPicture("spearkeep_tutorial_1.png"), 8);
}

TEST_F(SpearkeepPictureTest, PlayWithShieldsSoldiersAndSpears) {
  StartPlay();
  view->Player1Attack();
  view->Player2Attack();
  Frames(25);
  view->Player1Attack();
  One().OnShootCannon(Two().transform());
  Frames(20);
  view->Player2StartDefend();
  Two().OnShootCannon(One().transform());
  Frames(40);
  view->Player1StartDefend();
  Frames(2);
  One().health = 0.42f;
  Two().health = 0.2f;
  Frames(30);
  Frames(1);
  const test::Picture picture = TakePicture("spearkeep_play.png");
  ASSERT_TRUE(picture.read) << picture.path;
  EXPECT_GT(picture.GridColours(), 16);
  // Each side's buttons and field in its own colour: blue below, amber above.
  auto bluish = [](const Color& c) { return c.b > c.r + 0.2f; };
  auto amber = [](const Color& c) { return c.r > c.b + 0.3f; };
  const Vector2 bottomAttack = ButtonPoint(1, "Attack");
  const Vector2 topAttack = ButtonPoint(2, "Attack");
  EXPECT_TRUE(bluish(picture.At(static_cast<int>(bottomAttack.x) - 60, 960 - static_cast<int>(bottomAttack.y))));
  EXPECT_TRUE(amber(picture.At(static_cast<int>(topAttack.x) + 60, 960 - static_cast<int>(topAttack.y))));
  EXPECT_TRUE(bluish(picture.At(30, 960 - 300)));
  EXPECT_TRUE(amber(picture.At(30, 960 - 760)));
}

TEST_F(SpearkeepPictureTest, EndScreen) {
  StartPlay();
  Two().health = 0.02f;
  One().OnShootCannon(Two().transform());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 60 * 4));
  Frames(20);
  EXPECT_GT(DrawPicture("spearkeep_winner.png"), 8);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  Frames(150);
  EXPECT_GT(DrawPicture("spearkeep_endgame.png"), 8);
}

}  // namespace
}  // namespace tf::sktest
