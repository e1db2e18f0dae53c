// The arithmetic of the Paperraid toy shop, free of scene objects so the shop view, the tests and
// the benchmark share one copy: the slider's toy under a position, its drag threshold, follow and
// snap, the buy button's gold offset, the clip a selection plays, what a release on the buy
// button does, the badge count, the destruction banner's board and the check of the toy list.
// PaperraidToyShopView calls these; nothing here touches the store or the scene.
// Rules beyond the plain shop:
// - round() is to the nearest integer, halves to the even neighbour (x 62.5 is toy 2).
// - A toy whose name is not one of the known toys, whose price is below 1 gold, or whose slot is
//   outside 0..15 or already taken is left out of the shop; the kept toys keep their slot order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class PR_ToyShopRules {
 public:
  static constexpr float kMinSliderPosition = -5.0f;
  static constexpr float kMaxSliderPosition = 410.0f;
  static constexpr float kItemSpacing = 25.0f;
  static constexpr float kDragThreshold = 5.0f;
  static constexpr float kSnapFactor = 10.0f;          // x frame time
  static constexpr float kBuyOffsetFactor = 6.0f;      // x frame time
  static constexpr float kPriceColourFactor = 8.0f;    // x frame time
  static constexpr float kHighlightSpan = 20.0f;       // units from the centre to full white
  static constexpr int kMaxSlots = 16;

  // The toy under slider position x: round(x / 25) clamped to 0..count-1 (0 for an empty list).
  static int ItemAt(float sliderX, int count);
  // The slider's resting position for a toy: index x 25.
  static float ItemPosition(int index) { return static_cast<float>(index) * kItemSpacing; }
  static float ClampSlider(float x);
  // A held pointer becomes a drag once it has moved more than 5 units from where it went down.
  static bool IsDrag(float dragStart, float hitX);
  // While dragging the slider follows the pointer one to one.
  static float FollowDrag(float startSliderX, float dragStart, float hitX) { return startSliderX - (dragStart - hitX); }
  // Not dragging: lerp towards the selected toy's position with factor 10 x frame time.
  static float Snap(float sliderX, int selected, float deltaTime);

  // The buy button's target texture offset: clamp((gold / price - 1) x 0.5, -0.5, 0).
  static float BuyButtonTargetOffset(int gold, int price);
  // lerp(a, b, t) with t held to 0..1.
  static float Lerp(float a, float b, float t);

  // The highlight's share of white: |highlight x - centre x| / 20, held to 1.
  static float HighlightWhiteShare(float highlightX, float centreX);

  // The clip the shop background plays for a selected toy.
  enum class SelectionClip { Bought, NotBought, EnoughCoins };
  static SelectionClip ClipFor(bool isUnlocked, std::int64_t purseCoins, int price);
  static const char* ClipName(SelectionClip clip);

  // A release of the primary button on the buy button, not dragging.
  enum class BuyOutcome { None, Buy, NotEnough };
  static BuyOutcome OnBuyRelease(bool isEnoughCoinsClipPlaying, bool isUnlocked, int gold, int price);

  // The destruction banner of a toy without a banner of its own.
  enum class DestructionBoard { None, SingleDigit, DoubleDigit };
  static DestructionBoard BoardFor(int destructionBonus);

  struct ToyOffer {
    int price = 0;
    bool isUnlocked = false;
  };
  // Locked toys whose price the gold covers.
  static int NotificationCount(const std::vector<ToyOffer>& toys, int gold);

  // One toy as the scene gives it.
  struct ToyEntry {
    std::string name;
    int price = 0;
    int slot = 0;
  };
  struct CheckedToys {
    std::vector<int> kept;              // indices into the entries, ordered by slot
    std::vector<std::string> problems;  // one line per toy left out, naming it
  };
  static CheckedToys CheckToys(const std::vector<ToyEntry>& entries, const std::vector<std::string>& knownNames);
};

}  // namespace tf
