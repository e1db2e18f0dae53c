/*
 * Checks the arithmetic of a round with no scene or world loaded. Level targets, scores, repair
 * prices and gold are plain functions of their arguments, so those tests mostly walk tables of
 * inputs and expected results. The bomb stock carries state between calls, so each test builds its
 * own and steps time by hand.
 */
#include "games/paperraid/PR_PlayRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The target is 360 + 87 * (level - 1), so level 100 needs 360 + 8613 = 8973.
TEST(PaperraidPlayRulesTest, TargetGrowsBy87PerLevel) {
  const struct {
    int level;
    float target;
  } table[] = {{1, 360}, {2, 447}, {3, 534}, {100, 8973}};
  for (const auto& row : table) EXPECT_FLOAT_EQ(PR_PlayRules::RequiredLevelScore(row.level), row.target) << row.level;
}

// With a target of 360 the effect starts at 110 inclusive, and 235 gives (235 - 110) / 250 = 0.5.
// Past the target the amount stays at 1.
TEST(PaperraidPlayRulesTest, LevelEndEffectRampsOverTheLast250Points) {
  const float target = PR_PlayRules::RequiredLevelScore(1);
  const struct {
    float score;
    bool shown;
    float amount;
  } table[] = {{0, false, 0}, {109.9f, false, 0}, {110, true, 0}, {235, true, 0.5f}, {360, true, 1}, {400, true, 1}};
  for (const auto& row : table) {
    EXPECT_EQ(PR_PlayRules::IsLevelEndEffectShown(row.score, target), row.shown) << row.score;
    // The amount is compared only where the effect shows, so the zeros in the hidden rows are
    // placeholders.
    if (row.shown) {
      EXPECT_FLOAT_EQ(PR_PlayRules::LevelEndEffectAmount(row.score, target), row.amount) << row.score;
    }
  }
}

TEST(PaperraidPlayRulesTest, StreamScoreAddsFiftyPerLevelRoundedHalfToEven) {
  EXPECT_EQ(PR_PlayRules::StreamScore(0, 1), 50);
  // 12.5 + 50 = 62.5 is a tie and goes down to the even 62, while 13.5 + 100 = 113.5 goes up to
  // 114.
  EXPECT_EQ(PR_PlayRules::StreamScore(12.5f, 1), 62);
  EXPECT_EQ(PR_PlayRules::StreamScore(13.5f, 2), 114);
  EXPECT_EQ(PR_PlayRules::StreamScore(200.4f, 10), 700);
}

TEST(PaperraidPlayRulesTest, CompletionIsCappedAtOne) {
  EXPECT_FLOAT_EQ(PR_PlayRules::Completion(180, 360), 0.5f);
  EXPECT_FLOAT_EQ(PR_PlayRules::Completion(500, 360), 1.0f);
  // A target of zero must give 0, not a division by zero.
  EXPECT_FLOAT_EQ(PR_PlayRules::Completion(10, 0), 0.0f);
}

// Frames of play: each frame recharges first, then takes the frame's taps.
int DropsOver(PR_BombStock& stock, const std::vector<int>& tapsPerFrame) {
  int dropped = 0;
  for (int taps : tapsPerFrame) {
    stock.Recharge(kFrame);
    for (int i = 0; i < taps; ++i) dropped += stock.TryDrop() ? 1 : 0;
  }
  return dropped;
}

TEST(PaperraidPlayRulesTest, FiveQuickTapsDropFourAndTheNextIsReady1Point6SecondsLater) {
  PR_BombStock stock;
  EXPECT_EQ(DropsOver(stock, {1, 1, 1, 1, 1}), 4);
  // The four frames of tapping recharged a little; the fifth bomb is whole 1.6 s after the
  // fourth drop, not before.
  std::vector<int> wait(static_cast<size_t>(1.6f / kFrame) - 5, 0);
  EXPECT_EQ(DropsOver(stock, wait), 0);
  EXPECT_LT(stock.availableBombs, 1.0f);
  // The empty frame brings the stock to about one bomb and the tap's own frame adds a little more,
  // so float rounding can't decide the result. The drop then leaves only a fraction, too little
  // for another.
  EXPECT_EQ(DropsOver(stock, {0, 1}), 1);
  EXPECT_FALSE(stock.TryDrop());
}

TEST(PaperraidPlayRulesTest, StockRechargesToFourAndNoFurther) {
  PR_BombStock stock;
  stock.availableBombs = 3.9f;
  stock.Recharge(10.0f);
  EXPECT_FLOAT_EQ(stock.availableBombs, 4.0f);
  stock.Recharge(1.0f);
  EXPECT_FLOAT_EQ(stock.availableBombs, 4.0f);
}

// The fill follows the stock up to one bomb, while a slot needs a whole one: 2.7 shows a full
// charge and two slots.
TEST(PaperraidPlayRulesTest, ChargeFillAndSlotsFollowTheStock) {
  const struct {
    float stock;
    float fill;
    int slotsShown;
  } table[] = {{0, 0, 0}, {0.5f, 0.5f, 0}, {1, 1, 1}, {2.7f, 1, 2}, {4, 1, 4}};
  for (const auto& row : table) {
    PR_BombStock stock;
    stock.availableBombs = row.stock;
    EXPECT_FLOAT_EQ(stock.ChargeFill(), row.fill) << row.stock;
    int shown = 0;
    for (int i = 0; i < 4; ++i) shown += stock.IsSlotShown(i) ? 1 : 0;
    EXPECT_EQ(shown, row.slotsShown) << row.stock;
  }
}

TEST(PaperraidPlayRulesTest, RepairsDoubleFromOneGoldUntilTheButtonHidesAt128) {
  int cost = PR_PlayRules::kFirstRepairCost;
  std::vector<int> paid;
  // The gold is never spent here, so the loop can end only through the price limit.
  const int gold = 1000;
  while (PR_PlayRules::IsRepairOffered(false, gold, cost)) {
    paid.push_back(cost);
    cost = PR_PlayRules::NextRepairCost(cost);
  }
  EXPECT_EQ(paid, (std::vector<int>{1, 2, 4, 8, 16, 32, 64}));
  EXPECT_EQ(cost, 128);
  EXPECT_EQ(PR_PlayRules::RepairPriceInCoins(64), 6400);
}

TEST(PaperraidPlayRulesTest, RepairIsTakenOnlyInPlayForADownedPlaneTheGoldCovers) {
  const struct {
    const char* what;
    bool inGame, alive;
    int gold, cost;
    bool offered, taken;
  } table[] = {
      {"down, covered", true, false, 5, 4, true, true},
      {"3 gold for a price of 4", true, false, 3, 4, false, false},
      {"flying again after a repair", true, true, 5, 2, false, false},
      {"price at the limit", true, false, 500, 128, false, false},
      {"on the end screen", false, false, 5, 1, true, false},
  };
  for (const auto& row : table) {
    EXPECT_EQ(PR_PlayRules::IsRepairOffered(row.alive, row.gold, row.cost), row.offered) << row.what;
    // The end screen row separates the two checks: the offer ignores whether a round is running,
    // but taking the repair requires it.
    EXPECT_EQ(PR_PlayRules::CanRepair(row.inGame, row.alive, row.gold, row.cost), row.taken) << row.what;
  }
}

TEST(PaperraidPlayRulesTest, GoldIsWholeHundredsOfThePurse) {
  EXPECT_EQ(PR_PlayRules::GoldOf(399), 3);
  EXPECT_EQ(PR_PlayRules::GoldOf(400), 4);
  // A negative purse counts as no gold.
  EXPECT_EQ(PR_PlayRules::GoldOf(-50), 0);
}

}  // namespace
}  // namespace tf
