/*
 * Reads and writes the egg's persistent values and measures the time since the last heating
 * against the wall clock. UpdateGrow runs the cycle: load the egg, let HL_EggRules age it by the
 * elapsed time, store it and restart the clock. One stored time serves both phases: before
 * hatching it marks the moment up to which warmth is settled, afterwards the moment the pile began
 * to fill.
 */
#include "games/hatchling/HL_EggStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/controller/MainController.h"

#include <string>

namespace tf {

namespace {

// The last unreadable text logged, so that a menu reading it every frame logs it once.
std::string& LoggedUnreadable() {
  static std::string text;
  return text;
}

}  // namespace

double HL_EggStore::GetAge() { return PlayerPrefs::GetDouble(kAgeKey, 0.0); }
double HL_EggStore::GetHeatDuration() { return PlayerPrefs::GetDouble(kHeatDurationKey, 0.0); }
// The default of 1 equals the day of a new egg, so day 1 raises no birthday.
int HL_EggStore::GetLastBirthday() { return PlayerPrefs::GetInt(kLastBirthdayKey, 1); }
bool HL_EggStore::IsTutorial1Enabled() { return PlayerPrefs::GetInt(kTutorial1Key, 1) == 1; }
bool HL_EggStore::IsTutorial2Enabled() { return PlayerPrefs::GetInt(kTutorial2Key, 1) == 1; }

void HL_EggStore::SetAge(double age) { PlayerPrefs::SetDouble(kAgeKey, age); }
void HL_EggStore::SetHeatDuration(double heat) { PlayerPrefs::SetDouble(kHeatDurationKey, heat); }
void HL_EggStore::SetLastBirthday(int day) { PlayerPrefs::SetInt(kLastBirthdayKey, day); }
void HL_EggStore::SetTutorial1Enabled(int value) { PlayerPrefs::SetInt(kTutorial1Key, value); }

std::optional<DateTime> HL_EggStore::ReadLastHeatTime(bool& unreadable) {
  // Absent and unreadable both return nothing; the flag tells them apart for SettleLastHeatTime,
  // which leaves an absent key absent.
  unreadable = false;
  if (!PlayerPrefs::HasKey(kLastHeatTimeKey)) return std::nullopt;
  const std::string text = PlayerPrefs::GetString(kLastHeatTimeKey, "");
  std::optional<DateTime> when = ParseCulture(text, DateTimeKind::Utc);
  if (!when) {
    unreadable = true;
    if (LoggedUnreadable() != text) {
      LoggedUnreadable() = text;
      LogWarning("Hatchling: unreadable HL_LastHeatTime '" + text + "' counts as now");
    }
  }
  return when;
}

double HL_EggStore::GetTimeSinceLastHeating() {
  bool unreadable = false;
  const std::optional<DateTime> last = ReadLastHeatTime(unreadable);
  if (!last) return 0;
  return HL_EggRules::Since(static_cast<double>(WallClock::UtcNow().SecondsSince(*last)));
}

void HL_EggStore::UpdateLastHeatingTime() { PlayerPrefs::SetString(kLastHeatTimeKey, FormatCulture(WallClock::UtcNow())); }

void HL_EggStore::SettleLastHeatTime() {
  bool unreadable = false;
  const std::optional<DateTime> last = ReadLastHeatTime(unreadable);
  if (unreadable || (last && *last > WallClock::UtcNow())) UpdateLastHeatingTime();
}

float HL_EggStore::RewardFactor() { return MainController::GetAdjustedCoins(1.0f); }

int HL_EggStore::GetCoinsAccumulated() {
  // Two hours at factor 2 give 200 x 2 = 400 coins.
  return HL_EggRules::CoinsAccumulated(GetTimeSinceLastHeating(), RewardFactor());
}

HL_EggRules::Egg HL_EggStore::UpdateGrow() {
  const HL_EggRules::Egg egg = HL_EggRules::CatchUp(GetEgg(), GetTimeSinceLastHeating());
  SetAge(egg.age);
  SetHeatDuration(egg.heat);
  // Without this the next call would count the same interval again, adding age and draining warmth
  // twice.
  UpdateLastHeatingTime();
  return egg;
}

}  // namespace tf
