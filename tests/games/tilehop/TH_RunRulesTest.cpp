/*
 * Checks the runner's arithmetic and yes-or-no decisions by calling TH_RunRules directly with
 * plain numbers, so no scene, frame clock or input script is needed. Inputs sit on both sides of a
 * threshold or past the end of a range, which pins the clamps as well as the values between.
 * Whatever a rule must remember, such as the coin bonus, the last coin's distance or the current
 * time scale, is passed in by the caller. What is unlocked comes in as a predicate.
 */
#include "games/tilehop/TH_RunRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tf {
namespace {

// Linear from 200 at level 1: level 100 adds 99 x 25 = 2475, giving 2675.
TEST(TH_RunRulesTest, RequiredScoreGrowsBy25PerLevel) {
  EXPECT_FLOAT_EQ(TH_RunRules::RequiredLevelScore(1), 200.0f);
  EXPECT_FLOAT_EQ(TH_RunRules::RequiredLevelScore(2), 225.0f);
  EXPECT_FLOAT_EQ(TH_RunRules::RequiredLevelScore(100), 2675.0f);
}

// A run's coins in order: each payment is the bonus times the environment's factor, rounded
// halves to even, and the bonus grows by the adjusted max(0.5, level / 99 x 10).
TEST(TH_RunRulesTest, CoinsOfARunGrowWithTheBonusAndTheEnvironment) {
  struct Run {
    const char* name;
    int level;
    float factor;
    int environment;
    std::vector<int> coins;
  };
  // At level 1 the growth is 0.5 x factor. With factor 2 in environment 1 the bonus runs 2, 3, 4,
  // 5, and times 1.5 that is 3, 4.5, 6, 7.5, paid as 3, 4, 6, 8. Rounding halves up would pay 5
  // for the second coin.
  const std::vector<Run> table = {
      {"level 1, environment 0", 1, 2.0f, 0, {2, 3, 4, 5}},
      {"level 1, environment 1 (x1.5)", 1, 2.0f, 1, {3, 4, 6, 8}},
      {"level 1, environment 2 (x2)", 1, 2.0f, 2, {4, 6, 8, 10}},
      {"level 99 grows by 20", 99, 2.0f, 0, {2, 22, 42}},
      {"gold rush rounds halves to even", 1, 2.5f, 0, {2, 4, 5, 6, 8}},
  };
  for (const Run& r : table) {
    float bonus = r.factor;  // a run starts at the adjusted 1
    for (size_t i = 0; i < r.coins.size(); ++i) {
      const TH_CoinPayment p = TH_RunRules::PayCoin(bonus, r.environment, r.level, r.factor);
      EXPECT_EQ(p.coins, r.coins[i]) << r.name << ", coin " << i;
      // The bonus is carried on unrounded: gold rush goes 2.5, 3.75, 5, 6.25, 7.5, though it pays
      // 2, 4, 5, 6, 8. Feeding the paid coins back in would drift from the table.
      bonus = p.nextBonus;
    }
  }
}

// The second argument is the distance of the last coin. What counts is the 75-unit interval each
// distance falls in, not the gap between them: 76 and 149 share one, while 150.5 starts the next.
TEST(TH_RunRulesTest, ACoinIsDueAtEachNew75UnitMark) {
  EXPECT_FALSE(TH_RunRules::IsCoinDue(74.9f, 0));
  EXPECT_TRUE(TH_RunRules::IsCoinDue(75.0f, 0));
  EXPECT_FALSE(TH_RunRules::IsCoinDue(149.0f, 76.0f));  // same mark as the last coin
  EXPECT_TRUE(TH_RunRules::IsCoinDue(150.5f, 76.0f));
  EXPECT_TRUE(TH_RunRules::IsCoinDue(400.0f, 76.0f));  // a skipped mark pays once, not twice
}

TEST(TH_RunRulesTest, TimeScaleRisesWithDistanceAndLeavesAPauseAlone) {
  struct Case {
    float z, scale;
  };
  // These points fit 0.0002 per unit beyond 200, so 2700 gives 1 + 2500 x 0.0002 = 1.5. The cap of
  // 1.7 is reached at 3700 and holds from there.
  for (const Case c : {Case{0, 1}, Case{200, 1}, Case{2700, 1.5f}, Case{3700, 1.7f}, Case{9000, 1.7f}})
    EXPECT_NEAR(TH_RunRules::TimeScale(c.z, 1.0f), c.scale, 1e-5f) << "z " << c.z;
  EXPECT_EQ(TH_RunRules::TimeScale(3000, 0.0f), 0.0f);
  EXPECT_NEAR(TH_RunRules::RunSpeedMultiplier(1.5f), 0.9167f, 1e-4f);
  EXPECT_FLOAT_EQ(TH_RunRules::RunSpeedMultiplier(1.0f), 1.0f);
}

TEST(TH_RunRulesTest, TileChoiceGetsHarderWithLevelAndDistance) {
  const TH_TileChoice start = TH_RunRules::ChooseTile(1, 0, 3);
  EXPECT_LE(start.nodeUpper, 1);  // node 1 only
  // The upper bound is exclusive: 0 to 3 allows templates 0, 1 and 2, while 2 to 3 below leaves
  // only the last.
  EXPECT_EQ(start.templateLo, 0);
  EXPECT_EQ(start.templateHi, 3);
  for (float z : {1000.0f, 1800.0f, 2675.0f}) {
    const TH_TileChoice hard = TH_RunRules::ChooseTile(100, z, 3);
    EXPECT_EQ(hard.nodeUpper, 20) << "nodes 1 to 19 at z " << z;
    EXPECT_EQ(hard.templateLo, 2) << z;
    EXPECT_EQ(hard.templateHi, 3) << z;
  }
  // More templates spread the same way; the upper bound never passes the count.
  const TH_TileChoice six = TH_RunRules::ChooseTile(1, 0, 6);
  EXPECT_EQ(six.templateLo, 0);
  EXPECT_EQ(six.templateHi, 3);
  const TH_TileChoice sixHard = TH_RunRules::ChooseTile(100, 2000, 6);
  EXPECT_EQ(sixHard.templateLo, 3);
  EXPECT_EQ(sixHard.templateHi, 6);
  const TH_TileChoice two = TH_RunRules::ChooseTile(1, 0, 2);
  EXPECT_LE(two.templateHi, 2);
  // The range must hold at least one template even when the list is shorter than three.
  EXPECT_LT(two.templateLo, two.templateHi);
}

// The argument is the distance still to go, so alpha is 1 - distance / 250, clamped at both ends:
// 900 stays invisible and an overshoot of 20 stays opaque.
TEST(TH_RunRulesTest, DestinationFadesInOverTheLast250Units) {
  EXPECT_FLOAT_EQ(TH_RunRules::DestinationAlpha(250), 0.0f);
  EXPECT_FLOAT_EQ(TH_RunRules::DestinationAlpha(125), 0.5f);
  EXPECT_FLOAT_EQ(TH_RunRules::DestinationAlpha(0), 1.0f);
  EXPECT_FLOAT_EQ(TH_RunRules::DestinationAlpha(900), 0.0f);
  EXPECT_FLOAT_EQ(TH_RunRules::DestinationAlpha(-20), 1.0f);
}

TEST(TH_RunRulesTest, PressesInTheQuitCornerNeverJump) {
  struct Case {
    float x, y;
    bool jumps;
  };
  // On a 960 x 540 screen both coordinates must be in the corner: (900, 400) is far enough right
  // but too low, (800, 500) high enough but too far left, and both jump.
  for (const Case c : {Case{900, 500, false}, Case{900, 400, true}, Case{800, 500, true}, Case{10, 10, true}})
    EXPECT_EQ(TH_RunRules::IsJumpPress(c.x, c.y, 960, 540), c.jumps) << c.x << ", " << c.y;
}

TEST(TH_RunRulesTest, LandingNeedsNearGroundAndNoHeldFreshJump) {
  struct Case {
    const char* name;
    bool onGround, aHit;
    float aDist;
    bool bHit;
    float bDist;
    bool held;
    float air;
    bool lands;
  };
  // The first ray must hit something, yet either ray's distance can count as near: 4.0 with 1.0
  // lands, 4.0 with 3.0 does not. Holding blocks a landing until 0.5 s in the air, that value
  // included.
  const std::vector<Case> table = {
      {"near ground, released", false, true, 0.9f, false, 0, false, 0.1f, true},
      {"near ground, held after a fresh jump", false, true, 0.9f, false, 0, true, 0.2f, false},
      {"near ground, held for half a second", false, true, 0.9f, false, 0, true, 0.5f, true},
      {"ray ahead near, ray under far", false, true, 4.0f, true, 1.0f, false, 0.3f, true},
      {"both rays far", false, true, 4.0f, true, 3.0f, false, 0.3f, false},
      {"nothing under the runner", false, false, 0, true, 0.5f, false, 0.3f, false},
      {"already on the ground", true, true, 0.5f, true, 0.5f, false, 1.0f, false},
  };
  for (const Case& c : table)
    EXPECT_EQ(TH_RunRules::ShouldLand(c.onGround, c.aHit, c.aDist, c.bHit, c.bDist, c.held, c.air), c.lands) << c.name;
}

TEST(TH_RunRulesTest, StoredEnvironmentFallsBackToTheFreeOne) {
  const std::set<int> unlocked = {0, 1};
  const auto isUnlocked = [&](int i) { return unlocked.count(i) > 0; };
  EXPECT_EQ(TH_RunRules::CheckedEnvironment(1, isUnlocked), 1);
  EXPECT_EQ(TH_RunRules::CheckedEnvironment(2, isUnlocked), 0);  // locked
  EXPECT_EQ(TH_RunRules::CheckedEnvironment(3, isUnlocked), 0);
  EXPECT_EQ(TH_RunRules::CheckedEnvironment(-1, isUnlocked), 0);
}

// Each price is compared with the whole purse, not with what is left after buying another: 30
// coins count both 10 and 25, though together they cost 35. A price equal to the purse counts, and
// the free environment doesn't because it is already unlocked.
TEST(TH_RunRulesTest, BadgeCountsAffordableLockedEnvironments) {
  const std::vector<int> prices = {0, 10, 25};
  const auto none = [](int i) { return i == 0; };
  EXPECT_EQ(TH_RunRules::NotificationCount(9, prices, none), 0);
  EXPECT_EQ(TH_RunRules::NotificationCount(10, prices, none), 1);
  EXPECT_EQ(TH_RunRules::NotificationCount(30, prices, none), 2);
  EXPECT_EQ(TH_RunRules::NotificationCount(30, prices, [](int i) { return i != 2; }), 1);
}

}  // namespace
}  // namespace tf
