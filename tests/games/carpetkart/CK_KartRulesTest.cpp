/*
 * Checks the kart game's rules as plain functions fed with literal values, with no scene, world or
 * frames, so the tests share no state and can run in any order. Touches go in as lists of id,
 * phase and an on-the-glow flag; from such a list a car first claims a finger and later asks
 * whether it still has it. The other tests pin the numbers for drag, drive strength, sounds,
 * coins, pay and track layout. Where many cases share one shape they sit in a table, and the
 * failure message names the row.
 */
#include "games/carpetkart/CK_KartRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf {
namespace {

using kart::Phase;
using kart::TouchInfo;

// The glow decides only the first claim. While neither car is held a touch elsewhere is ignored,
// but once one car has its finger the next free finger can only be meant for the other car.
TEST(CK_KartRulesClaims, FingersOffBothGlowsClaimNothingUntilOneCarIsHeld) {
  const std::vector<TouchInfo> touches = {{0, Phase::Began, false}, {1, Phase::Moved, false}};
  EXPECT_EQ(kart::ClaimFinger(touches, kart::kNoTouch), kart::kNoTouch);
  // The other car holds finger 0: finger 1, anywhere, claims this one.
  EXPECT_EQ(kart::ClaimFinger(touches, 0), 1);
}

// The other car's id is ruled out before the glow counts. Otherwise one finger resting where it
// touches both glows would steer both cars.
TEST(CK_KartRulesClaims, TheOtherCarsFingerIsNeverTakenEvenOnThisGlow) {
  const std::vector<TouchInfo> only = {{3, Phase::Stationary, true}};
  EXPECT_EQ(kart::ClaimFinger(only, 3), kart::kNoTouch);
  const std::vector<TouchInfo> two = {{3, Phase::Moved, true}, {5, Phase::Began, false}};
  EXPECT_EQ(kart::ClaimFinger(two, 3), 5);
}

// Began, Moved and Stationary count as live, so a finger already resting on the glow can still
// claim. Among several on the glow, list order decides.
TEST(CK_KartRulesClaims, OnlyLiveTouchesClaimAndTheFirstOnTheGlowWins) {
  struct Case {
    const char* what;
    std::vector<TouchInfo> touches;
    int other;
    int expected;
  };
  // In the fifth row the other car's finger 1 is not in the list at all. Holding an id is enough
  // to lift the need for the glow, so finger 4 claims from anywhere.
  const Case cases[] = {
      {"ended on the glow", {{0, Phase::Ended, true}}, kart::kNoTouch, kart::kNoTouch},
      {"cancelled on the glow", {{0, Phase::Canceled, true}}, kart::kNoTouch, kart::kNoTouch},
      {"stationary on the glow", {{2, Phase::Stationary, true}}, kart::kNoTouch, 2},
      {"the first on the glow", {{0, Phase::Began, false}, {1, Phase::Began, true}, {2, Phase::Began, true}}, kart::kNoTouch, 1},
      {"ended skipped once the other holds", {{0, Phase::Ended, false}, {4, Phase::Moved, false}}, 1, 4},
      {"no touches", {}, 1, kart::kNoTouch},
  };
  for (const Case& c : cases) EXPECT_EQ(kart::ClaimFinger(c.touches, c.other), c.expected) << c.what;
}

// Keeping a finger depends on its id and phase, so the entries leave the glow flag out: a driver
// may drag far from the car. An id missing from the list counts as lifted, which covers an end
// that was never seen, and the no-touch value matches nothing.
TEST(CK_KartRulesClaims, AFingerIsKeptUntilItEndsIsCancelledOrDisappears) {
  const std::vector<TouchInfo> touches = {{0, Phase::Moved}, {1, Phase::Ended}, {2, Phase::Canceled}, {3, Phase::Stationary}};
  EXPECT_TRUE(kart::KeepsFinger(touches, 0));
  EXPECT_TRUE(kart::KeepsFinger(touches, 3));
  EXPECT_FALSE(kart::KeepsFinger(touches, 1));
  EXPECT_FALSE(kart::KeepsFinger(touches, 2));
  EXPECT_FALSE(kart::KeepsFinger(touches, 7));
  EXPECT_FALSE(kart::KeepsFinger(touches, kart::kNoTouch));
}

TEST(CK_KartRulesDrive, DragFromWheelsOnRoadAngleAndState) {
  struct Case {
    int wheels;
    float angle;
    bool driving;
    float drag;
  };
  // While driving, the rows fit 10.5 less 2 for each wheel on the road plus 0.15 for each degree.
  // Two wheels at 10 degrees give 10.5 - 4 + 1.5 = 8. When not driving, drag is 5 whatever the
  // wheels and angle.
  const Case cases[] = {
      {0, 0, true, 10.5f}, {4, 0, true, 2.5f}, {4, 20, true, 5.5f}, {2, 10, true, 8.0f},
      {0, 0, false, 5.0f}, {4, 90, false, 5.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(kart::Drag(c.wheels, c.angle, c.driving), c.drag) << c.wheels << " wheels, " << c.angle << " degrees";
}

TEST(CK_KartRulesDrive, DriveStrengthGrowsWithTheFingersDistanceUpToItsCap) {
  struct Case {
    float distance;
    bool tutorial;
    float strength;
  };
  // Strength starts at 1000 even with the finger on the car and gains 500 per unit of distance, so
  // 5 gives 3500 and anything from 10 on gives 6000. In the tutorial the gain is only 100 per
  // unit, which makes the car gentler.
  const Case cases[] = {{0, false, 1000}, {5, false, 3500}, {10, false, 6000}, {20, false, 6000},
                        {10, true, 2000}, {5, true, 1500},  {0, true, 1000}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(kart::DriveStrength(c.distance, c.tutorial), c.strength) << c.distance << (c.tutorial ? " tutorial" : "");
}

// A direction close to zero has no usable heading, so tiny offsets are refused as well as an exact
// zero. Either axis alone is enough, and the sign does not matter.
TEST(CK_KartRulesDrive, AZeroLengthLookKeepsTheRotation) {
  EXPECT_FALSE(kart::LooksAlong(0, 0));
  EXPECT_FALSE(kart::LooksAlong(1e-6f, -1e-6f));
  EXPECT_TRUE(kart::LooksAlong(0.01f, 0));
  EXPECT_TRUE(kart::LooksAlong(0, -3));
}

// Pitch and volume are both a tenth of the speed, but only volume stops at 1. The carpet's volume
// also falls with its second argument: at speed 8 it is 0.8 for 0, half that for 2 and silent for
// 4.
TEST(CK_KartRulesSounds, DriveSoundsFollowTheSpeedAndStayInRange) {
  EXPECT_FLOAT_EQ(kart::DrivePitch(15), 1.5f);
  EXPECT_FLOAT_EQ(kart::DriveVolume(15), 1.0f);  // not 1.5
  EXPECT_FLOAT_EQ(kart::DrivePitch(5), 0.5f);
  EXPECT_FLOAT_EQ(kart::DriveVolume(5), 0.5f);
  EXPECT_FLOAT_EQ(kart::CarpetVolume(8, 0), 0.8f);
  EXPECT_FLOAT_EQ(kart::CarpetVolume(8, 2), 0.4f);
  EXPECT_FLOAT_EQ(kart::CarpetVolume(8, 4), 0.0f);
  EXPECT_FLOAT_EQ(kart::CarpetVolume(30, 0), 1.0f);
}

TEST(CK_KartRulesSounds, BumpsByTagAndImpulse) {
  struct Case {
    const char* tag;
    float impulse;
    float volume;
  };
  // The impulse's sign is dropped, so both sides of a hit sound alike. Cubes are louder for the
  // same hit: 30 gives 0.6 as 30 / 50, while the car, untagged and wall rows fit a division by 75.
  // The ground stays silent however hard the hit.
  const Case cases[] = {{"Car", 30, 0.4f}, {"Car", -30, 0.4f}, {"Cube", 30, 0.6f}, {"Ground", 300, 0},
                        {"Untagged", 15, 0.2f}, {"Wall", 75, 1.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(kart::BumpVolume(kart::BumpKindOfTag(c.tag), c.impulse), c.volume) << c.tag;
}

// The two coin counts are added before the factor is applied and the result rounded, so 50 and 50
// at 2.5 pay 250. The bar grows by 30 for each coin, reaching 1500 at the winning 50.
TEST(CK_KartRulesRound, CoinsCapAtFiftyAndThePayIsTheAdjustedSumRoundedToEven) {
  EXPECT_EQ(kart::CappedCoins(45 + 9), 50);
  EXPECT_EQ(kart::CappedCoins(49), 49);
  EXPECT_TRUE(kart::HasWon(50));
  EXPECT_FALSE(kart::HasWon(49));
  EXPECT_EQ(kart::RoundPay(50, 50, 2.0f), 200);
  EXPECT_EQ(kart::RoundPay(50, 50, 2.5f), 250);
  EXPECT_EQ(kart::RoundPay(1, 0, 2.5f), 2);  // 2.5 rounds to the even 2
  EXPECT_EQ(kart::RoundPay(3, 0, 2.5f), 8);  // 7.5 rounds to the even 8
  EXPECT_FLOAT_EQ(kart::ProgressBarTarget(25), 750);
  EXPECT_FLOAT_EQ(kart::ProgressBarTarget(50), 1500);
}

// Outside the tutorial an index past the end falls back to the last layout, so 9 of 4 gives 3.
// With no layouts the answer is 0 rather than -1, so a caller must still check for an empty list.
TEST(CK_KartRulesTrack, TheTutorialFlagPinsTheFirstLayout) {
  EXPECT_EQ(kart::LayoutIndex(true, 3, 4), 0);
  EXPECT_EQ(kart::LayoutIndex(false, 3, 4), 3);
  EXPECT_EQ(kart::LayoutIndex(false, 9, 4), 3);
  EXPECT_EQ(kart::LayoutIndex(false, 2, 0), 0);
  // Exactly one half counts as not turned; the comparison is strict.
  EXPECT_FALSE(kart::IsTurned(0.5f));
  EXPECT_TRUE(kart::IsTurned(0.51f));
  EXPECT_FLOAT_EQ(kart::StartYaw(90), -90);
  EXPECT_NEAR(kart::CubeMass(1.7320508f), 0.866f, 1e-3f);
}

}  // namespace
}  // namespace tf
