// The spider duel's rules that need no scene: the look of each spider variant, the round's
// winners and payment, and the spider shop's buttons, paging, stored selections and badge.
// WebcrawlView and WC_Spider call them; tests and benchmarks use them alone.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tf::WC_DuelRules {

// The variants whose look the body, legs and eyes table covers.
inline constexpr int kVariantCount = 10;
// The spiders a fresh install plays, unlocked whatever is stored.
inline constexpr int kDefaultGreenSpider = 5;
inline constexpr int kDefaultYellowSpider = 7;

enum class Body { Body1, Body2 };
enum class Legs { Thin, Fat };
enum class Eyes { Eyes1, Eyes2, Eyes3 };
struct Look {
  Body body;
  Legs legs;
  Eyes eyes;
};
// The look of spider `id` (0..9; other ids take variant 0's look).
Look LookOf(int id);

// Round winners: a tie counts for both.
inline bool GreenWins(int greenGold, int yellowGold) { return greenGold >= yellowGold; }
inline bool YellowWins(int greenGold, int yellowGold) { return yellowGold >= greenGold; }
// The coins the end screen pays for a round: the round's total gold times the reward factor,
// rounded to the nearest whole coin with halves to the even one.
std::int32_t RoundPayment(std::int32_t totalGold, float rewardFactor);

// --- the spider shop. `shown` is the variant a half shows, `ownSelection` that player's
// selected spider and `otherSelection` the other player's; `otherShown` what the other half shows.
struct HalfButtons {
  bool buy = false;
  bool select = false;
  bool lockIcon = false;
  bool selectLabel = false;  // "select" face of the select button
  bool checkLabel = false;   // the check that marks the own selection
};
HalfButtons ShopHalf(int shown, int otherShown, int ownSelection, int otherSelection, bool shownUnlocked);
// Paging over `count` records: past the last is the first, before the first the last.
int PageSpider(int current, int step, int count);
// What buying or selecting the shown variant does.
enum class BuySelect { Nothing, Select, NotEnoughGold, Buy };
BuySelect BuyOrSelect(int shown, int otherSelection, bool shownUnlocked, int gold, int price);
// A stored selection that names no spider record, or a locked one, falls back to the default.
int CheckedSelection(int stored, int recordCount, int fallback, const std::function<bool(int)>& isUnlocked);
// The badge: locked variants whose price is at most the gold in the purse.
int AffordableLockedSpiders(const std::vector<int>& prices, int gold, const std::function<bool(int)>& isUnlocked);

}  // namespace tf::WC_DuelRules
