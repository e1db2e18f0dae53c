/*
 * Turns plain numbers into the decisions of the duel and its shop, holding no state and asking for
 * no call order. Whether a spider is unlocked comes in as a flag or a callback, so storage stays
 * with the caller. The shop functions work with two pairs of ids that must not be mixed up: what
 * each half shows and what each player has selected.
 */
#include "games/webcrawl/WC_DuelRules.h"

#include <cmath>

namespace tf::WC_DuelRules {

namespace {

constexpr Look kLooks[kVariantCount] = {
    {Body::Body2, Legs::Thin, Eyes::Eyes2},  // 0
    {Body::Body1, Legs::Thin, Eyes::Eyes1},  // 1
    {Body::Body2, Legs::Thin, Eyes::Eyes3},  // 2
    {Body::Body1, Legs::Fat, Eyes::Eyes2},   // 3
    {Body::Body2, Legs::Thin, Eyes::Eyes3},  // 4
    {Body::Body1, Legs::Fat, Eyes::Eyes3},   // 5
    {Body::Body1, Legs::Thin, Eyes::Eyes2},  // 6
    {Body::Body1, Legs::Fat, Eyes::Eyes1},   // 7
    {Body::Body1, Legs::Thin, Eyes::Eyes3},  // 8
    {Body::Body2, Legs::Thin, Eyes::Eyes1},  // 9
};

}  // namespace

Look LookOf(int id) { return id >= 0 && id < kVariantCount ? kLooks[id] : kLooks[0]; }

// The factor is applied in double before rounding: 5 gold at 0.5 gives 2.5 and pays 2, 7 gold
// gives 3.5 and pays 4.
std::int32_t RoundPayment(std::int32_t totalGold, float rewardFactor) {
  // std::nearbyint rounds halves to even under the default rounding mode.
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(totalGold) * rewardFactor));
}

HalfButtons ShopHalf(int shown, int otherShown, int ownSelection, int otherSelection, bool shownUnlocked) {
  HalfButtons h;
  const bool sameAsOtherHalf = shown == otherShown;
  h.buy = !shownUnlocked && !sameAsOtherHalf;
  h.select = shownUnlocked && !sameAsOtherHalf && shown != ownSelection && shown != otherSelection;
  h.lockIcon = !shownUnlocked;
  h.selectLabel = ownSelection != shown;
  h.checkLabel = ownSelection == shown;
  return h;
}

int PageSpider(int current, int step, int count) {
  if (count <= 0) return 0;
  int next = (current + step) % count;
  // The remainder keeps the sign of the dividend, so from 0 a step of -1 with 10 records gives -1,
  // and adding 10 lands on 9.
  return next < 0 ? next + count : next;
}

BuySelect BuyOrSelect(int shown, int otherSelection, bool shownUnlocked, int gold, int price) {
  if (shown == otherSelection) return BuySelect::Nothing;
  if (shownUnlocked) return BuySelect::Select;
  // A purse equal to the price is enough.
  return gold < price ? BuySelect::NotEnoughGold : BuySelect::Buy;
}

int CheckedSelection(int stored, int recordCount, int fallback, const std::function<bool(int)>& isUnlocked) {
  // The range is tested first, so the callback is asked about valid ids alone.
  if (stored < 0 || stored >= recordCount || !isUnlocked(stored)) return fallback;
  return stored;
}

int AffordableLockedSpiders(const std::vector<int>& prices, int gold, const std::function<bool(int)>& isUnlocked) {
  int count = 0;
  for (int id = 0; id < static_cast<int>(prices.size()); ++id)
    if (!isUnlocked(id) && prices[static_cast<size_t>(id)] <= gold) ++count;
  return count;
}

}  // namespace tf::WC_DuelRules
