// Fingers on the table: a finger that comes down on a ball carries it and a flick sends it into
// the far gate; the finger holding the hold-to-quit button picks nothing up; balls nobody
// carries keep their own physics. Scripted touches go through the real input module.
#include "tests/games/goalbrawl/GoalbrawlTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "toolkit/InputTouchWrapper.h"

namespace tf::gbtest {
namespace {

class GoalbrawlFingerTest : public GoalbrawlSceneTest {
 protected:
  FingerData* SlotCarrying(const GameObject* body) {
    for (FingerData& slot : view->fingerManager->fingersData)
      if (slot.attachedGO.Get() == body) return &slot;
    return nullptr;
  }
  Vector2 ScreenOfTable(float x, float z) const { return ScreenOf(TableToWorld(x, z)); }
};

TEST_F(GoalbrawlFingerTest, AFingerOnABallCarriesItOverTheTableAtItsOwnHeight) {
  StartQuietPlay();
  GameObject* body = PutBall(0.5f, -3.0f);
  Frames(1);
  const float height = body->transform().position().y;
  script->TouchDown(script->NextFrame(), 7, ScreenOf(body->transform().position()));
  Frames(2);
  FingerData* slot = SlotCarrying(body);
  ASSERT_NE(slot, nullptr) << "the touched ball was not picked up";
  EXPECT_EQ(slot->fingerID, 0) << "the first finger on the screen gets slot 0";

  for (int i = 1; i <= 10; ++i) {
    script->TouchMove(script->NextFrame(), 7, ScreenOfTable(0.5f - 0.2f * i, -3.0f + 0.1f * i));
    Frames(1);
  }
  Frames(1);
  const Vector3 at = WorldToTable(body->transform().position());
  EXPECT_NEAR(at.x, 0.5f - 2.0f, 0.05f);
  EXPECT_NEAR(at.z, -3.0f + 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(body->transform().position().y, height);
  // The ball's root follows its body, so the spawner measures where the ball is.
  EXPECT_LT(Magnitude(body->transform().parent()->position() - body->transform().position()), 1e-5f);

  // Held still for longer than the history reaches, the lift lets the ball go without speed.
  Frames(12);
  script->TouchUp(script->NextFrame(), 7, ScreenOfTable(-1.5f, -2.0f));
  Frames(2);
  EXPECT_EQ(SlotCarrying(body), nullptr);
  EXPECT_LT(Magnitude(body->GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(GoalbrawlFingerTest, AFlickAcrossTheTableScoresInTheFarGate) {
  StartQuietPlay();
  GameObject* body = PutBall(0.0f, -4.0f);
  Frames(1);
  Flick(1, ScreenOfTable(0.0f, -4.0f), ScreenOfTable(0.0f, -1.0f), 6);
  Frames(1);  // the release impulse acts in the next physics step
  const Vector3 v = body->GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(v.z, 0.0f);
  // The release speed is capped: 7.5 as an impulse on the ball's mass.
  const float mass = body->GetComponent<Rigidbody>()->mass;
  EXPECT_LE(Magnitude(v), GoalbrawlView::kMaxBallReleaseForce / mass + 0.01f);
  EXPECT_GT(Magnitude(v), GoalbrawlView::kMaxBallReleaseForce / mass * 0.8f);
  ASSERT_TRUE(FramesUntil([&] { return view->redScore == 1; }, 180)) << "the flicked ball never reached the blue gate";
  EXPECT_EQ(view->blueScore, 0);
}

TEST_F(GoalbrawlFingerTest, TheTopPlayersFlickScoresInTheRedGate) {
  StartQuietPlay();
  Ref<GameObject> body = PutBall(-1.0f, 4.0f);
  Frames(1);
  // Two players at once: the bottom one holds a ball still while the top one flicks.
  GameObject* held = PutBall(2.0f, -3.0f);
  Frames(1);
  script->TouchDown(script->NextFrame(), 1, ScreenOf(held->transform().position()));
  Frames(2);
  Flick(2, ScreenOfTable(-1.0f, 4.0f), ScreenOfTable(-0.75f, 1.0f), 6);
  ASSERT_TRUE(FramesUntil([&] { return view->blueScore == 1; }, 180));
  EXPECT_NE(SlotCarrying(held), nullptr) << "the other player's ball stayed in their hand";
  EXPECT_EQ(view->redScore, 0);
  EXPECT_TRUE(!body || body->isDestroyed()) << "the scored ball is removed";
}

TEST_F(GoalbrawlFingerTest, TheFingerHoldingTheQuitButtonPicksNothingUp) {
  StartQuietPlay();
  // A ball lifted over the button: the finger's ray meets the ball before the button.
  const Vector3 button = view->appQuitButton->transform().position();
  GameObject* lifted = PutBall(0, 0);
  lifted->transform().parent()->SetPosition(Vector3(button.x, button.y + 0.6f, button.z));
  GameObject* other = PutBall(1.0f, -2.0f);
  Frames(2);
  script->TouchDown(script->NextFrame(), 3, ScreenOf(button));
  Frames(2);
  ASSERT_EQ(InputTouchWrapper::GetTouchCount(), 1);
  const FingerData& slot = view->fingerManager->fingersData[0];
  EXPECT_EQ(slot.hits.Get(), lifted) << "the ray met the lifted ball";
  EXPECT_EQ(slot.fingerID, 0);
  EXPECT_EQ(SlotCarrying(lifted), nullptr) << "the quit finger's slot took the ball";
  EXPECT_FLOAT_EQ(view->appQuitButtonRenderer->sharedMaterial()->color().a, 1.0f) << "the button is held";

  // Another finger on another ball still picks it up.
  script->TouchDown(script->NextFrame(), 4, ScreenOf(other->transform().position()));
  Frames(2);
  FingerData* second = SlotCarrying(other);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->fingerID, 1);
  EXPECT_EQ(SlotCarrying(lifted), nullptr);

  // A finger that slides onto the button without coming down on it holds nothing, so its
  // slot takes the ball its ray meets there.
  script->TouchUp(script->NextFrame(), 3, ScreenOf(button));
  Frames(2);
  script->TouchDown(script->NextFrame(), 5, ScreenOf(button + Vector3(0, 0, 1.5f)));
  Frames(1);
  script->TouchMove(script->NextFrame(), 5, ScreenOf(button));
  Frames(2);
  FingerData* sliding = SlotCarrying(lifted);
  ASSERT_NE(sliding, nullptr);
  EXPECT_EQ(sliding->fingerID, 0);
  EXPECT_FLOAT_EQ(view->appQuitButtonRenderer->sharedMaterial()->color().a, 0.5f) << "nobody holds the button";
}

TEST_F(GoalbrawlFingerTest, ABallNobodyCarriesKeepsItsPhysics) {
  StartQuietPlay();
  GameObject* rolling = PutBall(-2.0f, -2.0f);
  GameObject* carried = PutBall(2.0f, -2.0f);
  Frames(1);
  Roll(rolling, TableToWorld(-2.0f, 3.0f), 3.0f);
  Roll(carried, TableToWorld(2.0f, 3.0f), 3.0f);
  script->TouchDown(script->NextFrame(), 1, ScreenOf(carried->transform().position()));
  Frames(2);
  ASSERT_NE(SlotCarrying(carried), nullptr);
  const Vector3 start = WorldToTable(rolling->transform().position());
  Frames(30);
  const Vector3 after = WorldToTable(rolling->transform().position());
  EXPECT_GT(after.z - start.z, 1.0f) << "the free ball rolls on";
  EXPECT_NEAR(after.x, -2.0f, 0.05f);
  const float speed = Magnitude(rolling->GetComponent<Rigidbody>()->velocity());
  EXPECT_LT(speed, 3.0f) << "drag slows it";
  EXPECT_GT(speed, 1.5f);
  // The carried one stays under its still finger.
  const Vector3 held = WorldToTable(carried->transform().position());
  EXPECT_NEAR(held.x, 2.0f, 0.3f);
  EXPECT_NEAR(held.z, -2.0f, 0.3f);
}

TEST_F(GoalbrawlFingerTest, TheMouseFlicksAsOneFingerAndTheRightButtonHoldsASecondOne) {
  StartQuietPlay();
  // The left button alone is the one finger of a desktop without touch.
  GameObject* first = PutBall(0.0f, -4.0f);
  Frames(1);
  script->MouseDown(script->NextFrame(), 0, ScreenOfTable(0.0f, -4.0f));
  Frames(1);
  ASSERT_TRUE(InputTouchWrapper::IsEmulatingTouch());
  ASSERT_NE(SlotCarrying(first), nullptr);
  for (int i = 1; i <= 6; ++i) {
    script->Pointer(script->NextFrame(), ScreenOfTable(0.0f, -4.0f + 0.5f * i));
    Frames(1);
  }
  script->MouseUp(script->NextFrame(), 0, ScreenOfTable(0.0f, -1.0f));
  ASSERT_TRUE(FramesUntil([&] { return view->redScore == 1; }, 180)) << "the mouse flick did not score";

  // The right button puts down a fixed finger (it holds one ball still) and the left button,
  // pressed meanwhile, is a second finger that flicks another ball for the top player.
  GameObject* held = PutBall(2.0f, 3.0f);
  GameObject* flicked = PutBall(-1.0f, 4.0f);
  Frames(1);
  script->MouseDown(script->NextFrame(), 1, ScreenOf(held->transform().position()));
  Frames(1);
  script->MouseDown(script->NextFrame(), 0, ScreenOfTable(-1.0f, 4.0f));
  Frames(1);
  ASSERT_EQ(InputTouchWrapper::GetTouchCount(), 2);
  ASSERT_NE(SlotCarrying(held), nullptr);
  ASSERT_NE(SlotCarrying(flicked), nullptr);
  for (int i = 1; i <= 6; ++i) {
    script->Pointer(script->NextFrame(), ScreenOfTable(-1.0f + 0.04f * i, 4.0f - 0.5f * i));
    Frames(1);
  }
  script->MouseUp(script->NextFrame(), 0, ScreenOfTable(-0.76f, 1.0f));
  ASSERT_TRUE(FramesUntil([&] { return view->blueScore == 1; }, 180)) << "the second finger's flick did not score";
  EXPECT_NE(SlotCarrying(held), nullptr) << "the right button's finger still holds its ball";
  script->MouseUp(script->NextFrame(), 1, ScreenOf(held->transform().position()));
  Frames(2);
  EXPECT_EQ(SlotCarrying(held), nullptr);
}

}  // namespace
}  // namespace tf::gbtest
