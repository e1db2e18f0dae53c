/*
 * Works out the figures of droids and viruses as pure functions: each result depends on the
 * arguments alone, and nothing is stored here. Droid figures grow in a straight line with
 * LevelFraction, and one particular skin per figure then scales the result. Walking speed takes
 * two steps for droids, the ground factor first and then level and skin, while a virus gets its
 * speed in a single call.
 */
#include "games/droidcolony/DC_AgentRules.h"

#include <algorithm>
#include <cmath>

namespace tf::DC_AgentRules {

// Level 1 gives 0 and level 9 gives 8/9, so the full bonus is not reached within the level range:
// a level 9 droid has about 278 health, or 417 with skin 6.
float LevelFraction(int level) { return static_cast<float>(level - 1) / 9.0f; }

float DroidMaxHealth(int level, int skin) {
  const float h = 100.0f * (1 + 2 * LevelFraction(level));
  return skin == 6 ? h * 1.5f : h;
}

float DroidDigSpeed(int level, int skin) { return (skin == 7 ? 1.5f : 0.5f) * (1 + 2.5f * LevelFraction(level)); }

float DroidConstructionSpeed(int level, int skin) {
  return (skin == 8 ? 1.5f : 0.5f) * (1 + 2.5f * LevelFraction(level));
}

float DroidAttackSpeed(int level, int skin) {
  const float a = 1 + 2 * LevelFraction(level);
  return skin == 2 ? a * 1.5f : a;
}

float DroidWalkSpeed(float groundFactor, int level, int skin) {
  const float w = groundFactor * (1 + LevelFraction(level));
  return skin == 5 ? w * 1.5f : w;
}

float DroidLevelExperience(int level) { return 100.0f * static_cast<float>(level) * static_cast<float>(level); }

float DroidGroundFactor(bool hasTile, bool finishedOrCentral, float rubble, bool damaged, int skin) {
  if (!hasTile) return 1;
  if (finishedOrCentral) return damaged ? 0.1f : 2.0f;
  // Ground at -30 gives 1.5, nearing 2 towards -60.
  if (rubble < 0) return 1 + rubble / -60.0f;
  if (skin == 10) return 1;
  // Rubble of 25 gives 0.625; from 50 upwards the factor stays at 0.25.
  return 0.25f + 0.75f * (1 - std::min(1.0f, rubble / 50.0f));
}

float DigCoinsMultiplier(int skin, bool building) {
  if ((skin == 7 && !building) || (skin == 8 && building)) return 0.5f;
  return skin == 4 ? 1.5f : 1.0f;
}

float VirusMaxHealth(bool coloured) { return coloured ? 300.0f : 90.0f; }

float VirusWalkSpeed(bool burrowing, bool coloured, bool hasTile, bool central, float rubble) {
  if (burrowing) return 0;
  float w = 1;
  if (hasTile) {
    if (central) w = 0.25f;
    else if (rubble < 0) w = 0.25f + 0.75f * (1 - std::min(1.0f, rubble / -60.0f));
    else w = 1 + rubble / 100.0f;
  }
  return coloured ? w * 2 : w;
}

bool VirusIsFriendlyTo(bool virusColoured, std::string_view otherType, int otherSkin) {
  if (otherType == "Virus") return true;
  if (virusColoured) return false;
  return otherSkin == 1;
}

float SpeedFactor(float boostMultiplier, float health, float maxHealth) {
  const float share = maxHealth > 0 ? health / maxHealth : 0;
  // At 0 health a quarter of the speed remains. At -50 of 100 the sum is -0.125, which the floor
  // turns into 0.
  return std::max(0.0f, boostMultiplier * (0.75f * share + 0.25f));
}

std::int64_t DigSoundDelaySamples(float digSpeed) {
  // The negated test also catches a NaN speed, which a plain comparison with 0 would let through.
  if (!(digSpeed > 0)) return -1;
  const double samples = 30000.0 / static_cast<double>(digSpeed);
  // The cap is applied before the cast, because a tiny speed would give a number too large for the
  // integer. A speed of 0.5 gives 60000 samples.
  return static_cast<std::int64_t>(std::min(samples, 44100.0 * 3600.0));  // at most an hour away
}

Record CheckedRecord(Record r, int paletteSize) {
  auto colour = [paletteSize](int c) { return c >= 0 && c < paletteSize ? c : 0; };
  r.health = CheckedHealth(r.health);
  if (!std::isfinite(r.experience)) r.experience = 0;
  if (r.skin < 0 || r.skin >= kSkinCount) r.skin = 0;
  r.color1 = colour(r.color1);
  r.color2 = colour(r.color2);
  r.color3 = colour(r.color3);
  r.level = std::clamp(r.level, 1, kMaxLevel);
  return r;
}

float CheckedHealth(float stored) { return std::isfinite(stored) ? stored : 0.0f; }

}  // namespace tf::DC_AgentRules
