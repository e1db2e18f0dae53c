/*
 * Computes the numbers and yes/no decisions of a run from plain arguments. It holds no state, so
 * callers keep the last coin distance, the bonus and the time scale themselves and pass them in
 * each time.
 */
#include "games/tilehop/TH_RunRules.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace tf {

// Level 1 needs 200, level 5 needs 300.
float TH_RunRules::RequiredLevelScore(int level) {
  return static_cast<float>(RoundToInt(static_cast<float>(level - 1) * 25.0f + 200.0f));
}

float TH_RunRules::EnvironmentFactor(int environment) {
  switch (environment) {
    case 1: return 1.5f;
    case 2: return 2.0f;
    default: return 1.0f;
  }
}

// Compares whole marks, not distance: after a coin at z 80 nothing is due at 149, but one is at
// 150. Several marks crossed in one step still give one coin.
bool TH_RunRules::IsCoinDue(float z, float lastCoinDistance) {
  return std::floor(z / kCoinSpacing) >= std::floor(lastCoinDistance / kCoinSpacing) + 1.0f;
}

// With bonus 1, environment 1 and level 1 it pays round(1.5) = 2, and the next bonus grows by half
// the reward factor. The level term overtakes the 0.5 floor from level 5 on.
TH_CoinPayment TH_RunRules::PayCoin(float bonus, int environment, int level, float rewardFactor) {
  TH_CoinPayment p;
  p.coins = RoundToInt(bonus * EnvironmentFactor(environment));
  p.nextBonus = bonus + rewardFactor * std::max(0.5f, static_cast<float>(level) / 99.0f * 10.0f);
  return p;
}

// Gives 1 up to z 200, 1.2 at 1200, and the cap of 1.7 from 3700 on.
float TH_RunRules::TimeScale(float z, float currentScale) {
  if (currentScale == 0.0f) return 0.0f;
  return 1.0f + Clamp((z - 200.0f) / 5000.0f, 0.0f, 0.7f);
}

float TH_RunRules::RunSpeedMultiplier(float timeScale) {
  if (timeScale <= 0.0f) return 1.0f;
  return Lerp(1.0f / timeScale, 1.0f, 0.75f);
}

// For level 50, lastTileZ 250 and 10 templates, s is about 0.50 and b about 0.38, so nodes come
// from 1 to 9 and templates from 2 to 6.
TH_TileChoice TH_RunRules::ChooseTile(int level, float lastTileZ, int templateCount) {
  const float l = static_cast<float>(level) / 99.0f * 0.75f;
  const float s = l + Clamp01(lastTileZ / 500.0f) * 0.25f;
  const float b = l + Clamp01((lastTileZ - 500.0f) / 500.0f) * 0.25f;
  const float n = static_cast<float>(templateCount);
  TH_TileChoice c;
  c.nodeUpper = RoundToInt(s * 20.0f);
  c.templateLo = std::clamp(RoundToInt(b * n / 2.0f), 0, templateCount);
  // The upper bound is kept at 3 or more, so a scene with fewer templates still draws from
  // the ones it has only once the bound is clamped back to their count.
  c.templateHi = std::clamp(RoundToInt((b + 1.0f) * n / 2.0f), 3, std::max(3, templateCount));
  c.templateHi = std::min(c.templateHi, templateCount);
  return c;
}

float TH_RunRules::DestinationAlpha(float distanceAhead) {
  return Clamp01(1.0f - distanceAhead / kDestinationFade);
}

bool TH_RunRules::IsJumpPress(float x, float y, float width, float height) {
  return !(x > kQuitCorner * width && y > kQuitCorner * height);
}

// While the press is held, a near ground is ignored until 0.5 seconds in the air; otherwise a jump
// could land again on its first frames.
bool TH_RunRules::ShouldLand(bool onGround, bool aHit, float aDistance, bool bHit, float bDistance, bool pointerHeld,
                             float timeInAir) {
  if (onGround || !aHit) return false;
  const bool near = aDistance <= kLandReach || (bHit && bDistance <= kLandReach);
  return near && (!pointerHeld || timeInAir >= kHeldJumpTime);
}

// The range is checked first because the callback may index an array with the value, as
// TilehopView's does.
int TH_RunRules::CheckedEnvironment(int stored, const std::function<bool(int)>& isUnlocked) {
  if (stored < 0 || stored >= kEnvironmentCount) return 0;
  if (stored != 0 && !isUnlocked(stored)) return 0;
  return stored;
}

int TH_RunRules::NotificationCount(int gold, const std::vector<int>& prices, const std::function<bool(int)>& isUnlocked) {
  int count = 0;
  for (int i = 0; i < static_cast<int>(prices.size()); ++i)
    if (!isUnlocked(i) && prices[static_cast<size_t>(i)] <= gold) ++count;
  return count;
}

}  // namespace tf
