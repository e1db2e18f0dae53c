/*
 * Arithmetic that turns a round's score, a name, a touch or a stored value into a plain result,
 * with no state of its own. Difficulty maps the score to 0..1, SlotRange and PlatformIDRange turn
 * that into half-open ranges, and Pick draws from them. The shop helpers take the unlock test as a
 * callback, so they read no storage themselves.
 */
#include "games/hopchords/HC_Rules.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace tf {

int HC_Rules::PlatformNameToHeightID(std::string_view name) {
  if (name == "H1") return 0;
  if (name == "H2") return 1;
  if (name == "H3") return 2;
  if (name == "H4") return 3;
  if (name == "H5") return 4;
  return 0;
}

float HC_Rules::Difficulty(float score) { return std::clamp(score / kDifficultyScale, 0.0f, 1.0f); }

HC_Rules::Range HC_Rules::SlotRange(int slotCount, float d) {
  // Rounding halves to even matters for odd rows: with 5 slots h is 2.5, so d = 0 gives [0, 2) and
  // d = 1 gives [2, 5).
  const float h = static_cast<float>(slotCount) * 0.5f;
  return {std::clamp(RoundToInt(d * h), 0, slotCount), std::clamp(RoundToInt((1 + d) * h), 0, slotCount)};
}

HC_Rules::Range HC_Rules::PlatformIDRange(float d) {
  return {std::clamp(RoundToInt(d * kPlatformIDScale), kMinPlatformID, kMaxPlatformID),
          std::clamp(RoundToInt((1 + d) * kPlatformIDScale), kMinPlatformID, kMaxPlatformID)};
}

int HC_Rules::Pick(Range r) { return r.hi > r.lo ? Random::Range(r.lo, r.hi) : r.lo; }

float HC_Rules::RequiredLevelScore(int level) {
  return static_cast<float>(RoundToInt(300.0f + 7.0f * static_cast<float>(level - 1)));
}

HC_Rules::Half HC_Rules::TouchHalf(float y, float screenHeight) {
  const float middle = screenHeight * 0.5f;
  if (y < middle) return Half::Bottom;
  if (y > middle) return Half::Top;
  return Half::None;
}

int HC_Rules::NextCharacter(int shown, int otherSelected, int count) {
  if (count <= 0) return shown;
  int c = shown + 1 >= count ? 0 : shown + 1;
  // One extra step is enough because only one id is skipped: shown 8, other 9, count 10 gives 9,
  // then 0.
  if (c == otherSelected) c = c + 1 >= count ? 0 : c + 1;
  return c;
}

int HC_Rules::PreviousCharacter(int shown, int otherSelected, int count) {
  if (count <= 0) return shown;
  int c = shown - 1 < 0 ? count - 1 : shown - 1;
  if (c == otherSelected) c = c - 1 < 0 ? count - 1 : c - 1;
  return c;
}

int HC_Rules::Badge(int gold, const std::function<bool(int)>& isUnlocked) {
  int locked = 0;
  for (int id = 0; id < kBadgeCharacters; ++id)
    if (!isUnlocked(id)) ++locked;
  const int affordable = static_cast<int>(std::floor(static_cast<float>(gold) / static_cast<float>(kCharacterPrice)));
  // The outer max turns negative gold into 0.
  return std::max(0, std::min(affordable, locked));
}

int HC_Rules::CheckedSelection(int stored, int count, int fallback, const std::function<bool(int)>& isUnlocked) {
  if (stored < 0 || stored >= count || !isUnlocked(stored)) return fallback;
  return stored;
}

}  // namespace tf
