/*
 * Holds the arithmetic behind a tile's rubble and coins. SetRubble is where a level changes: it
 * clamps the value, has RubblePay price any drop, and then stores the level. The look, pile tier
 * and bar offset are derived from that level alone, and the coin board from the rounded coins. The
 * Checked functions bring stored values into range.
 */
#include "games/droidcolony/DC_ColonyRules.h"

#include <algorithm>
#include <cmath>

namespace tf::DC_ColonyRules {

bool MapCoordinate(float v, int* oCoordinate) {
  // The bound keeps the rounded value within the range of int for the cast below.
  if (!std::isfinite(v) || std::fabs(v) > 1e8f) return false;
  *oCoordinate = static_cast<int>(std::nearbyint(v));  // the default rounding: halves to even
  return true;
}

float RubblePay(float before, float value, float coinsMultiplier, bool applyDamping) {
  if (!(value < before)) return 0;
  // The damped rate depends on the level before digging and covers the whole drop: from 100 to 60
  // it is 1.25 a unit, 50 in all, against 60 undamped.
  const float perUnit = applyDamping ? (before + 60.0f) * 1.25f / 160.0f : 1.5f;
  return (before - value) * perUnit * coinsMultiplier;
}

bool TileState::SetRubble(float value, float coinsMultiplier, bool isInitialSet, bool applyDamping, float rewardFactor) {
  if (isCentral || !std::isfinite(value)) return false;  // a value that is not a number changes nothing
  const float v = std::clamp(value, kMinRubble, kMaxRubble);
  // Must run before rubble is overwritten. It uses the clamped level, so digging past -60 pays
  // nothing extra.
  if (v < rubble && !isInitialSet) coins += RubblePay(rubble, v, coinsMultiplier, applyDamping) * rewardFactor;
  const bool changed = v != rubble;
  rubble = v;
  return changed;
}

TileLook LookOf(float rubble) {
  if (rubble > 0) return TileLook::Pile;
  if (rubble > kConstructionStart) return TileLook::Clear;
  if (rubble > kMinRubble) return TileLook::Construction;
  return TileLook::Finished;
}

// A level of 5 gives tier 0 and 25 gives tier 2; from 30 upwards it stays 3.
int PileTier(float rubble) { return std::clamp(static_cast<int>(std::floor(rubble / 10.0f)), 0, 3); }

float ProgressOffsetY(float rubble) { return (kConstructionStart - rubble) / -50.0f * 0.5f; }

int CoinCount(float coins) {
  if (!std::isfinite(coins)) return 0;
  // Clamped first so that the cast to int can't overflow.
  const float clamped = std::clamp(coins, -1e9f, 1e9f);
  return static_cast<int>(std::nearbyint(clamped));
}

CoinBoard CoinBoardOf(int count) {
  CoinBoard b;
  b.twoDigits = count > 9;
  b.shown = b.twoDigits ? std::min(99, count) : count;
  return b;
}

float CheckedRubble(float stored, float drawnDefault) { return std::isfinite(stored) ? stored : drawnDefault; }

float CheckedCoins(float stored) { return std::isfinite(stored) ? stored : 0.0f; }

int CheckedColorPickup(int stored, int paletteSize) { return stored >= 0 && stored < paletteSize ? stored : 0; }

int CheckedBaseEnergyTime(int stored) { return std::max(stored, kBaseEnergyTime); }

float CheckedAvailableEnergy(float stored, int capacity) {
  if (!std::isfinite(stored)) return 0;
  return std::clamp(stored, 0.0f, static_cast<float>(capacity));
}

}  // namespace tf::DC_ColonyRules
