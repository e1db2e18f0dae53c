/*
 * Checks the Bubbleburst rules as plain calls: numbers go in and the result is compared, with no
 * scene, clock or save behind them. Tables of cases put rows at and around the points where a rule
 * changes, and the text streamed after a check names the row that failed. The tests share no
 * state, so they can run in any order.
 */
#include "games/bubbleburst/BB_Rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace tf {
namespace {

using BB_Rules::Push;
using BB_Rules::ShopTap;

// Compared exactly, without a tolerance, so a target left unrounded would fail.
TEST(BB_Rules, RequiredLevelScoreRoundsTheTargetOfEachLevel) {
  const struct {
    int level;
    float required;
  } cases[] = {{1, 25}, {2, 30}, {3, 35}, {10, 68}, {100, 500}};
  for (const auto& c : cases) EXPECT_EQ(BB_Rules::RequiredLevelScore(c.level), c.required) << "level " << c.level;
}

// The steps include their own second: 19.9 s still allows one bomb, 20 s allows two. The tutorial
// overrides the time, even at 300 s.
TEST(BB_Rules, BombCapGrowsWithTimeAndIsZeroDuringTheTutorial) {
  const struct {
    float time;
    int cap;
  } cases[] = {{0, 1}, {19.9f, 1}, {20, 2}, {29.9f, 2}, {30, 3}, {300, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(BB_Rules::BombCap(c.time, false), c.cap) << "at " << c.time << " s";
    EXPECT_EQ(BB_Rules::BombCap(c.time, true), 0) << "tutorial at " << c.time << " s";
  }
}

// The ramp is linear from 60 s to 180 s, so 120 s is halfway: 3.3 + 0.5 * (10 - 3.3) = 6.65. Past
// 180 s the force stays at 10.
TEST(BB_Rules, BombPushHoldsForAMinuteThenRampsToTheFinalForceAtThreeMinutes) {
  const struct {
    float time;
    float push;
  } cases[] = {{0, 3.3f}, {59, 3.3f}, {120, 6.65f}, {180, 10}, {240, 10}};
  for (const auto& c : cases) EXPECT_NEAR(BB_Rules::BombPush(c.time, 3.3f, 10), c.push, 1e-4f) << "at " << c.time << " s";
}

TEST(BB_Rules, CompletionIsCappedAtOne) {
  EXPECT_FLOAT_EQ(BB_Rules::Completion(10, 25), 0.4f);
  EXPECT_FLOAT_EQ(BB_Rules::Completion(25, 25), 1);
  EXPECT_FLOAT_EQ(BB_Rules::Completion(26, 25), 1);
}

// The timer counts as run out at exactly 0, while the finger must be strictly nearer than 1.0. The
// largest float stands for a finger out of reach.
TEST(BB_Rules, BlobPushWaitsForItsTimerThenFleesOnlyFromANearFinger) {
  const float none = std::numeric_limits<float>::max();
  const struct {
    float timer;
    float finger;
    Push push;
  } cases[] = {{0.2f, 0.5f, Push::None}, {0, none, Push::Wander}, {-0.01f, 1.0f, Push::Wander},
               {0, 0.99f, Push::Flee}, {-1, 0, Push::Flee}};
  for (const auto& c : cases)
    EXPECT_EQ(BB_Rules::BlobPush(c.timer, c.finger), c.push) << "timer " << c.timer << ", finger " << c.finger;
}

TEST(BB_Rules, FleeDirectionPointsAwayFromTheFingerAndLeansTowardsTheFieldMiddle) {
  const Vector3 middle = BB_Rules::kFleePoint;
  // Finger to the left of a blob that sits above the middle: away (+x) plus half a pull down (-z).
  const Vector3 d = BB_Rules::FleeDirection(middle + Vector3(0, 0, 3), middle + Vector3(-0.5f, 0, 3));
  // Away is (1, 0, 0) and the halved pull (0, 0, -0.5); dividing by their length, sqrt(1.25),
  // gives 2/sqrt(5) and -1/sqrt(5).
  EXPECT_NEAR(Magnitude(d), 1, 1e-5f);
  EXPECT_NEAR(d.x, 2 / std::sqrt(5.0f), 1e-4f);
  EXPECT_NEAR(d.z, -1 / std::sqrt(5.0f), 1e-4f);
  // A finger right on the blob leaves only the pull, never NaN.
  const Vector3 blob = middle + Vector3(2, 0, 0);
  const Vector3 pull = BB_Rules::FleeDirection(blob, blob);
  EXPECT_NEAR(pull.x, -1, 1e-5f);
  EXPECT_FALSE(std::isnan(pull.y) || std::isnan(pull.z));
}

// The two lists complement each other in ascending order. Id 0 is missing from the bought set and
// is still available.
TEST(BB_Rules, ColourListsSplitTheTableWithIdZeroAlwaysAvailable) {
  const std::set<int> bought{2, 5};
  auto unlocked = [&](int id) { return bought.count(id) > 0; };
  EXPECT_EQ(BB_Rules::AvailableColors(8, unlocked), (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(BB_Rules::NotAvailableColors(8, unlocked), (std::vector<int>{1, 3, 4, 6, 7}));
  auto none = [](int) { return false; };
  EXPECT_EQ(BB_Rules::AvailableColors(8, none), (std::vector<int>{0}));
  // An id beyond the table never counts, bought or not.
  EXPECT_EQ(BB_Rules::AvailableColors(3, unlocked), (std::vector<int>{0, 2}));
  EXPECT_EQ(BB_Rules::NotAvailableColors(1, none), (std::vector<int>{}));
}

// A negative purse gives 0, not a negative badge.
TEST(BB_Rules, BadgeIsTheSmallestOfNineLockedColoursAndGold) {
  const struct {
    int locked, gold, badge;
  } cases[] = {{7, 3, 3}, {2, 50, 2}, {12, 40, 9}, {0, 5, 0}, {7, 0, 0}, {7, -2, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(BB_Rules::NumberOfNotifications(c.locked, c.gold), c.badge) << c.locked << " locked, " << c.gold << " gold";
}

// Ownership is decided first, then the tag, and gold last: an empty purse still gets to see the
// price and is refused only on the next tap.
TEST(BB_Rules, ShopTapShowsThePriceFirstAndBuysOnlyWithAGoldCoin) {
  const struct {
    bool unlocked, tagShown;
    int gold;
    ShopTap tap;
  } cases[] = {{true, false, 5, ShopTap::Nothing}, {true, true, 5, ShopTap::Nothing},
               {false, false, 0, ShopTap::ShowTag}, {false, false, 5, ShopTap::ShowTag},
               {false, true, 0, ShopTap::Refuse},   {false, true, 1, ShopTap::Buy}};
  for (const auto& c : cases)
    EXPECT_EQ(BB_Rules::DecideShopTap(c.unlocked, c.tagShown, c.gold), c.tap)
        << "unlocked " << c.unlocked << ", tag " << c.tagShown << ", gold " << c.gold;
}

}  // namespace
}  // namespace tf
