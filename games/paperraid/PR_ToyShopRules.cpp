/*
 * Stateless rules that turn a slider position into a toy, a selected toy into a background clip
 * and a release on the buy button into an outcome. Prices are in gold, while ClipFor takes the
 * purse in coins, 100 to the gold. CheckToys filters the toy list and reports each toy it drops.
 */
#include "games/paperraid/PR_ToyShopRules.h"

#include <algorithm>
#include <cmath>

namespace tf {

int PR_ToyShopRules::ItemAt(float sliderX, int count) {
  if (count <= 0) return 0;
  const float index = std::nearbyint(sliderX / kItemSpacing);
  if (!(index > 0.0f)) return 0;  // also a position that is not a number
  // Limited while still a float, so a huge position cannot overflow the int. Slider 410 gives
  // 16.4, rounded to 16, which becomes 15 with 16 toys.
  return static_cast<int>(std::min(index, static_cast<float>(count - 1)));
}

float PR_ToyShopRules::ClampSlider(float x) {
  // std::clamp would hand a NaN back, since its comparisons are false for it.
  if (std::isnan(x)) return kMinSliderPosition;
  return std::clamp(x, kMinSliderPosition, kMaxSliderPosition);
}

bool PR_ToyShopRules::IsDrag(float dragStart, float hitX) { return std::abs(dragStart - hitX) > kDragThreshold; }

// Covers the share 10 dt of the remaining way: from 30 towards toy 2 at 50, a frame of 0.02 s
// moves to 34. From 0.1 s up the whole way is covered.
float PR_ToyShopRules::Snap(float sliderX, int selected, float deltaTime) {
  return Lerp(sliderX, ItemPosition(selected), kSnapFactor * deltaTime);
}

// 0 means the gold covers the price; 5 gold against a price of 10 gives (0.5 - 1) x 0.5 = -0.25.
float PR_ToyShopRules::BuyButtonTargetOffset(int gold, int price) {
  if (price <= 0) return 0.0f;
  const float ratio = static_cast<float>(gold) / static_cast<float>(price);
  return std::clamp((ratio - 1.0f) * 0.5f, -0.5f, 0.0f);
}

float PR_ToyShopRules::Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

float PR_ToyShopRules::HighlightWhiteShare(float highlightX, float centreX) {
  return std::min(1.0f, std::abs(highlightX - centreX) / kHighlightSpan);
}

PR_ToyShopRules::SelectionClip PR_ToyShopRules::ClipFor(bool isUnlocked, std::int64_t purseCoins, int price) {
  if (isUnlocked) return SelectionClip::Bought;
  // Widened before multiplying, so a large price cannot overflow int. At price 10, 999 coins are
  // too few and 1000 are enough.
  if (purseCoins < static_cast<std::int64_t>(price) * 100) return SelectionClip::NotBought;
  return SelectionClip::EnoughCoins;
}

const char* PR_ToyShopRules::ClipName(SelectionClip clip) {
  switch (clip) {
    case SelectionClip::Bought: return "itemBought";
    case SelectionClip::NotBought: return "itemNotBought";
    case SelectionClip::EnoughCoins: return "itemEnoughCoins";
  }
  return "itemNotBought";
}

PR_ToyShopRules::BuyOutcome PR_ToyShopRules::OnBuyRelease(bool isEnoughCoinsClipPlaying, bool isUnlocked, int gold,
                                                          int price) {
  if (isUnlocked) return BuyOutcome::None;
  if (gold < price) return BuyOutcome::NotEnough;
  // Enough gold alone does not buy: unless the enough-coins clip is playing, the release does
  // nothing.
  return isEnoughCoinsClipPlaying ? BuyOutcome::Buy : BuyOutcome::None;
}

PR_ToyShopRules::DestructionBoard PR_ToyShopRules::BoardFor(int destructionBonus) {
  if (destructionBonus <= 0) return DestructionBoard::None;
  return destructionBonus < 10 ? DestructionBoard::SingleDigit : DestructionBoard::DoubleDigit;
}

int PR_ToyShopRules::NotificationCount(const std::vector<ToyOffer>& toys, int gold) {
  return static_cast<int>(
      std::count_if(toys.begin(), toys.end(), [gold](const ToyOffer& t) { return !t.isUnlocked && t.price <= gold; }));
}

// Each dropped toy is reported for its first failing check. The range check has to precede the
// slotTaken lookup, which a slot of -1 would index out of bounds. Only a kept toy claims its slot,
// so the earlier valid entry wins: slots 3, 0, 3 keep indices 1, 0 and drop the third.
PR_ToyShopRules::CheckedToys PR_ToyShopRules::CheckToys(const std::vector<ToyEntry>& entries,
                                                        const std::vector<std::string>& knownNames) {
  CheckedToys out;
  std::vector<bool> slotTaken(kMaxSlots, false);
  for (size_t i = 0; i < entries.size(); ++i) {
    const ToyEntry& e = entries[i];
    const std::string who = "toy '" + e.name + "'";
    if (std::find(knownNames.begin(), knownNames.end(), e.name) == knownNames.end()) {
      out.problems.push_back(who + " is not a known toy; left out of the shop");
    } else if (e.price < 1) {
      out.problems.push_back(who + " has price " + std::to_string(e.price) + " below 1 gold; left out of the shop");
    } else if (e.slot < 0 || e.slot >= kMaxSlots) {
      out.problems.push_back(who + " has slot " + std::to_string(e.slot) + " outside 0 to 15; left out of the shop");
    } else if (slotTaken[static_cast<size_t>(e.slot)]) {
      out.problems.push_back(who + " has slot " + std::to_string(e.slot) + " already taken; left out of the shop");
    } else {
      slotTaken[static_cast<size_t>(e.slot)] = true;
      out.kept.push_back(static_cast<int>(i));
    }
  }
  std::stable_sort(out.kept.begin(), out.kept.end(),
                   [&entries](int a, int b) { return entries[static_cast<size_t>(a)].slot < entries[static_cast<size_t>(b)].slot; });
  return out;
}

}  // namespace tf
