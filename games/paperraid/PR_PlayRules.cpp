/*
 * Plain functions of score, level and target, plus a bomb stock kept as one fractional number:
 * Recharge raises it, TryDrop takes whole bombs off, and the fill and slot queries read it.
 */
#include "games/paperraid/PR_PlayRules.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

// Nearest integer, halves to even (the default floating-point rounding mode).
float RoundHalfEven(float x) { return std::nearbyint(x); }

}  // namespace

float PR_PlayRules::RequiredLevelScore(int level) {
  return RoundHalfEven(360.0f + 87.0f * static_cast<float>(level - 1));
}

float PR_PlayRules::LevelEndEffectAmount(float score, float target) {
  return std::clamp((score - (target - kLevelEndRamp)) / kLevelEndRamp, 0.0f, 1.0f);
}

int PR_PlayRules::StreamScore(float rawScore, int level) {
  return static_cast<int>(RoundHalfEven(rawScore + static_cast<float>(level) * kLevelScoreStep));
}

float PR_PlayRules::Completion(float score, float target) {
  // Written as a negation so that a target that is not a number also gives 0.
  if (!(target > 0.0f)) return 0.0f;
  return std::min(1.0f, score / target);
}

void PR_BombStock::Recharge(float deltaTime) {
  if (availableBombs < maxBombs) availableBombs = std::min(maxBombs, availableBombs + PR_PlayRules::kBombRecharge * deltaTime);
}

// The fraction is kept towards the next bomb: 1.6 becomes 0.6, and the next drop is refused until
// the stock is back at 1.
bool PR_BombStock::TryDrop() {
  if (availableBombs < 1.0f) return false;
  availableBombs -= 1.0f;
  return true;
}

float PR_BombStock::ChargeFill() const { return std::clamp(availableBombs, 0.0f, 1.0f); }

bool PR_BombStock::IsSlotShown(int slot) const { return static_cast<float>(slot) < std::floor(availableBombs); }

}  // namespace tf
