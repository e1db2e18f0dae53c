// Henrun's level shape and shop arithmetic on their own: the target per level, the trap
// chance, the weighted choice, the builder's rules over many seeded levels, the coins of a run
// and the shop's display and checks.
#include "games/henrun/HR_LevelRules.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tf {
namespace {

TEST(HR_LevelRules, TargetDistanceRoundsHalvesToEven) {
  const std::pair<int, int> cases[] = {{1, 10}, {2, 10}, {4, 12}, {6, 12}, {8, 14}, {99, 59}, {100, 60}};
  for (auto [level, target] : cases) EXPECT_EQ(HR_LevelRules::RequiredLevelScore(level), target) << "level " << level;
}

// The chance takes the level as a share of 99, so level 99 passes 1.0. At level 1 a second plain
// tile lifts the chance from about 0.014 to 0.508, so n matters far more there than at level 99,
// where it goes from 2/3 to 7/8.
TEST(HR_LevelRules, TrapChanceGrowsWithTheRunAndTheLevel) {
  struct Case {
    int level, n;
    double chance;
  };
  const Case cases[] = {{1, 1, 0.01386}, {1, 2, 0.50823}, {99, 1, 2.0 / 3.0}, {99, 2, 0.875}};
  for (const Case& c : cases)
    EXPECT_NEAR(HR_LevelRules::TrapChance(c.n, c.level / 99.0, false), c.chance, 5e-5) << "level " << c.level << " n " << c.n;
  // Right after a trap, and before the first plain tile (whose divisor would be 0): no trap.
  EXPECT_EQ(HR_LevelRules::TrapChance(3, 1.0, true), 0.0);
  EXPECT_EQ(HR_LevelRules::TrapChance(0, 1.0, false), 0.0);
  // The zero count must give no trap at a low level share as well as at the full one.
  EXPECT_EQ(HR_LevelRules::TrapChance(0, 0.01, false), 0.0);
}

TEST(HR_LevelRules, WeightedChoiceTakesTheFirstReachedBoundary) {
  const std::vector<float> shares = {0.25f, 0.5f, 0.25f};
  // The running sums are 0.25, 0.75 and 1.0, and a draw equal to a sum still belongs to that
  // entry: 0.25 picks 0 and 0.2501 picks 1. These shares are exact in binary, so the equality rows
  // are reliable. A draw past the total, such as 1.5, falls back to index 0.
  const std::pair<float, int> cases[] = {{0.0f, 0}, {0.25f, 0}, {0.2501f, 1}, {0.75f, 1}, {0.7501f, 2}, {1.0f, 2}, {1.5f, 0}};
  for (auto [u, index] : cases) EXPECT_EQ(HR_LevelRules::PickWeighted(shares, u), index) << "u " << u;
  // An empty list also yields 0, so the result alone does not prove that the list has such an
  // entry.
  EXPECT_EQ(HR_LevelRules::PickWeighted({}, 0.5f), 0);
}

TEST(HR_LevelRules, RunCoinsUseTheNewLevelAndCutTheFraction) {
  // A run ending at 10.4 with level 2 after it and the reward factor 2: trunc(21.22) = 21.
  EXPECT_EQ(HR_LevelRules::RunCoins(10.4f, 2 / 99.0f, [](float c) { return c * 2; }), 21);
  // With a level share of 0 and an unchanged reward, only the cut is left: 0.9 pays nothing and
  // 5.99 pays 5, where rounding would pay 1 and 6.
  EXPECT_EQ(HR_LevelRules::RunCoins(0.9f, 0, [](float c) { return c; }), 0);
  EXPECT_EQ(HR_LevelRules::RunCoins(5.99f, 0, [](float c) { return c; }), 5);
}

// Running contributes 2, and the belt is added with its sign. A backward belt therefore slows a
// running chicken to 2 - 1.25 = 0.75 but never turns it round, while a standing one is carried
// back at 1.25.
TEST(HR_LevelRules, SpeedAddsTheBeltToTheRun) {
  EXPECT_FLOAT_EQ(HR_LevelRules::Speed(false, HR_LevelRules::kForwardBoost), 2.5f);
  EXPECT_FLOAT_EQ(HR_LevelRules::Speed(false, HR_LevelRules::kBackwardDrag), -1.25f);
  EXPECT_FLOAT_EQ(HR_LevelRules::Speed(false, 0), 0.0f);
  EXPECT_FLOAT_EQ(HR_LevelRules::Speed(true, HR_LevelRules::kForwardBoost), 4.5f);
  EXPECT_FLOAT_EQ(HR_LevelRules::Speed(true, HR_LevelRules::kBackwardDrag), 0.75f);
}

using Kind = HR_LevelBuilder::Kind;

// One whole level as the view lays it: tiles until the finish, then the call that stops.
std::vector<HR_LevelBuilder::Tile> BuildLevel(HR_LevelBuilder& b, int level, const HR_Uniform& u) {
  // Both lists add up to 1, so a draw between 0 and 1 always lands inside one of the shares.
  const std::vector<float> plain = {0.4f, 0.3f, 0.15f, 0.15f}, traps = {0.35f, 0.35f, 0.3f};
  std::vector<HR_LevelBuilder::Tile> laid;
  for (;;) {
    // The builder learns that the finish is down only through this flag, taken from the last tile
    // laid. The loop has no other exit than the Stop it then answers with, and the builder keeps
    // state between calls, so each level needs a fresh one.
    const bool lastIsFinish = !laid.empty() && laid.back().kind == Kind::Finish;
    const HR_LevelBuilder::Tile t = b.Next(HR_LevelRules::RequiredLevelScore(level), level / 99.0, lastIsFinish, plain, traps, u);
    if (t.kind == Kind::Stop) break;
    laid.push_back(t);
  }
  return laid;
}

TEST(HR_LevelBuilder, LevelOneLaysPlayThenTwoPlainTilesThenTheFinish) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(0, 1);
  HR_LevelBuilder b;
  const auto laid = BuildLevel(b, 1, [&] { return d(rng); });
  // The target for level 1 is 10, and tiles run from z 3 to one past the target, z 11, which makes
  // nine. The size is asserted first because the checks below index up to 8.
  ASSERT_EQ(laid.size(), 9u);
  for (size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(laid[i].position, 3 + static_cast<int>(i));
  for (size_t i = 0; i < 6; ++i) EXPECT_NE(laid[i].kind, Kind::Finish) << "z " << laid[i].position;
  // Indices 6 and 7 are z 9 and z 10, the two positions before the finish. They are fixed to the
  // first plain kind whatever was drawn, so the finish is never approached over a trap or a belt.
  for (size_t i : {6u, 7u}) {
    EXPECT_EQ(laid[i].kind, Kind::Plain) << "z " << laid[i].position;
    EXPECT_EQ(laid[i].index, 0) << "z " << laid[i].position;
  }
  EXPECT_EQ(laid[8].kind, Kind::Finish);
  EXPECT_EQ(laid[8].position, 11);
}

TEST(HR_LevelBuilder, SeededLevelsKeepTheirShape) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> d(0, 1);
  // One generator feeds all the runs, so each level sees different draws, yet the fixed seed makes
  // a failure repeatable.
  const HR_Uniform u = [&] { return d(rng); };
  for (int level : {1, 50, 100}) {
    int traps = 0;
    for (int run = 0; run < 10000; ++run) {
      HR_LevelBuilder b;
      const auto laid = BuildLevel(b, level, u);
      const int r = HR_LevelRules::RequiredLevelScore(level);
      // Positions 3 to R + 1 make R - 1 tiles: at level 100 the target is 60, so 59 tiles end at z
      // 61.
      ASSERT_EQ(static_cast<int>(laid.size()), r - 1) << "level " << level;
      ASSERT_NE(laid.front().kind, Kind::Trap) << "level " << level << ": z 3 is a trap";
      int finishes = 0;
      for (size_t i = 0; i < laid.size(); ++i) {
        const auto& t = laid[i];
        if (t.kind == Kind::Finish) ++finishes;
        if (t.kind == Kind::Trap) ++traps;
        if (i == 0) continue;
        const auto& prev = laid[i - 1];
        ASSERT_FALSE(prev.kind == Kind::Trap && t.kind == Kind::Trap) << "level " << level << ": traps touch at z " << t.position;
        // A plain tile after a plain tile of another kind only happens at the fixed R - 1 and R.
        if (prev.kind == Kind::Plain && t.kind == Kind::Plain && t.position <= r - 2) {
          ASSERT_EQ(t.index, prev.index) << "level " << level << ": a run changed kind at z " << t.position;
        }
      }
      ASSERT_EQ(finishes, 1) << "level " << level;
      ASSERT_EQ(laid.back().kind, Kind::Finish);
      // A later call lays nothing more.
      ASSERT_EQ(b.Next(r, level / 99.0, true, {1.0f}, {1.0f}, u).kind, Kind::Stop);
    }
    // Counted over all runs of a level, this keeps the rules about traps from passing merely
    // because none was ever laid.
    EXPECT_GT(traps, 0) << "level " << level << " never laid a trap";
  }
}

// After a trap the next plain tile draws its kind afresh, and starts its run at 1.
TEST(HR_LevelBuilder, TheTileAfterATrapStartsAFreshRun) {
  HR_LevelBuilder b;
  b.lastTilePosition = 5;
  // A negative type stands for a trap and a positive one for a plain kind as index + 1, which is
  // why picking index 1 below leaves 2 here. The old length of 4 must not carry over.
  b.lastTileType = -2;
  b.tileSequenceLength = 4;
  std::vector<float> draws = {0.0f, 0.9f};  // no trap chance is taken; then the kind draw
  size_t next = 0;
  // The draws repeat in a cycle, so an extra call cannot run past the end. The kind must come from
  // 0.9, which passes the first share of 0.5 and picks index 1; taking 0.0 for it would pick 0.
  const HR_Uniform u = [&] { return draws[next++ % draws.size()]; };
  // Position 6 is far below the target of 40, so the fixed tiles before the finish do not
  // interfere.
  const auto t = b.Next(40, 1.0, false, {0.5f, 0.5f}, {1.0f}, u);
  EXPECT_EQ(t.kind, Kind::Plain);
  EXPECT_EQ(t.index, 1);
  EXPECT_EQ(b.lastTileType, 2);
  EXPECT_EQ(b.tileSequenceLength, 1);
}

TEST(HR_ShopRules, WhatTheShopShows) {
  using Skin = HR_ShopRules::Skin;
  struct Case {
    const char* what;
    Skin skin;
    bool unlocked, selected;
    int earned;
    bool requirement, claim, buy, select, check;
  };
  // A skin is its price and its league, with -1 for no league. Reaching the league offers the
  // claim beside the purchase, and once a skin is unlocked neither the league nor the price
  // matters: only select or the check mark shows.
  const Case cases[] = {
      {"league skin below its league", {10, 2}, false, false, 1, true, false, false, false, false},
      {"league skin at its league", {10, 2}, false, false, 2, false, true, true, false, false},
      {"bought skin, locked", {10, -1}, false, false, -1, false, false, true, false, false},
      {"unlocked, not worn", {10, -1}, true, false, -1, false, false, false, true, false},
      {"worn", {0, -1}, true, true, -1, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    const auto d = HR_ShopRules::Shown(c.skin, c.unlocked, c.selected, c.earned);
    EXPECT_EQ(d.requirement, c.requirement) << c.what;
    EXPECT_EQ(d.claim, c.claim) << c.what;
    EXPECT_EQ(d.buy, c.buy) << c.what;
    EXPECT_EQ(d.select, c.select) << c.what;
    EXPECT_EQ(d.check, c.check) << c.what;
  }
}

TEST(HR_ShopRules, StoredSelectionAndBadge) {
  const auto unlocked = [](int i) { return i == 0 || i == 2; };
  // With four skins, -1 and 99 are out of range and 1 is in range but locked, so all three load as
  // skin 0, which is unlocked here.
  const std::pair<int, int> cases[] = {{-1, 0}, {99, 0}, {1, 0}, {2, 2}, {0, 0}};
  for (auto [stored, loaded] : cases) EXPECT_EQ(HR_ShopRules::CheckedSelection(stored, 4, unlocked), loaded) << stored;
  // Skins 0 and 2 are unlocked, skin 1 belongs to a league and skin 4 costs 12, more than the 10
  // gold held. At 9 gold skin 3 drops out too.
  const std::vector<HR_ShopRules::Skin> skins = {{0, -1}, {10, 0}, {10, -1}, {10, -1}, {12, -1}};
  EXPECT_EQ(HR_ShopRules::Notifications(skins, 10, unlocked), 1);  // skin 3 only
  EXPECT_EQ(HR_ShopRules::Notifications(skins, 9, unlocked), 0);
  EXPECT_EQ(HR_ShopRules::Wrap(4, 4), 0);
  EXPECT_EQ(HR_ShopRules::Wrap(-1, 4), 3);
}

}  // namespace
}  // namespace tf
