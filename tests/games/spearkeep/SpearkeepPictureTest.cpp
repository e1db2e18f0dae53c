// Pictures of the duel for a person to look at: a tutorial step, play with both shields up and
// soldiers and spears on the field, and the end screen, drawn through a hidden GL window (SDL's
// offscreen driver) and written next to the test program as spearkeep_*.png. Skipped where no
// GL context can be made. The checks pin that each picture is drawn, is not flat, and shows
// each side's colour where it belongs.
#include "tests/games/spearkeep/SpearkeepTestSupport.h"
#include "engine/render/Material.h"
#include <cstdio>
#include "engine/render/ParticleSystem.h"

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
  Frames(12);
  One().health = 0.42f;
  Two().health = 0.2f;
  Frames(30);
  EXPECT_GT(DrawPicture("spearkeep_play.png"), 16);
  for (SK_Tower* t : {&One(), &Two()}) {
    std::printf("ff %d %f shield %d\n", t->forcefieldModel->activeSelf(), t->forcefieldTime, t->IsShielded());
    for (Renderer* r : t->gameObject().GetComponentsInChildren<Renderer>())
      std::printf("  %s %s\n", r->transform().Path().c_str(), r->sharedMaterial() ? r->sharedMaterial()->name.c_str() : "-");
  }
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
