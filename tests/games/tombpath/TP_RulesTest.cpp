// Tombpath's pure rules: the maze a level asks for, what treasure and the collect-all bonuses
// pay at both reward factors, the coins a fall costs, the stored chest count, the buttons'
// corners and the walking step.
#include "games/tombpath/TP_Rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf::tptest {
namespace {

using namespace TP_Rules;

TEST(TombpathRules, LevelGivesDepthFloorsAndTheStatueByTheDrawnValue) {
  struct Case {
    int level;
    int withStatue;  // v below 0.5: three quarters of the depth, halves to even
    int without;
    int floors;
  };
  const Case cases[] = {{11, 86, 114, 2}, {21, 118, 158, 2}, {49, 211, 281, 2}, {50, 214, 286, 3}, {100, 379, 506, 3}};
  for (const Case& c : cases) {
    const MazeRequest low = MazeForLevel(c.level, 0.0f);
    const MazeRequest below = MazeForLevel(c.level, 0.4999f);
    const MazeRequest half = MazeForLevel(c.level, 0.5f);
    EXPECT_EQ(low.depth, c.withStatue) << "level " << c.level;
    EXPECT_TRUE(low.anubisEnabled);
    EXPECT_EQ(below.depth, c.withStatue);
    EXPECT_EQ(half.depth, c.without) << "level " << c.level;
    EXPECT_FALSE(half.anubisEnabled);
    EXPECT_EQ(MazeForLevel(c.level, 1.0f).depth, c.without);
    EXPECT_EQ(low.floors, c.floors);
    EXPECT_EQ(half.floors, c.floors);
  }
}

TEST(TombpathRules, TreasureAndCollectAllBonusesAtBothRewardFactors) {
  // An amber is worth ten gold, the sum rounded half to even (62.5 pays 62).
  EXPECT_EQ(TreasureCoins(5, 2, 2.0f), 50);
  EXPECT_EQ(TreasureCoins(5, 2, 2.5f), 62);
  EXPECT_EQ(TreasureCoins(1, 0, 2.5f), 2);
  EXPECT_EQ(TreasureCoins(3, 0, 2.5f), 8);
  // The bonuses round up.
  EXPECT_EQ(CollectAllGoldBonus(37, 2.0f), 19);
  EXPECT_EQ(CollectAllGoldBonus(37, 2.5f), 24);
  EXPECT_EQ(CollectAllAmberBonus(5, 2.0f), 25);
  EXPECT_EQ(CollectAllAmberBonus(5, 2.5f), 32);
  // A level without pickups of a kind: its bar is full and pays nothing.
  EXPECT_EQ(CollectAllGoldBonus(0, 2.0f), 0);
  EXPECT_EQ(CollectAllAmberBonus(0, 2.5f), 0);
  EXPECT_FLOAT_EQ(Fill(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(Fill(3, 4), 0.75f);
}

TEST(TombpathRules, AFallCostsATenthOfTheLevelsGainRoundedDown) {
  const int start = 1000;
  EXPECT_EQ(FallLoss(start + 9, start), 0);
  EXPECT_EQ(FallLoss(start + 10, start), 1);
  EXPECT_EQ(FallLoss(start + 25, start), 2);
  EXPECT_EQ(FallLoss(start + 23, start), 2) << "the second fall, net of the first loss";
  EXPECT_EQ(FallLoss(start - 40, start), 0) << "a purse below the start costs nothing";
}

TEST(TombpathRules, StoredChestsBelowZeroReadZero) {
  EXPECT_EQ(CheckedChests(-3), 0);
  EXPECT_EQ(CheckedChests(0), 0);
  EXPECT_EQ(CheckedChests(4), 4);
}

TEST(TombpathRules, OnlyTheRightHandCornersAreTheButtons) {
  struct Case {
    float x, y;
    bool corner;
  };
  // 960 x 540: x above 864 with y below 135 or above 486.
  const Case cases[] = {{900, 100, true}, {900, 500, true}, {900, 300, false}, {860, 100, false},
                        {864.5f, 134, true}, {100, 500, false}, {960, 540, true}, {900, 135, false}};
  for (const Case& c : cases) EXPECT_EQ(IsInButtonCorner(c.x, c.y, 960, 540), c.corner) << c.x << ", " << c.y;
}

TEST(TombpathRules, AStepGoesFourUnitsASecondSlowingWithinTheLastUnitAndStopsAtTheCell) {
  const float dt = 0.02f;
  // Far away: 4 units a second toward the destination (the offset points from it to her).
  WalkStep far = Walk(3, -4, 5, true, dt);
  EXPECT_NEAR(far.moveX, -3.0f / 5 * 4 * dt, 1e-6f);
  EXPECT_NEAR(far.moveZ, 4.0f / 5 * 4 * dt, 1e-6f);
  EXPECT_FLOAT_EQ(far.speed, 7.0f);
  // Within the last unit: slower in proportion.
  WalkStep near = Walk(0.5f, 0, 0.5f, true, dt);
  EXPECT_NEAR(near.moveX, -0.5f * 4 * dt, 1e-6f);
  EXPECT_FALSE(near.arrived);
  // Within 0.05: arrived, no step at all.
  WalkStep there = Walk(0.04f, 0, 0.04f, true, dt);
  EXPECT_TRUE(there.arrived);
  EXPECT_EQ(there.moveX, 0.0f);
  EXPECT_EQ(there.moveZ, 0.0f);
  EXPECT_EQ(there.speed, 0.0f);
  // Outside play or during a cinematic: no step, no speed, but the arrival still snaps.
  WalkStep held = Walk(3, 3, 4.3f, false, dt);
  EXPECT_EQ(held.moveX, 0.0f);
  EXPECT_EQ(held.speed, 0.0f);
  EXPECT_FALSE(held.arrived);
}

}  // namespace
}  // namespace tf::tptest
