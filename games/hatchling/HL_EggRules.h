// The egg's real-time arithmetic, with no scene objects and no store: stored values and the
// time since the last heating in, new values and what happened out. HatchlingView (and its
// store reads, HL_EggStore) feed it; tests and benchmarks call it alone.
// The egg ages only while it is warm: warmth is seconds of real time left, drained by real
// time whether or not the screen is open, and the age grows by exactly as long as warmth
// lasted. At 270 days of warm age it hatches into a dragon whose gold pile fills with
// wall-clock time.
// Rules beyond the plain arithmetic:
// - Age and warmth are 64-bit: a 32-bit age stops taking a 1/60 s frame after about six days.
// - A negative time since the last heating (the clock set back) counts as 0, and a warmth
//   below 0 (the last warm frame overshoots) adds no age: the catch-up never lowers the age,
//   and the pile never shrinks.
// - Rewards follow the reward factor (2, or 2.5 on gold-rush days) passed in.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace tf {

class HL_EggRules {
 public:
  static constexpr double kDaySeconds = 86400;
  static constexpr double kBirthAge = 270 * kDaySeconds;  // 23,328,000 s
  static constexpr double kMaxHeatDuration = (14 + 20) * 3600.0;  // scarf and hat: 122,400 s
  static constexpr double kPileFillSeconds = 4 * 3600.0;
  static constexpr double kPileCoins = 400;
  static constexpr double kRubShare = 0.2;             // of the maximum warmth a second of rubbing adds
  static constexpr double kSunrayKeepShare = 0.95;     // the rays go out below this share
  static constexpr double kTintFullWarmth = 4 * 3600.0;
  static constexpr int kLastDay = 270;

  struct Egg {
    double age = 0;
    double heat = 0;
  };

  // floor(age / 86,400 + 1): day 1 at age 0; 271 once hatched.
  static int CurrentDay(double age);
  // How far into the current day, 0..1.
  static double DayProgress(double age);
  static bool IsHatched(double age) { return age >= kBirthAge; }

  // The time since the last heating for the catch-up and the pile: never below 0.
  static double Since(double rawSeconds) { return rawSeconds > 0 ? rawSeconds : 0; }

  // The catch-up after `since` seconds away: the age grows by the warmth that lasted.
  static Egg CatchUp(Egg egg, double since);
  // One frame on screen: age and warmth move by the frame time while warm.
  static Egg LiveAge(Egg egg, double dt);
  // One qualifying rub step; `filled` is set when it reached the maximum.
  static double Rub(double heat, double dt, bool& filled);

  // Gold coins before the reward factor: ceil(day / 10).
  static int BirthdayReward(int day);
  // The gold shown on the popup: floor(reward x factor).
  static int BirthdayGoldShown(int day, float factor);
  // The coins paid: round(reward x 100 x factor), halves to even.
  static int BirthdayCoinsPaid(int day, float factor);
  // The day popup's number: the days left until hatching.
  static int DaysLeft(int day) { return kLastDay + 1 - day; }

  // The pile after `since` seconds: floor(min(400, since / 14,400 x 400) x factor).
  static int CoinsAccumulated(double since, float factor);
  // The idle-gold particle index for a pile of `coins` with `count` systems: -1 for none.
  static int IdleGoldIndex(int coins, int count);
  // The take-gold particle index of a collection of `coins`: min(count - 1, round(coins / 100)).
  static int TakeGoldIndex(int coins, int count);

  // The thermometer: hours:mm:ss, each part taken towards zero.
  static std::string ThermometerText(double seconds);
  // Cold blue below four hours of warmth, white from four hours (alpha 1).
  static Color Tint(double heat);
  // The sun rays stay on only at 95 % of the maximum warmth or more.
  static bool SunraysMayShine(double heat) { return heat >= kMaxHeatDuration * kSunrayKeepShare; }
};

}  // namespace tf
