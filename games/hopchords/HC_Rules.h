// Hopchords' arithmetic with no scene objects: the height row a name stands for, how hard the
// next platform is for a round's score, the level's required score, which half of the screen a
// touch belongs to, and the character shop's paging, badge and stored-selection checks.
// Rounding is to the nearest integer with halves to the even one (RoundToInt).
#pragma once

#include <functional>
#include <string_view>

namespace tf {

class HC_Rules {
 public:
  static constexpr float kDifficultyScale = 993;   // the score at which the hardest range is reached
  static constexpr float kPlatformIDScale = 4.5f;  // the id range's width at the start of a round
  static constexpr int kMinPlatformID = 1;         // id 0 is the start platform
  static constexpr int kMaxPlatformID = 9;         // excluded
  static constexpr int kDefaultTopCharacter = 4;
  static constexpr int kDefaultBottomCharacter = 7;
  static constexpr int kCharacterPrice = 10;  // gold coins
  static constexpr int kBadgeCharacters = 10;  // the badge counts ids 0 to 9

  // A half-open range [lo, hi); a pick from an empty one (hi <= lo) gives lo.
  struct Range {
    int lo = 0;
    int hi = 0;
    bool operator==(const Range&) const = default;
  };

  // "H1" to "H5" give 0 to 4; any other name 0.
  static int PlatformNameToHeightID(std::string_view name);
  // min(1, score / 993); a negative score counts as 0.
  static float Difficulty(float score);
  // The slots of a row of n for difficulty d: the first half at d = 0, the second at d = 1.
  static Range SlotRange(int slotCount, float d);
  // The platform ids for difficulty d: [1, 4) at d = 0, [4, 9) at d = 1.
  static Range PlatformIDRange(float d);
  // A uniform pick from the range (lo for an empty one), drawn with Random::Range.
  static int Pick(Range r);
  // round(300 + 7 * (level - 1)).
  static float RequiredLevelScore(int level);

  // Which runner a touch at screen y (pixels from the bottom) belongs to.
  enum class Half { None, Bottom, Top };
  static Half TouchHalf(float y, float screenHeight);

  // Paging over `count` characters, skipping the other player's selection.
  static int NextCharacter(int shown, int otherSelected, int count);
  static int PreviousCharacter(int shown, int otherSelected, int count);
  // min(floor(gold / price), the number of locked ids among 0 to 9).
  static int Badge(int gold, const std::function<bool(int)>& isUnlocked);
  // A stored selection outside [0, count) or naming a locked character gives the default.
  static int CheckedSelection(int stored, int count, int fallback, const std::function<bool(int)>& isUnlocked);
};

}  // namespace tf
