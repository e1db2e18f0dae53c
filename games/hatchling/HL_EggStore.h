// The egg's stored values and the wall clock: the reads and writes the game view and the main
// menu share, so the menu can show the egg's day, warmth and the dragon's pile before the egg
// screen was ever shown. The arithmetic is HL_EggRules'.
// Rules beyond the plain reads:
// - "HL_EggAge" and "HL_EggHeatDuration" are 64-bit (PlayerPrefs::GetDouble, default 0); an
//   age an earlier build stored as a 32-bit float reads back widened, unchanged.
// - "HL_LastHeatTime" is the text of a UTC instant in the engine's culture format (seconds).
//   Absent, unreadable or in the future (the clock set back), it counts as now: the time since
//   the last heating is 0. An unreadable text is logged once and rewritten by the next write.
// - The reward factor follows the wall clock's local date (MainController::GetAdjustedCoins).
#pragma once

#include "games/hatchling/HL_EggRules.h"

#include <optional>

namespace tf {

class DateTime;

class HL_EggStore {
 public:
  static constexpr const char* kAgeKey = "HL_EggAge";
  static constexpr const char* kHeatDurationKey = "HL_EggHeatDuration";
  static constexpr const char* kLastHeatTimeKey = "HL_LastHeatTime";
  static constexpr const char* kLastBirthdayKey = "HL_LastBirthday";
  static constexpr const char* kTutorial1Key = "HL_Tutorial1Enabled";
  static constexpr const char* kTutorial2Key = "HL_Tutorial2Enabled";

  static double GetAge();
  static double GetHeatDuration();  // may be slightly below 0 after the last warm frame
  static int GetCurrentDay() { return HL_EggRules::CurrentDay(GetAge()); }
  static double GetDayProgress() { return HL_EggRules::DayProgress(GetAge()); }
  static bool IsHatched() { return HL_EggRules::IsHatched(GetAge()); }
  static double GetBirthAge() { return HL_EggRules::kBirthAge; }
  static double GetMaxHeatDuration() { return HL_EggRules::kMaxHeatDuration; }
  static int GetLastBirthday();
  static bool IsTutorial1Enabled();
  static bool IsTutorial2Enabled();
  static HL_EggRules::Egg GetEgg() { return {GetAge(), GetHeatDuration()}; }

  static void SetAge(double age);
  static void SetHeatDuration(double heat);
  static void SetLastBirthday(int day);
  static void SetTutorial1Enabled(int value);

  // Seconds from "HL_LastHeatTime" to now, never below 0.
  static double GetTimeSinceLastHeating();
  // "HL_LastHeatTime" = now.
  static void UpdateLastHeatingTime();
  // A last heat time in the future or unreadable becomes now (launch, show and resume).
  static void SettleLastHeatTime();
  // The dragon's pile: floor of the adjusted min(400, since / 14,400 x 400).
  static int GetCoinsAccumulated();
  // The reward factor of the wall clock's local date: 2, or 2.5 on gold-rush days.
  static float RewardFactor();

  // The catch-up: age and warmth settled up to now, "HL_LastHeatTime" = now.
  static HL_EggRules::Egg UpdateGrow();

 private:
  static std::optional<DateTime> ReadLastHeatTime(bool& unreadable);
};

}  // namespace tf
