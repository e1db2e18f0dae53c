/*
 * Maps energy, health and hit numbers to bar fills, remaining health and a tug offset, with no
 * state kept between calls.
 */
#include "games/spearkeep/SK_DuelRules.h"

#include <algorithm>
#include <cmath>

namespace tf {

SK_DuelRules::Bars SK_DuelRules::BarsFor(float energy) {
  Bars b;
  // The 8 is 1 / kCannonPrice, so both change together; energy 0.0625 fills half.
  b.cannon = energy >= kCannonPrice ? 1.0f : energy * 8.0f;
  b.defence = energy >= kForcefieldPrice ? 1.0f : energy / kForcefieldPrice;
  b.soldier = energy >= kSoldierPrice ? 1.0f : energy / kSoldierPrice;
  b.energyWidth = energy * kEnergyBarWidth;
  return b;
}

float SK_DuelRules::HealthAfterHit(float health, float damage, bool shielded) {
  const float taken = shielded ? damage * kForcefieldProtection : damage;
  return std::max(0.0f, health - taken);
}

float SK_DuelRules::TugTarget(float h1, float h2) {
  const float sum = h1 + h2;
  // Two fallen towers would give 0 / 0 below.
  if (!(sum > 0.0f)) return 0.0f;
  // nearbyint under the default rounding mode rounds halves to the even neighbour.
  const float s = std::nearbyint(20.0f * h1 / sum);
  return s / 20.0f - 0.5f;
}

}  // namespace tf
