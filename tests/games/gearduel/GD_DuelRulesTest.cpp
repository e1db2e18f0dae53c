// The robot duel's numbers on their own: how velocity follows the joystick and brakes, the turn
// rate toward the other robot, rockets, health and the fire button, the gun choice over the
// three rays, and the pickup platform's offer and hand-out.
#include "games/gearduel/GD_DuelRules.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tf {
namespace {

using R = GD_DuelRules;
constexpr float kFrame = 1.0f / 60.0f;

Vector3 Drive(Vector3 v, const Vector3& pushed, int frames) {
  for (int i = 0; i < frames; ++i) v = R::StepVelocity(v, pushed, kFrame);
  return v;
}

TEST(GD_DuelRulesTest, FullPushReachesTopSpeedInAThirdOfASecondAndReleaseBrakesWithoutNaN) {
  // Pushed diagonally: f + r is longer than 1, the target is its direction.
  const Vector3 pushed{0.8f, 0, 0.8f};
  const Vector3 half = Drive(Vector3(0), pushed, 10);
  EXPECT_NEAR(Magnitude(half), 0.5f, 1e-4f);
  const Vector3 full = Drive(Vector3(0), pushed, 20);
  EXPECT_NEAR(Magnitude(full), 1.0f, 1e-4f);
  EXPECT_NEAR(full.x, full.z, 1e-5f);
  // Held on, it stays at length 1.
  EXPECT_NEAR(Magnitude(Drive(full, pushed, 30)), 1.0f, 1e-4f);
  EXPECT_NEAR(Magnitude(R::BodyVelocity(full, 0.02f)), 6.0f, 1e-3f);

  // Released: the zero push normalises to zero and the robot brakes to rest in 1/3 s.
  const Vector3 braking = Drive(full, Vector3(0), 10);
  EXPECT_NEAR(Magnitude(braking), 0.5f, 1e-4f);
  const Vector3 stopped = Drive(full, Vector3(0), 20);
  EXPECT_FALSE(std::isnan(stopped.x) || std::isnan(stopped.y) || std::isnan(stopped.z));
  EXPECT_NEAR(Magnitude(stopped), 0.0f, 1e-6f);
  EXPECT_EQ(Magnitude(Drive(full, Vector3(0), 21)), 0.0f);  // at rest, not creeping
  EXPECT_EQ(Magnitude(Drive(Vector3(0), Vector3(0), 5)), 0.0f);
}

TEST(GD_DuelRulesTest, ReversedJoystickAndBackingShowANegativeVelocity) {
  EXPECT_EQ(R::ReadJoystick({0.3f, -1}, false), Vector2(0.3f, -1));
  EXPECT_EQ(R::ReadJoystick({0.3f, -1}, true), Vector2(-0.3f, 1));
  const Vector3 forward{0, 0, 1};
  // Stick pulled back: f points backwards, the robot backs, "Velocity" is negative.
  const Vector2 stick = R::ReadJoystick({0, -1}, false);
  const Vector3 f = forward * stick.y;
  const Vector3 v = Drive(Vector3(0), f, 10);
  EXPECT_LT(v.z, 0);
  // The sign is taken against the robot's facing, not against the push f (which flips with the
  // stick: backing would read positive against it).
  EXPECT_GT(R::SignedSpeed(v, f), 0.0f);
  EXPECT_NEAR(R::SignedSpeed(v, forward), -0.5f, 1e-4f);
  EXPECT_NEAR(R::SignedSpeed(-v, forward), 0.5f, 1e-4f);
  EXPECT_EQ(R::SignedSpeed(Vector3(0), forward), 0.0f);
}

TEST(GD_DuelRulesTest, TurnRateGrowsWhenCloseAndBadlyAligned) {
  struct Case {
    float d, m, rate;
  };
  for (const Case& c : {Case{0, 2, 1.71f}, Case{50, 1, 0.57f}, Case{100, 0, 0.095f}})
    EXPECT_NEAR(R::TurnRate(c.d, c.m), c.rate, 1e-5f) << c.d << " " << c.m;
  EXPECT_GT(R::TurnRate(5, 1), R::TurnRate(60, 1));
  EXPECT_NEAR(R::Misalignment({0, 0, 2}, {0, 0, 7}), 0.0f, 1e-6f);
  EXPECT_NEAR(R::Misalignment({0, 0, 1}, {0, 0, -3}), 2.0f, 1e-6f);
  EXPECT_NEAR(R::Misalignment({0, 0, 1}, {5, 0, 0}), std::sqrt(2.0f), 1e-6f);
}

TEST(GD_DuelRulesTest, RotateTowardsTurnsByAtMostTheStepAndStopsOnTheTarget) {
  const Vector3 forward{0, 0, 1};
  const Vector3 turned = R::RotateTowards(forward, {10, 0, 0}, 0.1f);
  EXPECT_NEAR(std::acos(Dot(turned, forward)), 0.1f, 1e-4f);
  EXPECT_GT(turned.x, 0);
  EXPECT_NEAR(Magnitude(turned), 1.0f, 1e-5f);
  const Vector3 arrived = R::RotateTowards(forward, {1, 0, 1}, 2.0f);
  EXPECT_NEAR(arrived.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(arrived.z, std::sqrt(0.5f), 1e-5f);
  // Facing exactly away still turns, in the ground plane.
  const Vector3 away = R::RotateTowards(forward, {0, 0, -4}, 0.5f);
  EXPECT_NEAR(std::acos(Dot(away, forward)), 0.5f, 1e-4f);
  EXPECT_NEAR(away.y, 0.0f, 1e-6f);
}

TEST(GD_DuelRulesTest, RocketsRefillOnePerSecondAndOnlyWholeOnesFireOrShow) {
  float rockets = 0;
  for (int i = 0; i < 240; ++i) rockets = R::Refill(rockets, kFrame);
  EXPECT_NEAR(rockets, 4.0f, 1e-3f);
  EXPECT_EQ(R::Refill(3.99f, 1.0f), 4.0f);

  EXPECT_FALSE(R::CanShoot(0.9f));
  EXPECT_NEAR(R::FireButtonFill(0.9f), 0.9f, 1e-6f);
  EXPECT_TRUE(R::CanShoot(1.0f));
  EXPECT_EQ(R::FireButtonFill(3.5f), 1.0f);
  struct Case {
    float rockets;
    std::array<bool, 4> shown;
  };
  for (const Case& c : {Case{0.0f, {false, false, false, false}}, Case{0.9f, {false, false, false, false}},
                        Case{1.0f, {true, false, false, false}}, Case{2.99f, {true, true, false, false}},
                        Case{4.0f, {true, true, true, true}}})
    for (int i = 0; i < 4; ++i) EXPECT_EQ(R::IsSlotShown(i, c.rockets), c.shown[i]) << c.rockets << " slot " << i;
}

TEST(GD_DuelRulesTest, ThreeHitsEmptyAFullRobotWhichThenNoLongerRegenerates) {
  float health = R::kMaxHealth;
  for (float expected : {60.0f, 20.0f, 0.0f}) {
    health = R::Damaged(health);
    EXPECT_EQ(health, expected);
  }
  EXPECT_EQ(R::Regenerate(0, 10), 0.0f);
  EXPECT_EQ(R::Damaged(0), 0.0f);

  float low = 10;
  for (int i = 0; i < 1350; ++i) low = R::Regenerate(low, kFrame);  // 22.5 s
  EXPECT_NEAR(low, 100.0f, 1e-2f);
  EXPECT_EQ(R::Regenerate(99.0f, 1.0f), 100.0f);
  EXPECT_EQ(R::HealthBarScale(40), 0.4f);
}

TEST(GD_DuelRulesTest, GunChoiceFollowsTheRaysThatHitTheAimedCollider) {
  using G = R::Gun;
  const R::RayResult onAim{true, 3};
  const R::RayResult nearMiss{false, 1};
  const R::RayResult farMiss{false, 5};
  EXPECT_EQ(R::ChooseGun(onAim, farMiss, 0.9f), G::Left);
  EXPECT_EQ(R::ChooseGun(farMiss, onAim, 0.1f), G::Right);
  EXPECT_EQ(R::ChooseGun(nearMiss, farMiss, 0.0f), G::Left);
  EXPECT_EQ(R::ChooseGun(farMiss, nearMiss, 0.0f), G::Right);
  EXPECT_EQ(R::ChooseGun(nearMiss, nearMiss, 0.0f), G::Right);  // a tie goes right

  // Both on the aim's collider: a coin toss over seeded draws comes out about even.
  Random::InitState(34);
  int left = 0;
  for (int i = 0; i < 1000; ++i) left += R::ChooseGun(onAim, onAim, Random::Value()) == G::Left;
  EXPECT_GT(left, 440);
  EXPECT_LT(left, 560);
}

TEST(GD_DuelRulesTest, PlatformOffersOnlyWhenEveryRobotIsClearAndHandsToTheFirstInReach) {
  struct Offer {
    float timer;
    bool onOffer;
    std::array<float, 2> distances;
    bool offered;
  };
  for (const Offer& c : {Offer{0, false, {6.5f, 20}, true}, Offer{-1, false, {6.01f, 6.01f}, true},
                         Offer{0, false, {6.0f, 20}, false},   // one robot still within 6
                         Offer{0, false, {20, 3}, false},
                         Offer{0.1f, false, {20, 20}, false},  // still waiting
                         Offer{0, true, {20, 20}, false}})     // one already on offer
    EXPECT_EQ(R::ShouldOffer(c.timer, c.onOffer, c.distances), c.offered)
        << c.timer << " " << c.onOffer << " " << c.distances[0] << " " << c.distances[1];

  const std::array<float, 2> both{1.0f, 0.5f};
  const std::array<float, 2> second{1.81f, 1.8f};
  const std::array<float, 2> none{2.0f, 9.0f};
  EXPECT_EQ(R::Taker(both), 0);
  EXPECT_EQ(R::Taker(second), 1);
  EXPECT_EQ(R::Taker(none), -1);
}

TEST(GD_DuelRulesTest, RoundEndsForTheFallenSideAndBothWhenBothFell) {
  const R::RoundEnd none = R::Decide(10, 0.5f);
  EXPECT_FALSE(none.Over());
  const R::RoundEnd top = R::Decide(40, 0);
  EXPECT_TRUE(top.topWins);
  EXPECT_FALSE(top.bottomWins);
  const R::RoundEnd both = R::Decide(0, 0);
  EXPECT_TRUE(both.topWins && both.bottomWins);
}

}  // namespace
}  // namespace tf
