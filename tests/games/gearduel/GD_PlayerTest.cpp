// The robots on the real duel scene: rockets and the fire button, hits, healing and the camera
// shake, how the joysticks move the robots (the top one read reversed), and what a shot does
// with its three rays.
#include "tests/games/gearduel/GearduelTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "games/gearduel/GD_Bullet.h"
#include "games/gearduel/GD_Controller.h"

#include <cmath>
#include <vector>

namespace tf::gdtest {
namespace {

// Each test starts from a fresh SetUp that enters the game, then changes a robot directly or
// scripts touches and keys, steps the scene with Frames, and reads the robot's public state back.
// Scripted input takes effect only once the frames it was booked for have run, so every booking is
// followed by Frames. Checks made with no Frames call in between show what a call such as Shoot,
// OnDamage or Reset does at once. Frame counts stand for time at 60 per second, so 20 frames are a
// third of a second.
class GD_PlayerTest : public GearduelSceneTest {
 protected:
  void SetUp() override {
    GearduelSceneTest::SetUp();
    // A fatal failure or skip in the base SetUp returns only from that function, so it has to be
    // checked here before EnterGame touches the scene.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(EnterGame());
  }
  // Counts slots by their own active flag, whatever the state of their parents.
  static int ShownSlots(const GD_Player& p) {
    int n = 0;
    for (const Ref<GameObject>& s : p.buttonBombSlots) n += s->activeSelf() ? 1 : 0;
    return n;
  }
  // Searches the world on every call and doesn't tell the two robots' rockets apart.
  std::vector<GD_Bullet*> Rockets() const { return world.FindObjectsOfType<GD_Bullet>(); }
  static CameraShake& Shake(const GD_Player& p) { return *p.playerCamera->gameObject().GetComponent<CameraShake>(); }
};

TEST_F(GD_PlayerTest, OnlyAWholeRocketFiresAndTheSlotsShowWholeRockets) {
  GD_Player& p = Bottom();
  p.rocketsAvailable = 0.9f;
  p.Shoot();
  EXPECT_TRUE(Rockets().empty());
  // A refused shot costs nothing: the partial rocket is kept.
  EXPECT_FLOAT_EQ(p.rocketsAvailable, 0.9f);

  p.rocketsAvailable = 1.0f;
  p.Shoot();
  ASSERT_EQ(Rockets().size(), 1u);
  EXPECT_FLOAT_EQ(p.rocketsAvailable, 0.0f);
  EXPECT_EQ(ShownSlots(p), 0);
  EXPECT_FLOAT_EQ(p.buttonBombActive->fillAmount, 0.0f);

  // A rocket a second comes back: four after four seconds, every slot shown again.
  Frames(120);
  EXPECT_NEAR(p.rocketsAvailable, 2.0f, 0.05f);
  // The count may sit just short of 2 here, so only the first slot counts as whole.
  EXPECT_EQ(ShownSlots(p), 1);
  // 250 frames in all are about 4.17 s, a little more than the refill needs, so the exact 4 also
  // shows the cap.
  Frames(130);
  EXPECT_FLOAT_EQ(p.rocketsAvailable, 4.0f);
  EXPECT_EQ(ShownSlots(p), 4);
  EXPECT_FLOAT_EQ(p.buttonBombActive->fillAmount, 1.0f);
}

TEST_F(GD_PlayerTest, ARocketFliesAtThirtyFromAGunAndNeverHitsItsOwnRobot) {
  GD_Player& p = Bottom();
  p.Shoot();
  ASSERT_EQ(Rockets().size(), 1u);
  GD_Bullet& rocket = *Rockets()[0];
  const Vector3 start = rocket.transform().position();
  const float fromLeft = Distance(start, p.leftBulletNode->position());
  const float fromRight = Distance(start, p.rightBulletNode->position());
  // Either gun may be chosen, so the nearer muzzle decides. No frame has run since the shot, so
  // the rocket still stands where it was made.
  EXPECT_LT(std::min(fromLeft, fromRight), 1e-3f);
  EXPECT_NEAR(Magnitude(rocket.GetComponent<Rigidbody>()->velocity()), 30.0f, 1e-3f);
  Collider* own = p.GetComponent<Collider>();
  Collider* shell = rocket.GetComponent<Collider>();
  EXPECT_TRUE(Physics::GetIgnoreCollision(own, shell));
  // The exemption is per pair of colliders: the same rocket must still be able to strike the other
  // robot.
  EXPECT_FALSE(Physics::GetIgnoreCollision(Top().GetComponent<Collider>(), shell));
  // The reticle's shot shows in the same frame.
  Animator* reticle = p.targetHUD->GetComponent<Animator>();
  EXPECT_TRUE(reticle->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
}

TEST_F(GD_PlayerTest, ARayThatHitsNothingFiresNoRocket) {
  GD_Player& p = Bottom();
  // Aimed over the horizon: the camera's ray through the reticle meets nothing.
  p.playerCamera->transform().SetLocalRotation(Euler(-60, 0, 0));
  p.Shoot();
  EXPECT_TRUE(Rockets().empty());
  // Exactly 4, since a shot without a target must not use up a rocket.
  EXPECT_EQ(p.rocketsAvailable, 4.0f);
}

TEST_F(GD_PlayerTest, ThreeHitsEmptyARobotThatThenStaysDownAndEachHitShakesOnlyItsCamera) {
  GD_Player& p = Top();
  CameraShake& mine = Shake(p);
  CameraShake& theirs = Shake(Bottom());
  // The scene driver paused: the round does not end (and restart) on its own.
  view->GetComponent<GD_Controller>()->SetEnabled(false);
  // Each hit takes 40, and the third would give -20 but stops at 0.
  for (float expected : {60.0f, 20.0f, 0.0f}) {
    const float before = mine.stress();
    p.OnDamage();
    EXPECT_FLOAT_EQ(p.Health, expected);
    // Stress is capped at 1, so the second and third hits leave it there.
    EXPECT_NEAR(mine.stress(), std::min(1.0f, before + 1.0f), 1e-5f);
    EXPECT_EQ(theirs.stress(), 0.0f);
  }
  Frames(120);
  EXPECT_EQ(p.Health, 0.0f);  // no regeneration at 0

  // Lifting health above 0 by hand lets regeneration resume: 90 points in 22.5 s is 4 per second.
  p.Health = 10;
  Frames(1350);  // 22.5 s
  EXPECT_NEAR(p.Health, 100.0f, 0.1f);
}

TEST_F(GD_PlayerTest, AHealthPickupHealsAndItsEffectGoesAfterTwoSeconds) {
  GD_Player& p = Bottom();
  p.Health = 20;
  p.OnHealthPickup();
  EXPECT_EQ(p.Health, 100.0f);
  GameObject* fx = p.healEffect();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->transform().parent(), p.healFXNode.Get());
  EXPECT_NEAR(fx->transform().localScale().x, 0.25f, 1e-6f);
  // 115 and then 125 frames, about 1.92 s and 2.08 s, bracket the effect's two seconds.
  Frames(115);
  EXPECT_NE(p.healEffect(), nullptr);
  Frames(10);
  EXPECT_EQ(p.healEffect(), nullptr);
}

TEST_F(GD_PlayerTest, AFullPushReachesTopSpeedInAThirdOfASecondAndAReleaseBrakesToRest) {
  const Vector2 stick = ScreenCentre("GUI/BottomHUD/Joystick");
  GD_Player& p = Bottom();
  const Vector3 forward = p.transform().forward();
  int f = script->NextFrame();
  // The finger lands on the stick's centre first and moves a frame later, so the push is a drag
  // away from the centre.
  script->TouchDown(f, 1, stick).TouchMove(f + 1, 1, stick + Vector2(0, 150));
  Frames(2);
  Frames(20);
  EXPECT_NEAR(Magnitude(p.velocity), 1.0f, 1e-3f);
  EXPECT_GT(Dot(p.velocity, forward), 0.99f);
  // The robot's own velocity has length 1 at most; the body moves at six times that.
  EXPECT_NEAR(Magnitude(p.GetComponent<Rigidbody>()->velocity()), 6.0f, 0.05f);
  EXPECT_GT(p.animator->GetFloat("Velocity"), 0.99f);

  f = script->NextFrame();
  script->TouchUp(f, 1, stick + Vector2(0, 150));
  // This frame delivers the release; the next 20 are the braking time.
  Frames(1);
  Frames(20);
  EXPECT_FALSE(std::isnan(p.velocity.x) || std::isnan(p.velocity.z));
  EXPECT_EQ(Magnitude(p.velocity), 0.0f);
  EXPECT_EQ(p.animator->GetFloat("Velocity"), 0.0f);
}

TEST_F(GD_PlayerTest, TheTopRobotReadsItsJoystickReversedAndBackingShowsANegativeVelocity) {
  // The top player pulls their stick toward themselves (up the screen): their robot backs.
  const Vector2 stick = ScreenCentre("GUI/TopHUD/Joystick");
  GD_Player& p = Top();
  // Taken before driving, because the robot may turn while it moves.
  const Vector3 forward = p.transform().forward();
  int f = script->NextFrame();
  script->TouchDown(f, 2, stick).TouchMove(f + 1, 2, stick + Vector2(0, 150));
  Frames(12);
  EXPECT_LT(Dot(p.velocity, forward), -0.3f);
  EXPECT_LT(p.animator->GetFloat("Velocity"), -0.3f);
  // Their right (the screen's left) moves the robot to its own right.
  f = script->NextFrame();
  script->TouchMove(f, 2, stick + Vector2(-150, 0));
  Frames(25);
  // Measured against the current right, not the one at the start, as the facing may have changed.
  EXPECT_GT(Dot(p.velocity, p.transform().right()), 0.9f);
  script->TouchUp(script->NextFrame(), 2, stick + Vector2(-150, 0));
  Frames(1);
}

TEST_F(GD_PlayerTest, TheFireKeysAndTheStickKeysDriveTheirOwnRobot) {
  const int f = script->NextFrame();
  script->KeyDown(f, KeyCode::W).KeyDown(f, KeyCode::Return);
  Frames(12);
  EXPECT_GT(Dot(Bottom().velocity, Bottom().transform().forward()), 0.3f);
  EXPECT_EQ(Magnitude(Top().velocity), 0.0f);
  // Only a bound, because refilling has already begun: after 12 frames about 0.2 of the spent
  // rocket is back.
  EXPECT_EQ(Top().rocketsAvailable < 4.0f, true);
  EXPECT_EQ(Bottom().rocketsAvailable, 4.0f);
  script->KeyUp(script->NextFrame(), KeyCode::W).KeyUp(script->NextFrame(), KeyCode::Return);
  Frames(1);
}

TEST_F(GD_PlayerTest, ResetReleasesTheJoystickAndRestoresTheRound) {
  const Vector2 stick = ScreenCentre("GUI/BottomHUD/Joystick");
  GD_Player& p = Bottom();
  const int f = script->NextFrame();
  script->TouchDown(f, 1, stick).TouchMove(f + 1, 1, stick + Vector2(100, 0));
  Frames(10);
  // Without a held stick, the release checks after Reset would pass without proving anything.
  ASSERT_TRUE(p.joystick->owned());
  p.rocketsAvailable = 1.5f;
  p.Health = 30;
  p.Reset();
  EXPECT_FALSE(p.joystick->owned());
  EXPECT_EQ(p.joystick->direction(), Vector2(0));
  EXPECT_EQ(p.velocity, Vector3(0));
  EXPECT_EQ(p.rocketsAvailable, 4.0f);
  EXPECT_EQ(p.Health, 100.0f);
  EXPECT_EQ(ShownSlots(p), 4);
  // Height is dropped so that only the heading counts; 0.9999 allows less than one degree of
  // error.
  const Vector3 to = Top().transform().position() - p.transform().position();
  EXPECT_GT(Dot(Normalized(Vector3(to.x, 0, to.z)), p.transform().forward()), 0.9999f);
  // The scripted finger is still down although the joystick let go of it, so it is lifted here.
  script->TouchUp(script->NextFrame(), 1, stick + Vector2(100, 0));
  Frames(1);
}

}  // namespace
}  // namespace tf::gdtest
