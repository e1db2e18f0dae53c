// The big balloon: its fuse runs to a blast, stands still while a finger holds the balloon and
// goes on from where it stopped; the glow and the ticking follow the fuse's speed; the scripted
// tutorial forces the fuse through its hold states.
#include "tests/games/balloonsiege/BalloonsiegeTestSupport.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace tf::bstest {
namespace {

class BalloonsiegeBigBalloonTest : public BalloonsiegeSceneTest {
 protected:
  static BS_LargeBalloon& Big(GameObject* piece) { return *piece->GetComponent<BS_LargeBalloon>(); }
  static float FuseTime(GameObject* piece) { return Big(piece).Fuse()->time; }
  static float Volume(GameObject* piece) { return Big(piece).timerSoundSource->volume(); }
  static float GlowAlpha(GameObject* piece) { return Big(piece).balloonGlow->sharedMaterial()->color().a; }
};

TEST_F(BalloonsiegeBigBalloonTest, HeldItsFuseStandsStillAndGlowsLetGoItGoesOnFromThereToItsBlast) {
  StartQuietPlay();
  Ref<GameObject> piece = Put(Piece::BigBalloon, 0.5f, -2.0f);
  Frames(30);
  BS_LargeBalloon& big = Big(piece.Get());
  ASSERT_NE(big.Fuse(), nullptr);
  ASSERT_FALSE(big.gradients.empty());
  ASSERT_TRUE(big.balloonGlow);
  const float fuse = big.Fuse()->length();
  EXPECT_NEAR(FuseTime(piece.Get()), 30 * kFrame, 2 * kFrame);
  EXPECT_LT(big.Glow(), 0.01f) << "a running fuse does not glow";
  EXPECT_GT(Volume(piece.Get()), 0.99f) << "and ticks";

  script->TouchDown(script->NextFrame(), 1, ScreenOf(piece->transform().position()));
  Frames(2);
  ASSERT_NE(SlotCarrying(piece.Get()), nullptr);
  const float heldAt = FuseTime(piece.Get());
  Frames(60);
  EXPECT_NEAR(FuseTime(piece.Get()), heldAt, kFrame) << "the fuse stands still while held";
  EXPECT_GT(big.Glow(), 0.98f);
  EXPECT_NEAR(GlowAlpha(piece.Get()), big.Glow(), 1e-5f) << "the glow's alpha follows";
  for (const Ref<Renderer>& g : big.gradients) EXPECT_NEAR(g->sharedMaterial()->GetFloat("_BlendValue"), big.Glow(), 1e-5f);
  EXPECT_LT(Volume(piece.Get()), 0.02f) << "and the ticking falls silent";

  script->TouchUp(script->NextFrame(), 1, ScreenOf(piece->transform().position()));
  Frames(30);
  EXPECT_NEAR(FuseTime(piece.Get()), heldAt + 30 * kFrame, 2 * kFrame) << "let go, it goes on from where it stopped";
  EXPECT_LT(big.Glow(), 0.1f);
  EXPECT_GT(Volume(piece.Get()), 0.9f);

  const int framesLeft = static_cast<int>((fuse - FuseTime(piece.Get())) * 60.0f);
  Frames(framesLeft - 3);
  ASSERT_TRUE(piece && !piece->isDestroyed()) << "not before its fuse has burnt";
  Frames(6);
  EXPECT_TRUE(!piece || piece->isDestroyed()) << "burst";
  int blasts = 0;
  for (const GameObject* g : world.FindGameObjectsWithTag(BS_Balloon::kBlastTag)) blasts += g->isDestroyed() ? 0 : 1;
  EXPECT_EQ(blasts, 1);
}

TEST_F(BalloonsiegeBigBalloonTest, TheTutorialHoldsItsBigBalloonInItsHoldWindows) {
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  BalloonsiegeTutorialView& tutorial = *view->gameTutorialView;
  struct Case {
    float frame;  // wait until the clip is at least this far
    int hold;     // the big balloon's tutorialHoldState after that frame's step
  } cases[] = {{400, -1}, {413, 0}, {458, 0}, {461, 1}, {498, 1}, {501, 0}, {523, 0}, {526, 1}, {560, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(FramesUntil([&] { return tutorial.GetCurrentFrame() >= c.frame; }, 2000));
    Frames(1);  // the balloon reads the state the tutorial set, whichever of the two ran first
    GameObject* piece = tutorial.activeBalloon.Get();
    ASSERT_TRUE(piece && !piece->isDestroyed()) << "frame " << c.frame << ": the big balloon is there";
    BS_LargeBalloon* big = piece->GetComponent<BS_LargeBalloon>();
    ASSERT_NE(big, nullptr) << "frame " << c.frame;
    EXPECT_EQ(big->tutorialHoldState, c.hold) << "frame " << c.frame;
    EXPECT_EQ(big->Fuse()->speed, c.hold == -1 ? 1.0f : static_cast<float>(c.hold)) << "frame " << c.frame;
  }
}

}  // namespace
}  // namespace tf::bstest
