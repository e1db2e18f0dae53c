/*
 * Moves an egg's age and warmth through time and derives days, rewards, pile size, thermometer
 * text and tint from them. CatchUp settles a whole absence in one step, while LiveAge takes one
 * frame and may leave warmth just under 0, which CatchUp tolerates. Nothing is kept between calls,
 * so the caller must store each result.
 */
#include "games/hatchling/HL_EggRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tf {

int HL_EggRules::CurrentDay(double age) { return static_cast<int>(std::floor(age / kDaySeconds + 1)); }

double HL_EggRules::DayProgress(double age) {
  // At age 129,600 the day is 2, so one full day comes off and 43,200 / 86,400 gives 0.5.
  const double p = (age - (CurrentDay(age) - 1) * kDaySeconds) / kDaySeconds;
  return std::clamp(p, 0.0, 1.0);
}

HL_EggRules::Egg HL_EggRules::CatchUp(Egg egg, double since) {
  since = Since(since);
  // Age must grow before warmth is drained: with 3,600 s of warmth and 7,200 s away, age gains
  // 3,600 and warmth ends at 0.
  egg.age += std::min(since, std::max(0.0, egg.heat));
  egg.heat = std::max(0.0, egg.heat - since);
  return egg;
}

HL_EggRules::Egg HL_EggRules::LiveAge(Egg egg, double dt) {
  if (IsHatched(egg.age) || egg.heat <= 0 || !(dt > 0)) return egg;
  egg.age += dt;
  egg.heat -= dt;
  return egg;
}

double HL_EggRules::Rub(double heat, double dt, bool& filled) {
  // A 1/60 s step adds 408 s of warmth.
  heat += dt * kMaxHeatDuration * kRubShare;
  filled = heat > kMaxHeatDuration;
  return filled ? kMaxHeatDuration : heat;
}

// Ceiling by integer division: day 10 gives 1, day 11 gives 2.
int HL_EggRules::BirthdayReward(int day) { return day <= 0 ? 0 : (day + 9) / 10; }

int HL_EggRules::BirthdayGoldShown(int day, float factor) {
  return static_cast<int>(std::floor(static_cast<float>(BirthdayReward(day)) * factor));
}

int HL_EggRules::BirthdayCoinsPaid(int day, float factor) {
  return RoundToInt(static_cast<float>(BirthdayReward(day) * 100) * factor);
}

int HL_EggRules::CoinsAccumulated(double since, float factor) {
  // One hour gives 100 before the factor.
  const double raw = std::min(kPileCoins, Since(since) / kPileFillSeconds * kPileCoins);
  return static_cast<int>(std::floor(static_cast<float>(raw) * factor));
}

int HL_EggRules::IdleGoldIndex(int coins, int count) {
  if (coins <= 0 || count <= 0) return -1;
  return std::min(count - 1, coins / 100);
}

int HL_EggRules::TakeGoldIndex(int coins, int count) {
  if (count <= 0) return -1;
  return std::clamp(RoundToInt(static_cast<float>(coins / 100)), 0, count - 1);
}

std::string HL_EggRules::ThermometerText(double seconds) {
  const auto total = static_cast<int64_t>(seconds);  // towards zero
  const int64_t hours = total / 3600;
  const int64_t minutes = (total / 60) % 60;
  const int64_t secs = total % 60;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                static_cast<long long>(minutes < 0 ? -minutes : minutes), static_cast<long long>(secs < 0 ? -secs : secs));
  return buf;
}

Color HL_EggRules::Tint(double heat) {
  const Color cold(163 / 255.0f, 202 / 255.0f, 1.0f, 1.0f);
  const float t = static_cast<float>(std::clamp(heat / kTintFullWarmth, 0.0, 1.0));
  return LerpColor(cold, Colors::white, t);
}

}  // namespace tf
