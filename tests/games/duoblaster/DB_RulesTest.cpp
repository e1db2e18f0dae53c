// Duoblaster's numbers on their own, at the engine's fixed 1/60 s frame: steering, merging and
// banking of the twin ships, their fire timers and shared damage, the deployment draw, the
// enemies' hit payments, pickups and explosions, and the shop's prices, badge and stored levels.
#include "games/duoblaster/DB_Rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tf {
namespace {

using R = DB_Rules;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEdge = R::kMaxTwinSpaceshipMovementDistance;

// Frames until the pair counts as merged (0 when it never does within `limit`).
int FramesToMerge(R::Twins& t, bool bottomHeld, bool topHeld, int limit = 600) {
  // The caller's pair is steered in place, so a test can go on from the merged position. Counting
  // starts at 1 because the check follows the step, which leaves 0 free to mean no merge.
  for (int frame = 1; frame <= limit; ++frame) {
    t = R::Steer(t, bottomHeld, topHeld, kFrame);
    if (R::Merged(t)) return frame;
  }
  return 0;
}

TEST(DB_RulesTest, OneHalfHeldSlidesTheBottomShipOntoTheTopOneInFrame207) {
  R::Twins t;
  // One ship covers the 8.6 units at 150 / 3600 = 0.04167 a frame: 206.4 steps, so the pair first
  // counts as merged in frame 207.
  EXPECT_EQ(FramesToMerge(t, true, false), 207);
  EXPECT_FLOAT_EQ(t.bottomX, kEdge);
  EXPECT_FLOAT_EQ(t.topX, kEdge);
  // 150 dt^2 a frame: 2.5 units a second.
  R::Twins one;
  one = R::Steer(one, true, false, kFrame);
  EXPECT_NEAR(one.bottomX - (-kEdge), 150.0f * kFrame * kFrame, 1e-5f);
}

TEST(DB_RulesTest, BothHalvesHeldSnapAfterOnePointSevenSecondsAndReleasedThePairSplits) {
  R::Twins t;
  const int frame = FramesToMerge(t, true, true);
  // Both ships move, so the gap closes by 0.0833 a frame. About 0.1 is left after 102 frames and
  // 0.017 after 103, and the test takes either as the frame of the snap.
  EXPECT_TRUE(frame == 102 || frame == 103) << frame;
  EXPECT_FLOAT_EQ(t.bottomX, t.topX);
  // Held by one finger the pair moves as one...
  for (int i = 0; i < 30; ++i) t = R::Steer(t, true, false, kFrame);
  EXPECT_TRUE(R::Merged(t));
  // ...released, each drifts back out to its side.
  for (int i = 0; i < 10; ++i) t = R::Steer(t, false, false, kFrame);
  EXPECT_FALSE(R::Merged(t));
  EXPECT_LT(t.bottomX, t.topX);
  // 400 frames are ample: even a ship that has to come back across the full width needs 207, and
  // after that the edge has to hold it.
  for (int i = 0; i < 400; ++i) t = R::Steer(t, false, false, kFrame);
  EXPECT_FLOAT_EQ(t.bottomX, -kEdge);
  EXPECT_FLOAT_EQ(t.topX, kEdge);
}

TEST(DB_RulesTest, WithTheTopShipDeadTheBottomShipCrossesTheWholeWidthAndNeverMerges) {
  R::Twins t;
  t.topAlive = false;
  // A dead partner is reported at kFarAway instead of its real distance, so the bottom ship can
  // pass over its place without a merge.
  EXPECT_EQ(R::Distance(t), R::kFarAway);
  EXPECT_EQ(FramesToMerge(t, true, false, 400), 0);
  EXPECT_FLOAT_EQ(t.bottomX, kEdge);
  for (int i = 0; i < 400; ++i) t = R::Steer(t, false, false, kFrame);
  EXPECT_FLOAT_EQ(t.bottomX, -kEdge);
}

TEST(DB_RulesTest, BankingFollowsTheDistance) {
  struct Case {
    float d, top, bottom;
  };
  // Both angles move linearly over the first unit of distance and then stay at -180. At 0.5 the
  // top has turned half of its 90 degrees, to -135, and the bottom mirrors it at -225; the two add
  // up to -360.
  for (const Case& c : {Case{0, -90, -270}, Case{0.5f, -135, -225}, Case{1, -180, -180}, Case{7, -180, -180},
                        Case{R::kFarAway, -180, -180}}) {
    EXPECT_FLOAT_EQ(R::TopRoll(c.d), c.top) << c.d;
    EXPECT_FLOAT_EQ(R::BottomRoll(c.d), c.bottom) << c.d;
  }
}

TEST(DB_RulesTest, FireIntervalByRateOfFire) {
  // An upgrade level takes 0.025 s off the half second: level 4 gives 0.5 - 0.1 = 0.4, level 10
  // gives 0.5 - 0.25 = 0.25.
  EXPECT_FLOAT_EQ(R::FireInterval(0), 0.5f);
  EXPECT_FLOAT_EQ(R::FireInterval(4), 0.4f);
  EXPECT_FLOAT_EQ(R::FireInterval(10), 0.25f);
}

TEST(DB_RulesTest, ApartEachShipFiresEveryIntervalAndTheBottomWaitsOutTheTopsFiringFrames) {
  R::FireTimers timers;
  std::vector<int> top, bottom;
  const float interval = R::FireInterval(4);
  for (int frame = 1; frame <= 240; ++frame) {
    // Fire advances the timers it is given, so the bottom's value has to be read before the call
    // to show that a top shot held it back.
    const float bottomBefore = timers.bottom;
    const R::Shots s = R::Fire(timers, false, true, true, interval, kFrame);
    if (s.top) {
      top.push_back(frame);
      EXPECT_FLOAT_EQ(timers.bottom, bottomBefore) << "the bottom timer stands still in frame " << frame;
    }
    if (s.bottom) bottom.push_back(frame);
    EXPECT_FALSE(s.twin);
  }
  ASSERT_GE(top.size(), 8u);
  ASSERT_GE(bottom.size(), 8u);
  // 0.4 s is 24 frames, but a timer can pass its interval only on a whole frame, and the bottom
  // also loses the frame in which the top fires. A gap of 25 frames must therefore pass, hence the
  // tolerance of one frame.
  for (std::size_t i = 1; i < top.size(); ++i) EXPECT_NEAR((top[i] - top[i - 1]) * kFrame, 0.4f, kFrame + 1e-4f);
  for (std::size_t i = 1; i < bottom.size(); ++i)
    EXPECT_NEAR((bottom[i] - bottom[i - 1]) * kFrame, 0.4f, kFrame + 1e-4f);
}

TEST(DB_RulesTest, MergedThePairFiresOneDoubleBulletFromTheLargerTimer) {
  R::FireTimers timers{0.3f, 0.1f};
  int first = 0;
  std::vector<int> shots;
  for (int frame = 1; frame <= 120; ++frame) {
    const R::Shots s = R::Fire(timers, true, true, true, R::FireInterval(4), kFrame);
    EXPECT_FALSE(s.top || s.bottom);
    // Merging levels both timers at the larger value and they stay equal, so a pair that splits
    // goes on from the same point on both ships.
    EXPECT_FLOAT_EQ(timers.top, timers.bottom);
    if (s.twin) {
      shots.push_back(frame);
      if (!first) first = frame;
    }
  }
  // From 0.3 (the larger) it takes about 0.1 s, not 0.3 s from the smaller.
  EXPECT_LE(first, 7);
  for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR((shots[i] - shots[i - 1]) * kFrame, 0.4f, kFrame + 1e-4f);
}

TEST(DB_RulesTest, MergedDamageTakesTheBottomHullFirst) {
  struct Case {
    R::Healths before;
    bool merged, hitTop;
    float damage;
    int twinBonus;
    R::Healths after;
  };
  // Healths list the bottom first. The merged share is 0.45 without the bonus and 0.225 at level
  // 10, so 100 damage costs a hull 45 or 22.5. In the third row the top is hit, yet the bottom
  // pays first: 30 - 45 = -15, not cut off at 0 here. Apart, the ship that was hit takes the full
  // 40.
  const Case cases[] = {
      {{100, 100}, true, true, 100, 0, {55, 55}},
      {{100, 100}, true, false, 100, 10, {77.5f, 77.5f}},
      {{30, 100}, true, true, 100, 0, {-15, 100}},  // the bottom dies: the top is untouched
      {{100, 100}, false, true, 40, 0, {100, 60}},
      {{100, 100}, false, false, 40, 0, {60, 100}},
  };
  for (const Case& c : cases) {
    const R::Healths h = R::Damage(c.before, c.merged, c.hitTop, c.damage, R::MergedShare(c.twinBonus));
    EXPECT_FLOAT_EQ(h.bottom, c.after.bottom) << c.before.bottom << " hit " << c.damage;
    EXPECT_FLOAT_EQ(h.top, c.after.top) << c.before.top << " hit " << c.damage;
  }
}

TEST(DB_RulesTest, UpgradesStayInRangeWhateverIsStored) {
  struct Case {
    int stored, level;
  };
  for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{7, 7}, Case{11, 10}, Case{99, 10}, Case{-100, 0}})
    EXPECT_EQ(R::ClampUpgrade(c.stored), c.level) << c.stored;
  // Carried on in a straight line, the formulas would reach zero at these levels: health at -10,
  // the fire interval and the merged share at 20. Clamping first keeps them positive.
  for (int level : {-10, 20, 99}) {
    const int l = R::ClampUpgrade(level);
    EXPECT_GT(R::MaxHealth(100, l), 0);
    EXPECT_LE(R::FireInterval(l), 0.5f);
    EXPECT_GT(R::MergedShare(l), 0);
  }
  EXPECT_FLOAT_EQ(R::MaxHealth(100, 0), 100);
  EXPECT_FLOAT_EQ(R::MaxHealth(100, 10), 200);
}

TEST(DB_RulesTest, EnemiesAllowedGrowWithTheScore) {
  // The limits are strict: exactly 10 still allows one enemy and exactly 30 still two, and only a
  // score above them adds the next.
  EXPECT_EQ(R::EnemiesAllowed(10), 1);
  EXPECT_EQ(R::EnemiesAllowed(10.5f), 2);
  EXPECT_EQ(R::EnemiesAllowed(30), 2);
  EXPECT_EQ(R::EnemiesAllowed(30.5f), 3);
  // The arguments are the score, the first score of the window and the last one, where -1 leaves
  // the window open at the top.
  EXPECT_TRUE(R::InWindow(5, 0, -1));
  EXPECT_FALSE(R::InWindow(5, 6, -1));
  EXPECT_FALSE(R::InWindow(5, 0, 4));
}

TEST(DB_RulesTest, SharesFavourTheLighterAndLessNumerousKind) {
  const std::vector<float> empty = R::SpawnShares({3, 1}, {0, 0});
  ASSERT_EQ(empty.size(), 2u);
  // With two kinds and none alive, a share is what the other kind holds of the weights: 1 - 3/4 =
  // 0.25 for weight 3 and 0.75 for weight 1.
  EXPECT_FLOAT_EQ(empty[0], 0.25f);
  EXPECT_FLOAT_EQ(empty[1], 0.75f);
  // The draw is held against the running sum of the shares and a tie goes to the earlier entry, so
  // 0.25 still picks the first kind.
  EXPECT_EQ(R::PickShare(empty, 0.25f), 0u);
  EXPECT_EQ(R::PickShare(empty, 0.26f), 1u);
  const std::vector<float> oneLive = R::SpawnShares({3, 1}, {1, 0});
  ASSERT_EQ(oneLive.size(), 2u);
  // One live enemy of the first kind cuts its share from 0.25 to 0.04. The two shares still add up
  // to 1, so a draw between 0 and 1 finds an entry.
  EXPECT_NEAR(oneLive[0], 0.04f, 1e-6f);
  EXPECT_NEAR(oneLive[1], 0.96f, 1e-6f);
}

TEST(DB_RulesTest, TheDrawFallsBackWhenNoShareCanBeComputed) {
  EXPECT_TRUE(R::SpawnShares({3}, {0}).empty());      // one candidate: 0 / 0
  EXPECT_TRUE(R::SpawnShares({}, {}).empty());
  EXPECT_TRUE(R::SpawnShares({0, 0}, {0, 0}).empty());  // weights summing to 0
  // An empty list yields no index, even for a draw of 0, so a caller must have its own choice
  // ready for that case.
  EXPECT_EQ(R::PickShare({}, 0.0f), std::nullopt);
}

TEST(DB_RulesTest, EnemyHitsPayByDealtDamageAndKillsPayTheirDestruction) {
  struct Case {
    float health, damage;
    int coins;
    float score;
    bool killed;
  };
  const Case cases[] = {
      {500, 60, 2, 0.6f, false},       // 1.5 rounds to 2
      {500, 20, 0, 0.2f, false},       // 0.5 rounds to 0
      {500, 100, 2, 1.0f, false},      // 2.5 rounds to 2
      {60, 100, 7, 0.6f + 4, true},    // dealt 60, then destructionCoins 7 and destructionScore 4
      {40, 40, 7, 0.4f + 4, true},     // exactly 0 is dead
  };
  for (const Case& c : cases) {
    // Coins are 0.025 of the damage, rounded half to even, and score is a hundredth of it. On a
    // kill the damage counts only up to the health that was left, the destruction coins replace
    // the rounded ones, and the destruction score is added on top.
    const R::Hit hit = R::EnemyHit(c.health, c.damage, 7, 4);
    EXPECT_EQ(hit.coins, c.coins) << c.health << " hit " << c.damage;
    EXPECT_NEAR(hit.score, c.score, 1e-5f) << c.health << " hit " << c.damage;
    EXPECT_EQ(hit.killed, c.killed) << c.health << " hit " << c.damage;
  }
}

TEST(DB_RulesTest, PickupsAndExplosions) {
  EXPECT_EQ(R::AdjustedCoins(1, 2.5f), 2);
  // 3 * 2.5 = 7.5 goes to 8, while 1 * 2.5 = 2.5 goes to 2: the factor is applied first and the
  // product is rounded half to even.
  EXPECT_EQ(R::AdjustedCoins(3, 2.5f), 8);
  EXPECT_EQ(R::AdjustedCoins(50, 2.0f), 100);
  EXPECT_EQ(R::ShownCoins(100), 99);
  EXPECT_EQ(R::ShownCoins(9), 9);
  // The full size shrinks with the share of the countdown that has run, 5 * 0.4 = 2, but not below
  // the starting size, so a start of 3 stays 3.
  EXPECT_FLOAT_EQ(R::EarlyExplosionSize(1, 5, 0.4f), 2);
  EXPECT_FLOAT_EQ(R::EarlyExplosionSize(3, 5, 0.4f), 3);
  EXPECT_FLOAT_EQ(R::ExplosionDamage(30, 0, 4), 30);
  // Distance takes off at most one point: 2 / 4 of it here, and the whole point once the distance
  // exceeds the size.
  EXPECT_FLOAT_EQ(R::ExplosionDamage(30, 2, 4), 29.5f);
  EXPECT_FLOAT_EQ(R::ExplosionDamage(30, 9, 4), 29);
}

TEST(DB_RulesTest, RoundTargetsAndBackgrounds) {
  EXPECT_FLOAT_EQ(R::RequiredLevelScore(1), 95);
  EXPECT_FLOAT_EQ(R::RequiredLevelScore(2), 138);
  // A level adds 43 to the first target of 95, so level 100 needs 95 + 99 * 43 = 4352.
  EXPECT_FLOAT_EQ(R::RequiredLevelScore(100), 4352);
  struct Case {
    int level, index;
  };
  // The index is the level modulo 9, so level 9 shows background 0 and level 10 starts the cycle
  // again at 1.
  for (const Case& c : {Case{1, 1}, Case{9, 0}, Case{10, 1}, Case{18, 0}, Case{17, 8}})
    EXPECT_EQ(R::BackgroundIndex(c.level), c.index) << c.level;
}

TEST(DB_RulesTest, ShopPricesAndBadge) {
  const int prices[] = {1, 4, 10, 19, 31, 45, 63, 84, 108, 135};
  int total = 0;
  for (int level = 0; level < 10; ++level) {
    EXPECT_EQ(R::UpgradeCost(level), prices[level]) << level;
    total += R::UpgradeCost(level);
  }
  EXPECT_EQ(total, 500);
  EXPECT_EQ(R::UpgradeCostInCoins(9), 13500);
  // Level 2 costs 10 gold. Tracks are weighed one by one against the whole purse, so 20 gold
  // counts all five although together they would cost 50.
  EXPECT_EQ(R::NotificationCount(20, {2, 2, 2, 2, 2}), 5);
  EXPECT_EQ(R::NotificationCount(20, {10, 2, 2, 2, 2}), 4);  // a full track no longer counts
  EXPECT_EQ(R::NotificationCount(9, {2, 2, 2, 2, 2}), 0);
}

TEST(DB_RulesTest, RoundingGoesToTheEvenNeighbour) {
  // Plain rounding away from zero would give 3 here and 1 for 0.5. Coin payments rest on this
  // rule.
  EXPECT_EQ(R::RoundHalfEven(2.5f), 2);
  EXPECT_EQ(R::RoundHalfEven(3.5f), 4);
  EXPECT_EQ(R::RoundHalfEven(1.5f), 2);
  EXPECT_EQ(R::RoundHalfEven(0.5f), 0);
  EXPECT_EQ(R::RoundHalfEven(1.49f), 1);
}

}  // namespace
}  // namespace tf
