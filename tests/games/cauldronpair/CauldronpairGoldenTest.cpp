// Golden pictures of Cauldronpair at 540x960, drawn with GL on the offscreen driver (skipped
// where no GL context can be made) and held against tests/golden/screens/cauldronpair_*.png: the
// two-player intro over the night sky, a pair dragged mid-path with both eyes out of their
// cauldrons, the end screen with three stars and its prize, the time shop, and a tutorial frame.
// After a wanted change, rewrite them and look at each:
//   TF_UPDATE_GOLDEN=1 ctest --test-dir build/ci -R Golden
#include "engine/anim/Animator.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ImageCompare.h"
#include "tests/games/cauldronpair/CauldronpairTestSupport.h"

namespace tf::cptest {
namespace {

class CauldronpairGolden : public CauldronpairSceneTest {
 protected:
  void SetUp() override {
    if (!OpenWindow(540, 960)) GTEST_SKIP() << "no GL context here";
    CauldronpairSceneTest::SetUp();
  }
  void Golden(const std::string& name) {
    Frames(1);
    TakeGoldenPicture(name);
  }
};

TEST_F(CauldronpairGolden, IntroAPairDraggedMidPathTheEndScreenAndTheShop) {
  controller->coinsCollected = 2350;
  EnterGame();
  Frames(60);
  Golden("cauldronpair_intro");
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
  Golden("cauldronpair_play");
  view->coinsEarned = 160;  // three stars
  controller->GiveCoins(160);
  view->leftTime = 0.01f;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 10));
  ASSERT_TRUE(FramesUntil([&] { return view->gameEndGameView->endGameAnimator->GetCurrentAnimatorStateInfo(0).IsName("idle"); }));
  Frames(30);
  Golden("cauldronpair_end");
  view->EnterStateWithoutCounter(GameState::Shop);
  Frames(20);
  Golden("cauldronpair_shop");
}

TEST_F(CauldronpairGolden, TutorialFrame) {
  withTutorial = true;
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  Frames(2 * 150);  // clip frame 150: both eyes on their way, the first label up
  Golden("cauldronpair_tutorial");
}

}  // namespace
}  // namespace tf::cptest
