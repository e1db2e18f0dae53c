/*
 * Checks the shop's pure rules by calling static functions of PR_ToyShopRules with plain numbers,
 * so no scene or store is set up. The slider tests share one scale, 25 units per toy: a drag moves
 * the position, the clamp bounds it, ItemAt turns it into a toy and Snap pulls it to that toy's
 * place. The gold tests then follow a selected toy from the clip shown to the outcome of releasing
 * the buy button.
 */
#include "games/paperraid/PR_ToyShopRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

using R = PR_ToyShopRules;

// The toy is the position divided by 25, rounded and held inside the list. 62.5 gives 2.5 and
// rounds to 2, while 87.5 gives 3.5 and rounds to 4. 410 gives 16.4 but is held at 15, the last of
// 16. An empty list gives 0, so callers must check the count before indexing.
TEST(PaperraidToyShopRulesTest, ToyUnderTheSliderRoundsHalvesToEvenAndStaysInTheList) {
  const struct {
    float x;
    int count;
    int toy;
  } table[] = {{62.4f, 16, 2}, {62.5f, 16, 2}, {87.5f, 16, 4}, {380, 16, 15}, {410, 16, 15},
               {-5, 16, 0},    {12.5f, 16, 0}, {37.5f, 16, 2}, {380, 10, 9},  {100, 0, 0}};
  for (const auto& row : table) EXPECT_EQ(R::ItemAt(row.x, row.count), row.toy) << row.x << " of " << row.count;
  EXPECT_FLOAT_EQ(R::ItemPosition(15), 375.0f);
}

TEST(PaperraidToyShopRulesTest, SliderNeverLeavesMinus5To410) {
  for (float x : {-1000.0f, -5.1f, 410.1f, 5000.0f}) {
    const float c = R::ClampSlider(x);
    EXPECT_GE(c, -5.0f);
    EXPECT_LE(c, 410.0f);
  }
  EXPECT_FLOAT_EQ(R::ClampSlider(200), 200);
  // A drag far past either end keeps the slider at the end.
  EXPECT_FLOAT_EQ(R::ClampSlider(R::FollowDrag(375, 0, 300)), 410);
  // FollowDrag itself has no bounds: 0 + (0 - 300) is -300, and only the clamp brings it back to
  // -5.
  EXPECT_FLOAT_EQ(R::ClampSlider(R::FollowDrag(0, 300, 0)), -5);
}

TEST(PaperraidToyShopRulesTest, DragStartsOnlyBeyondFiveUnits) {
  EXPECT_FALSE(R::IsDrag(100, 105));
  EXPECT_FALSE(R::IsDrag(100, 95));
  EXPECT_TRUE(R::IsDrag(100, 105.1f));
  EXPECT_TRUE(R::IsDrag(100, 94.9f));
  // One to one: the slider moves as far as the pointer.
  EXPECT_FLOAT_EQ(R::FollowDrag(50, 100, 130), 80);
}

TEST(PaperraidToyShopRulesTest, SnapMovesTowardsTheSelectedToy) {
  const float dt = 1.0f / 60.0f;
  float x = 80;
  x = R::Snap(x, 2, dt);
  // The step is 10 * dt of the remaining distance: from 80 towards 50 a sixth of -30 is -5, giving
  // 75.
  EXPECT_NEAR(x, 80 - 30 * (10 * dt), 1e-4);
  for (int i = 0; i < 300; ++i) x = R::Snap(x, 2, dt);
  EXPECT_NEAR(x, 50, 1e-3);
  EXPECT_FLOAT_EQ(R::Snap(10, 3, 1.0f), 75);  // a factor above 1 is held at 1
}

TEST(PaperraidToyShopRulesTest, BuyButtonOffsetShowsTheGoldRatio) {
  const struct {
    int gold, price;
    float offset;
  } table[] = {{0, 12, -0.5f}, {6, 12, -0.25f}, {12, 12, 0}, {30, 12, 0}, {3, 4, -0.125f}};
  // The offset is half the missing share of the price, negated: 3 of 4 gold lacks a quarter, so
  // -0.125. Surplus gold stays at 0.
  for (const auto& row : table)
    EXPECT_FLOAT_EQ(R::BuyButtonTargetOffset(row.gold, row.price), row.offset) << row.gold << "/" << row.price;
}

TEST(PaperraidToyShopRulesTest, SelectionClipAndBuyReleaseFollowTheGold) {
  const struct {
    const char* what;
    bool unlocked;
    std::int64_t purse;
    const char* clip;
    R::BuyOutcome release;
  } table[] = {
      {"11 gold for 12", false, 1199, "itemNotBought", R::BuyOutcome::NotEnough},
      {"12 gold for 12", false, 1200, "itemEnoughCoins", R::BuyOutcome::Buy},
      {"bought already", true, 5000, "itemBought", R::BuyOutcome::None},
      {"bought, no gold", true, 0, "itemBought", R::BuyOutcome::None},
  };
  for (const auto& row : table) {
    const R::SelectionClip clip = R::ClipFor(row.unlocked, row.purse, 12);
    EXPECT_STREQ(R::ClipName(clip), row.clip) << row.what;
    // The purse counts hundredths of a gold piece and the division drops the rest, so 1199 is 11
    // gold and cannot pay 12.
    const int gold = static_cast<int>(row.purse / 100);
    EXPECT_EQ(R::OnBuyRelease(clip == R::SelectionClip::EnoughCoins, row.unlocked, gold, 12), row.release) << row.what;
  }
  // Enough gold but the button's clip not (yet) showing it: no purchase.
  EXPECT_EQ(R::OnBuyRelease(false, false, 12, 12), R::BuyOutcome::None);
}

TEST(PaperraidToyShopRulesTest, BadgeCountsLockedToysTheGoldCovers) {
  EXPECT_EQ(R::NotificationCount({{3, false}, {30, false}}, 10), 1);
  EXPECT_EQ(R::NotificationCount({{3, true}, {30, false}}, 10), 0);
  // A price equal to the gold counts, and each toy is compared with the whole purse: 10 and 1 both
  // count although together they cost 11.
  EXPECT_EQ(R::NotificationCount({{10, false}, {1, false}, {11, false}}, 10), 2);
}

TEST(PaperraidToyShopRulesTest, DestructionBannerBoardByDigits) {
  EXPECT_EQ(R::BoardFor(0), R::DestructionBoard::None);
  EXPECT_EQ(R::BoardFor(9), R::DestructionBoard::SingleDigit);
  EXPECT_EQ(R::BoardFor(10), R::DestructionBoard::DoubleDigit);
}

TEST(PaperraidToyShopRulesTest, HighlightIsBlueAtTheCentreAndWhiteFrom20Away) {
  EXPECT_FLOAT_EQ(R::HighlightWhiteShare(0, 0), 0);
  EXPECT_FLOAT_EQ(R::HighlightWhiteShare(-10, 0), 0.5f);
  EXPECT_FLOAT_EQ(R::HighlightWhiteShare(45, 0), 1);
}

TEST(PaperraidToyShopRulesTest, BadToysAreLeftOutWithOneLineEachAndTheRestOrderedBySlot) {
  const std::vector<std::string> known = {"Mushroom", "Pumpkin", "Chest", "Vault"};
  const std::vector<R::ToyEntry> entries = {
      {"Vault", 5, 3}, {"Teapot", 2, 1}, {"Pumpkin", 0, 2}, {"Chest", 4, 16},
      {"Mushroom", 1, 0}, {"Chest", 4, 3}, {"Chest", 4, -1}, {"Pumpkin", 2, 1},
  };
  // Rejected in turn are an unknown name, a zero second field, slot 16, slot 3 already held by
  // Vault, and slot -1. The kept values are indices into entries, sorted by slot.
  const R::CheckedToys checked = R::CheckToys(entries, known);
  EXPECT_EQ(checked.kept, (std::vector<int>{4, 7, 0}));  // Mushroom slot 0, Pumpkin 1, Vault 3
  ASSERT_EQ(checked.problems.size(), 5u);
  const char* named[] = {"Teapot", "Pumpkin", "Chest", "Chest", "Chest"};
  for (size_t i = 0; i < 5; ++i) EXPECT_NE(checked.problems[i].find(named[i]), std::string::npos) << checked.problems[i];
}

}  // namespace
}  // namespace tf
