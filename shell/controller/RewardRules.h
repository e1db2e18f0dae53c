// The shell's pure reward rules, free of the clock and the scene: the coin purse and its gold
// and silver parts, the gold-rush days and the reward factor of a date. MainController calls
// them with its purse and the device's local date; tests and other callers give their own.
#pragma once

#include "engine/platform/DateTime.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tf {

// The one coin purse: 100 coins show as one gold coin, the rest as silver. Nothing clamps it
// but the int32 range: an addition past either limit stops there.
struct Purse {
  std::int32_t coins = 0;

  // The purse after adding `amount` (negative amounts subtract).
  constexpr Purse Given(std::int32_t amount) const {
    const std::int64_t sum = static_cast<std::int64_t>(coins) + amount;
    return Purse{static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()))};
  }
  // floor(coins / 100), by exact integer division (the same as the 32-bit float division
  // below 2^24 coins).
  constexpr std::int32_t Gold() const {
    std::int32_t gold = coins / 100;
    if (coins % 100 < 0) --gold;
    return gold;
  }
  // coins - 100 x Gold(): 0 to 99.
  constexpr std::int32_t Silver() const {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(coins) - 100 * static_cast<std::int64_t>(Gold()));
  }
};

// Gold-rush days of a local date: every Saturday, New Year's Eve and Day, Halloween,
// Christmas and Valentine's Day.
namespace GoldRush {

inline bool IsSaturday(const DateTime& local) { return local.DayOfWeek() == 6; }
// The last day of December (31) or the first of January.
inline bool IsNewYear(const DateTime& local) {
  if (local.Month() == 12) return local.Day() == DateTime::DaysInMonth(local.Year(), 12);
  return local.Month() == 1 && local.Day() == 1;
}
inline bool IsHalloween(const DateTime& local) { return local.Month() == 10 && local.Day() == 31; }
inline bool IsChristmas(const DateTime& local) { return local.Month() == 12 && local.Day() == 25; }
inline bool IsValentines(const DateTime& local) { return local.Month() == 2 && local.Day() == 14; }
inline bool IsGoldRush(const DateTime& local) {
  return IsSaturday(local) || IsNewYear(local) || IsHalloween(local) || IsChristmas(local) || IsValentines(local);
}
// What every coin reward is multiplied by: 2, or 2.5 on a gold-rush day.
inline float RewardFactor(const DateTime& local) { return IsGoldRush(local) ? 2.5f : 2.0f; }

}  // namespace GoldRush
}  // namespace tf
