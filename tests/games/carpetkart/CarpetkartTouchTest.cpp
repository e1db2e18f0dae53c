// Which finger drives which car, over scripted touches in the real scene: claims start on a
// glow, the second car then takes any free finger, a driving finger stays with its car, a lifted
// finger frees it, and a round starts with both cars free even when a finger was lifted while
// the cars were not looking. The mouse plays too: a left drag is one finger and a finger parked
// with Shift keeps the other car going.
#include "engine/input/KeyCode.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/games/carpetkart/CarpetkartTestSupport.h"

#include <cmath>

namespace tf::cktest {
namespace {

class CarpetkartTouchTest : public CarpetkartSceneTest {
 protected:
  void SetUp() override {
    CarpetkartSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    StopSpawner();
  }
  // A point on the floor well away from both cars and their glows.
  Vector2 OffBothGlows(float sx) const { return ScreenOf(view->gameObject().transform().position() + Vector3(sx, 0, 0)); }
};

TEST_F(CarpetkartTouchTest, FingersOffTheGlowsClaimNothingUntilOneCarIsHeld) {
  script->TouchDown(script->NextFrame(), 1, OffBothGlows(2));
  script->TouchDown(script->NextFrame(), 2, OffBothGlows(-2));
  Frames(3);
  EXPECT_EQ(Red().touchID, -1);
  EXPECT_EQ(Yellow().touchID, -1);

  // A third finger on the red glow claims red; the yellow car then takes the first free finger
  // wherever it is.
  script->TouchDown(script->NextFrame(), 3, CarPoint(Red()));
  Frames(2);
  ASSERT_NE(Red().touchID, -1);
  ASSERT_NE(Yellow().touchID, -1);
  EXPECT_NE(Red().touchID, Yellow().touchID);
}

TEST_F(CarpetkartTouchTest, ADrivingFingerStaysWithItsCarAndFreesItWhenLifted) {
  script->TouchDown(script->NextFrame(), 1, CarPoint(Red()));
  Frames(2);
  const int redFinger = Red().touchID;
  ASSERT_NE(redFinger, -1);
  EXPECT_EQ(Yellow().touchID, -1) << "the only finger is red's";

  // Dragged onto the yellow glow, it still drives red only.
  script->TouchMove(script->NextFrame(), 1, CarPoint(Yellow()));
  Frames(3);
  EXPECT_EQ(Red().touchID, redFinger);
  EXPECT_EQ(Yellow().touchID, -1);

  script->TouchUp(script->NextFrame(), 1, CarPoint(Yellow()));
  Frames(3);
  EXPECT_EQ(Red().touchID, -1);
  EXPECT_EQ(Yellow().touchID, -1);
}

TEST_F(CarpetkartTouchTest, ADraggedFingerDrivesItsCarTowardsIt) {
  const Vector3 start = Red().transform().position();
  const Vector3 forward = Red().transform().forward();
  script->TouchDown(script->NextFrame(), 1, CarPoint(Red()));
  Frames(1);
  // Ahead of the car on its straight, far enough for the full drive.
  const Vector3 ahead = start + forward * 8.0f;
  script->TouchMove(script->NextFrame(), 1, ScreenOf(ahead));
  Frames(2);
  // The glow sits on the finger's floor point.
  const Vector3 glow = Red().carGlow->transform().position();
  EXPECT_NEAR(glow.x, ahead.x, 0.4f);
  EXPECT_NEAR(glow.z, ahead.z, 0.4f);
  Frames(15);
  EXPECT_GT(glm::dot(Red().transform().position() - start, forward), 1.0f) << "the car moved towards its finger";
  EXPECT_GT(Speed(Red()), 3.0f);
}

// The drive is an acceleration: a heavy car and a light one with their fingers equally far ahead
// gain the same speed.
TEST_F(CarpetkartTouchTest, CarsOfDifferentMassGainTheSameSpeed) {
  Red().Body()->mass = 4.0f;
  Yellow().Body()->mass = 0.5f;
  script->TouchDown(script->NextFrame(), 1, CarPoint(Red()));
  script->TouchDown(script->NextFrame(), 2, CarPoint(Yellow()));
  Frames(1);
  for (int i = 0; i < 12; ++i) {
    script->TouchMove(script->NextFrame(), 1, ScreenOf(Red().transform().position() + Red().transform().forward() * 10.0f));
    script->TouchMove(script->NextFrame(), 2, ScreenOf(Yellow().transform().position() + Yellow().transform().forward() * 10.0f));
    Frames(1);
  }
  ASSERT_GT(Speed(Red()), 1.0f);
  EXPECT_NEAR(Speed(Red()), Speed(Yellow()), 0.05f * Speed(Red()));
}

// A finger exactly on the car's own floor point gives no direction to look along: the car keeps
// its rotation (a look along a zero vector would put NaN into the body). The body is made
// kinematic so that nothing moves the car off the point between the frames.
TEST_F(CarpetkartTouchTest, AFingerOnTheCarsOwnFloorPointKeepsItsRotation) {
  Red().Body()->isKinematic = true;
  const Vector2 finger = CarPoint(Red());
  RaycastHit hit;
  ASSERT_TRUE(view->fingerCollider->Raycast(view->mainCamera->ScreenPointToRay(Vector3(finger.x, finger.y, 0)), hit,
                                            Physics::kInfinity));
  const Vector3 p = Red().transform().position();
  Red().transform().SetPosition(Vector3(hit.point.x, p.y, hit.point.z));
  const Quaternion before = Red().transform().rotation();
  script->TouchDown(script->NextFrame(), 1, finger);
  Frames(4);
  ASSERT_NE(Red().touchID, -1);
  const Quaternion after = Red().transform().rotation();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(std::isfinite(after[i])) << "component " << i;
  EXPECT_LT(Angle(before, after), 0.01f);
}

// A finger held through the end screen and lifted there is never seen by the cars; the next
// round still starts with both cars free, so a new touch with the same id claims nothing off
// the glows.
TEST_F(CarpetkartTouchTest, ARoundStartsWithBothCarsFreeAfterAFingerLiftedOnTheEndScreen) {
  script->TouchDown(script->NextFrame(), 1, CarPoint(Red()));
  Frames(2);
  const int heldFinger = Red().touchID;
  ASSERT_NE(heldFinger, -1);
  Red().SetCoinCollected(50);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  script->TouchUp(script->NextFrame(), 1, CarPoint(Red()));
  Frames(5);
  EXPECT_EQ(Red().touchID, heldFinger) << "outside play the car does not look at its finger";

  // A replay: the intro, then play (the countdown put away as in StartPlay).
  view->EnterState(GameState::Intro);
  controller->sharedGUI->twoPlayerIntro->HideView();
  view->EnterState(GameState::InGame);
  StopSpawner();
  EXPECT_EQ(Red().touchID, -1);
  EXPECT_EQ(Yellow().touchID, -1);

  // The same finger id comes back, off both glows: nobody is claimed.
  script->TouchDown(script->NextFrame(), 7, OffBothGlows(1));
  Frames(3);
  EXPECT_EQ(Red().touchID, -1);
  EXPECT_EQ(Yellow().touchID, -1);
  // Once red is claimed, that finger goes to yellow.
  script->TouchDown(script->NextFrame(), 8, CarPoint(Red()));
  Frames(2);
  EXPECT_NE(Red().touchID, -1);
  EXPECT_NE(Yellow().touchID, -1);
}

TEST_F(CarpetkartTouchTest, MouseALeftDragDrivesOneCarAndAParkedFingerKeepsTheOtherGoing) {
  // Park a finger on the yellow car's glow, a little ahead of it: press, move, let go with Shift.
  const Vector3 yellowStart = Yellow().transform().position();
  int f = script->NextFrame();
  script->MouseDown(f, 0, CarPoint(Yellow()));
  Frames(2);
  ASSERT_NE(Yellow().touchID, -1);
  const Vector3 yellowTarget = yellowStart + Yellow().transform().forward() * 7.0f;
  f = script->NextFrame();
  script->Pointer(f, ScreenOf(yellowTarget));
  script->KeyDown(f + 1, KeyCode::LeftShift).MouseUp(f + 1, 0, ScreenOf(yellowTarget)).KeyUp(f + 2, KeyCode::LeftShift);
  Frames(4);
  ASSERT_NE(Yellow().touchID, -1) << "the parked finger still holds the yellow car";

  // The left button is free again: a drag from the red glow drives red.
  const Vector3 redStart = Red().transform().position();
  f = script->NextFrame();
  script->MouseDown(f, 0, CarPoint(Red()));
  Frames(2);
  ASSERT_NE(Red().touchID, -1);
  EXPECT_NE(Red().touchID, Yellow().touchID);
  const Vector3 redTarget = redStart + Red().transform().forward() * 7.0f;
  script->Pointer(script->NextFrame(), ScreenOf(redTarget));
  Frames(40);
  EXPECT_GT(glm::dot(Red().transform().position() - redStart, Red().transform().forward()), 1.0f);
  EXPECT_GT(glm::length(Yellow().transform().position() - yellowStart), 1.0f) << "the parked finger kept yellow going";
}

}  // namespace
}  // namespace tf::cktest
