/*
 * Checks how pushes, drag, gravity, constraints and sleep change a body's motion, against values
 * worked out by hand. Most tests float a ball, let one step pass, apply something, step again and
 * read the velocity or position. With gravity and angular drag off, little else disturbs the ball,
 * so the formulas hold to tight tolerances. The two tests driven by a case table build a new World
 * for each row, so no motion carries over from one row to the next.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace tf::test {
namespace {

class ForceTest : public PhysicsTest {
 protected:
  // A 2 kg ball of radius 0.5 floating still (inertia 2/5 m r^2 = 0.2).
  Rigidbody* FloatingBall(const Vector3& at = Vector3(0)) {
    GameObject* g = Object("ball", at);
    // Body also sets the angular drag to 0, so a spin given by a test does not decay before it is
    // read.
    Rigidbody* rb = Body(g, 2, false);
    Sphere(g, 0.5f);
    return rb;
  }
};

TEST_F(ForceTest, EachForceModeChangesVelocityAsExpectedInOneStep) {
  struct Case {
    ForceMode mode;
    bool torque;
    float expected;  // change of speed (or spin) for 10 N (or 1 N m) over 0.02 s
  };
  // Worked for this ball: a Force of 10 N gives 10 / 2 * 0.02 = 0.1 m/s, and a torque of 1 N m
  // gives 1 / 0.2 * 0.02 = 0.1 rad/s. The impulse modes drop the time factor and give 5 in both
  // cases.
  const Case cases[] = {
      {ForceMode::Force, false, 10.0f / 2 * kDt},       // F/m dt
      {ForceMode::Acceleration, false, 10.0f * kDt},    // a dt, mass ignored
      {ForceMode::Impulse, false, 10.0f / 2},           // J/m
      {ForceMode::VelocityChange, false, 10.0f},        // dv, mass ignored
      {ForceMode::Force, true, 1.0f / 0.2f * kDt},      // T/I dt
      {ForceMode::Acceleration, true, 1.0f * kDt},      // alpha dt
      {ForceMode::Impulse, true, 1.0f / 0.2f},          // L/I
      {ForceMode::VelocityChange, true, 1.0f},          // dw
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << (c.torque ? " torque" : " force"));
    World w;
    w.AddModule<PhysicsWorld>();
    GameObject* g = w.CreateObject("ball");
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->angularDrag = 0;
    g->AddComponent<SphereCollider>()->radius = 0.5f;
    w.StepFrames(1, kDt);
    if (c.torque)
      rb->AddTorque({0, 1, 0}, c.mode);
    else
      rb->AddForce({10, 0, 0}, c.mode);
    w.StepFrames(1, kDt);
    Vector3 v = c.torque ? rb->angularVelocity() : rb->velocity();
    // The tolerance is absolute up to an expected value of 1 and relative above it: 1e-4 for 0.1,
    // but 1e-3 for 10.
    EXPECT_NEAR(c.torque ? v.y : v.x, c.expected, 1e-4f * std::max(1.0f, c.expected));
    w.StepFrames(3, kDt);  // acts for one step only
    Vector3 later = c.torque ? rb->angularVelocity() : rb->velocity();
    EXPECT_NEAR(c.torque ? later.y : later.x, c.expected, 1e-4f * std::max(1.0f, c.expected));
  }
}

// A force must be used up by the first fixed step, however many fit in the frame. One step gives
// 10 / 2 * 0.02 = 0.1; if the force stayed on for all three, the speed would be 0.3.
TEST_F(ForceTest, ForceAddedBetweenFramesActsInOnlyTheFirstOfSeveralFixedSteps) {
  Rigidbody* rb = FloatingBall();
  Steps(1);
  rb->AddForce({10, 0, 0});
  world.Step(3 * kDt);  // three fixed steps in one frame
  EXPECT_NEAR(rb->velocity().x, 10.0f / 2 * kDt, 1e-5f);
}

// Ten steps are 0.2 s, so the world force gives 4 / 2 * 0.2 = 0.4 along y and the relative one 2 /
// 2 * 0.2 = 0.2 along x. A zero z speed shows that the relative force was turned with the body
// instead of being applied along world z.
TEST_F(ForceTest, ConstantForcePushesEveryStepInWorldAndBodyAxes) {
  Rigidbody* rb = FloatingBall();
  rb->transform().SetRotation(AngleAxis(90, Vec3::up));  // local +z points to world +x
  auto* cf = rb->gameObject().AddComponent<ConstantForce>();
  cf->force = {0, 4, 0};
  cf->relativeForce = {0, 0, 2};
  Steps(10);
  EXPECT_NEAR(rb->velocity().y, 4.0f / 2 * kDt * 10, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 2.0f / 2 * kDt * 10, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 0, 1e-4f);
}

TEST_F(ForceTest, ExplosionFallsOffLinearlyToItsRadiusFromTheNearestPointOfTheBounds) {
  struct Case {
    float centerDistance;  // ball centre from the explosion; the surface is 0.5 closer
    float expected;        // speed after an impulse of 10 on 2 kg, radius 5
  };
  // The full impulse gives 10 / 2 = 5 m/s. At a centre distance of 3 the surface is 2.5 away, half
  // the radius, so 2.5 m/s remain. At 5.4 the centre is already outside the radius but the
  // surface, 4.9 away, is not, so 0.1 m/s is still expected.
  const Case cases[] = {
      {1.5f, 5.0f * (1 - 1.0f / 5)},
      {3.0f, 5.0f * (1 - 2.5f / 5)},
      {5.4f, 5.0f * (1 - 4.9f / 5)},
      {6.0f, 0.0f},  // nearest point 5.5 away: outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centerDistance);
    World w;
    w.AddModule<PhysicsWorld>();
    GameObject* g = w.CreateObject("ball");
    g->transform().SetPosition({c.centerDistance, 0, 0});
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    g->AddComponent<SphereCollider>()->radius = 0.5f;
    w.StepFrames(1, kDt);
    rb->AddExplosionForce(10, Vector3(0), 5, 0, ForceMode::Impulse);
    w.StepFrames(1, kDt);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);
    EXPECT_NEAR(Magnitude(rb->angularVelocity()), 0, 1e-5f);  // pushed through its centre
  }
}

// The crate spans x -0.5 to 0.5 and z 1.5 to 2.5, so the point nearest to (-1, 0, 0) is (-0.5, 0,
// 1.5), on a vertical edge. A push there has a lever arm about the centre, which the spin check
// relies on.
TEST_F(ForceTest, ExplosionUpwardsModifierLiftsAndOffCentrePushSpins) {
  Rigidbody* rb = FloatingBall({2, 0, 0});
  GameObject* boxObj = Object("crate", {0, 0, 2});
  Rigidbody* crate = Body(boxObj, 1, false);
  Box(boxObj, {1, 1, 1});
  Steps(1);
  rb->AddExplosionForce(10, Vector3(0), 10, 1, ForceMode::Impulse);
  // Nearest point of the crate's bounds to (-1, 0, 0)... is off its centre line: it spins.
  crate->AddExplosionForce(10, Vector3(-1, 0, 0), 10, 0, ForceMode::Impulse);
  Steps(1);
  EXPECT_GT(rb->velocity().x, 0);
  EXPECT_GT(rb->velocity().y, 0);
  EXPECT_GT(Magnitude(crate->angularVelocity()), 0.1f);
}

TEST_F(ForceTest, HighDragStopsABodySmoothlyRatherThanInOneStep) {
  Rigidbody* rb = FloatingBall();
  rb->drag = 40;
  Steps(1);
  rb->SetVelocity({10, 0, 0});
  Steps(1);
  // One step: 10 / (1 + 40 * 0.02) = 5.56, not 0 (a 1 - drag*dt rule would give -6, clamped to 0).
  EXPECT_NEAR(rb->velocity().x, 10.0f / 1.8f, 1e-3f);
  float previous = rb->velocity().x;
  // Dividing by 1.8 each step makes the speed smaller but never negative, so both checks must hold
  // on every pass. After 31 damped steps in all, 10 / 1.8^31 is far below the final limit.
  for (int i = 0; i < 10; ++i) {
    Steps(1);
    float v = rb->velocity().x;
    EXPECT_LT(v, previous);
    EXPECT_GT(v, 0);
    previous = v;
  }
  Steps(20);
  EXPECT_LT(rb->velocity().x, 1e-3f);
}

TEST_F(ForceTest, GravityComesFromTheActiveSceneAndCanBeSwitchedOffPerBody) {
  Physics::SetGravity({0, -2, 0});
  GameObject* a = Object("a");
  Rigidbody* falls = Body(a);
  Sphere(a);
  GameObject* b = Object("b", {5, 0, 0});
  Rigidbody* floats = Body(b, 1, false);
  Sphere(b);
  // 50 steps of 0.02 s are one second, so the falling body's speed equals the gravity value
  // itself.
  Steps(50);
  EXPECT_NEAR(falls->velocity().y, -2.0f, 1e-4f);
  EXPECT_NEAR(world.ActiveScene().settings.gravity.y, -2.0f, 0);
  EXPECT_EQ(floats->velocity().y, 0);
  EXPECT_EQ(b->transform().position().y, 0);
}

TEST_F(ForceTest, SettingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
  Rigidbody* rb = FloatingBall();
  rb->SetVelocity({1, 0, 0});
  Steps(5);
  rb->transform().SetPosition({10, 3, 0});
  Steps(1);
  // The step after the teleport still moves the body by its kept velocity: 1 m/s for 0.02 s on top
  // of x = 10.
  EXPECT_NEAR(rb->transform().position().x, 10 + kDt, 1e-4f);
  EXPECT_NEAR(rb->transform().position().y, 3, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(ForceTest, FrozenAxesIgnoreForces) {
  Rigidbody* rb = FloatingBall();
  rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
  Steps(1);
  rb->AddForce({10, 10, 0}, ForceMode::VelocityChange);
  rb->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
  Steps(5);
  // Frozen axes are compared exactly, since they must get no velocity at all; the free y axis
  // takes the full 10.
  EXPECT_EQ(rb->velocity().x, 0);
  EXPECT_NEAR(rb->velocity().y, 10, 1e-5f);
  EXPECT_EQ(rb->transform().position().x, 0);
  EXPECT_EQ(Magnitude(rb->angularVelocity()), 0);
}

TEST_F(ForceTest, RestingBodiesFallAsleepWakeOnRequestAndSleepOnRequest) {
  Floor();
  GameObject* g = Object("ball", {0, 0.5f, 0});
  Rigidbody* rb = Body(g);
  Sphere(g);
  Steps(10);
  EXPECT_FALSE(rb->IsSleeping());
  // 160 steps, 3.2 s, have now passed on the floor. Ten were too few, which shows that sleep needs
  // a spell of rest.
  Steps(150);
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  Steps(5);
  EXPECT_GT(g->transform().position().y, 0.6f);
  // The ball is still rising here, so an unchanged height means sleep holds back both its velocity
  // and gravity.
  rb->Sleep();
  float y = g->transform().position().y;
  Steps(5);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(g->transform().position().y, y);  // asleep in mid-air until something wakes it
}

TEST_F(ForceTest, CenterOfMassFollowsOffsetCollidersUntilSet) {
  GameObject* g = Object("body");
  Rigidbody* rb = Body(g, 1, false);
  auto* box = Box(g, Vector3(1));
  box->center = {0, 1, 0};
  Steps(1);
  EXPECT_NEAR(rb->centerOfMass().y, 1, 1e-6f);
  // With the centre of mass still at y = 1, the push below would act one unit under it and spin
  // the body. The override moves it to the origin, and the reset later brings back the value
  // derived from the collider.
  rb->SetCenterOfMass({0, 0, 0});
  Steps(1);
  // A push through the object's origin now goes through the centre of mass: no spin.
  rb->AddForceAtPosition({5, 0, 0}, g->transform().position(), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(Magnitude(rb->angularVelocity()), 0, 1e-5f);
  rb->ResetCenterOfMass();
  Steps(1);
  EXPECT_NEAR(rb->centerOfMass().y, 1, 1e-6f);
}

}  // namespace
}  // namespace tf::test
