// The duel's scene-free rules: the round's payment, the shop's buttons, paging, buying and
// selecting, the stored selections checked on load, and the badge.
#include "games/webcrawl/WC_DuelRules.h"

#include <gtest/gtest.h>

#include <set>

namespace tf {
namespace {

namespace R = WC_DuelRules;

TEST(WC_DuelRulesTest, RoundPaymentRoundsHalvesToEven) {
  struct Case {
    int total;
    float factor;
    int paid;
  };
  // The factor 2.5 is exact in binary, so an odd total lands on a true half: 3 gives 7.5 and pays
  // 8, while 1 gives 2.5 and pays 2. Rounding halves up would pay 3, 13 and 103 for totals 1, 5
  // and 41.
  const Case cases[] = {{3, 2.5f, 8}, {1, 2.5f, 2}, {5, 2.5f, 12}, {7, 2.0f, 14}, {0, 2.5f, 0}, {41, 2.5f, 102}};
  for (const Case& c : cases) EXPECT_EQ(R::RoundPayment(c.total, c.factor), c.paid) << c.total << " x " << c.factor;
}

// Both functions take green's score first, then yellow's. With equal scores both return true, so
// one round can count as a win for each player.
TEST(WC_DuelRulesTest, ATieIsAWinForBoth) {
  EXPECT_TRUE(R::GreenWins(4, 4));
  EXPECT_TRUE(R::YellowWins(4, 4));
  EXPECT_TRUE(R::GreenWins(5, 4));
  EXPECT_FALSE(R::YellowWins(5, 4));
}

TEST(WC_DuelRulesTest, ShopButtonsByShownAndSelectedVariants) {
  // shown, other half shows, own selection, other's selection, unlocked -> buy, select, lock, check
  struct Case {
    int shown, otherShown, own, other;
    bool unlocked;
    bool buy, select, lock, check;
    const char* what;
  };
  // Every row keeps 5 as the own selection and 7 as the other player's; only the two shown
  // variants and the lock state change.
  const Case cases[] = {
      {2, 7, 5, 7, false, true, false, true, false, "a locked variant can be bought"},
      {2, 2, 5, 7, false, false, false, true, false, "both halves on one variant: no buy"},
      {3, 7, 5, 7, true, false, true, false, false, "an unlocked variant can be selected"},
      {3, 3, 5, 7, true, false, false, false, false, "both halves on one variant: no select"},
      {5, 7, 5, 7, true, false, false, false, true, "the own selection shows neither, only the check"},
      {7, 2, 5, 7, true, false, false, false, false, "the other player's spider cannot be taken"},
  };
  for (const Case& c : cases) {
    const R::HalfButtons h = R::ShopHalf(c.shown, c.otherShown, c.own, c.other, c.unlocked);
    EXPECT_EQ(h.buy, c.buy) << c.what;
    EXPECT_EQ(h.select, c.select) << c.what;
    EXPECT_EQ(h.lockIcon, c.lock) << c.what;
    EXPECT_EQ(h.checkLabel, c.check) << c.what;
    // The two labels are opposites in every row, even where the select button itself is not
    // offered.
    EXPECT_NE(h.selectLabel, h.checkLabel) << c.what;
  }
}

TEST(WC_DuelRulesTest, PagingWrapsBothWays) {
  EXPECT_EQ(R::PageSpider(9, +1, 10), 0);
  // In C++ -1 % 10 is -1, so a bare remainder would give a negative index here.
  EXPECT_EQ(R::PageSpider(0, -1, 10), 9);
  EXPECT_EQ(R::PageSpider(4, +1, 10), 5);
  EXPECT_EQ(R::PageSpider(4, -1, 10), 3);
  EXPECT_EQ(R::PageSpider(0, -1, 0), 0) << "no records, no paging";
}

TEST(WC_DuelRulesTest, BuyingNeedsThePriceInGoldAndNeverTheOtherPlayersSpider) {
  EXPECT_EQ(R::BuyOrSelect(3, 7, false, 12, 12), R::BuySelect::Buy) << "exactly the price is enough";
  EXPECT_EQ(R::BuyOrSelect(3, 7, false, 11, 12), R::BuySelect::NotEnoughGold);
  // Once unlocked, the price no longer matters: no gold at all still selects.
  EXPECT_EQ(R::BuyOrSelect(3, 7, true, 0, 12), R::BuySelect::Select);
  EXPECT_EQ(R::BuyOrSelect(7, 7, true, 99, 12), R::BuySelect::Nothing);
  EXPECT_EQ(R::BuyOrSelect(7, 7, false, 99, 12), R::BuySelect::Nothing);
}

TEST(WC_DuelRulesTest, StoredSelectionsOutsideTheRecordsOrLockedFallBack) {
  const std::set<int> unlocked{3, 5, 7};
  auto isUnlocked = [&](int id) { return unlocked.count(id) > 0; };
  // 10 is the first index past the ten records, and 2 is in range but locked; both load as the
  // fallback 5.
  const std::pair<int, int> cases[] = {{3, 3}, {5, 5}, {-1, 5}, {10, 5}, {2, 5}, {1 << 30, 5}};
  for (const auto& [stored, loaded] : cases) EXPECT_EQ(R::CheckedSelection(stored, 10, 5, isUnlocked), loaded) << stored;
}

TEST(WC_DuelRulesTest, BadgeCountsLockedSpidersTheGoldCovers) {
  const std::vector<int> prices{1, 4, 6, 8, 10, 0, 12, 0, 15, 20};
  auto defaultsOnly = [](int id) { return id == 5 || id == 7; };
  // The two free spiders, 5 and 7, are already unlocked, so their zero prices add nothing to the
  // count.
  EXPECT_EQ(R::AffordableLockedSpiders(prices, 0, defaultsOnly), 0);
  // Each price is compared with the whole purse, not a running total: 1, 4 and 6 all count for 6
  // gold, though together they cost 11.
  EXPECT_EQ(R::AffordableLockedSpiders(prices, 6, defaultsOnly), 3);
  EXPECT_EQ(R::AffordableLockedSpiders(prices, 6, [](int id) { return id != 2; }), 1);
}

}  // namespace
}  // namespace tf
