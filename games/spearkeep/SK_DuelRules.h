// The numbers of the tower duel that need no engine: the towers' balance, the bars a tower shows
// for its energy and health, a hit's effect on health, and the background tug between the two
// towers. SK_Tower and SpearkeepView call these; the tests and the benchmark call them alone.
#pragma once

namespace tf {

struct SK_DuelRules {
  // --- balance (energy and health are fractions of 1)
  static constexpr float kSoldierDamage = 0.1f;
  static constexpr float kSoldierPrice = 0.065f;
  static constexpr float kCannonDamage = 0.125f;
  static constexpr float kCannonPrice = 0.125f;
  static constexpr float kForcefieldPrice = 0.1f;
  static constexpr float kForcefieldTime = 0.3f;  // seconds one shield period lasts
  static constexpr float kForcefieldProtection = 0.0f;  // factor on damage while shielded
  static constexpr float kHealthRegenerationRate = 0.05f;  // per second while alive
  static constexpr float kEnergyRegenarationRate = 0.1f;   // per second

  // The energy bar is a rectangle this wide at full energy (its parent scales it down).
  static constexpr float kEnergyBarWidth = 3800.0f;
  static constexpr float kEnergyBarHeight = 300.0f;

  // What a tower's panel shows for its energy: each fill is 1 once the thing is affordable and
  // grows towards it before; the energy bar's width is proportional.
  struct Bars {
    float cannon = 1;
    float defence = 1;
    float soldier = 1;
    float energyWidth = kEnergyBarWidth;
  };
  static Bars BarsFor(float energy);

  // The health bar's texture offset along v: 0 at full health, 0.5 at none.
  static float HealthBarOffset(float health) { return 0.5f - health * 0.5f; }
  // The damage smokes: the light one from half health down, the heavy one from a quarter.
  static bool ShowsLightSmoke(float health) { return health <= 0.5f; }
  static bool ShowsHeavySmoke(float health) { return health <= 0.25f; }

  // Health after a hit of `damage` (a shield multiplies it by kForcefieldProtection). It never
  // goes below 0, so a fallen tower reads exactly 0 however many hits it took.
  static float HealthAfterHit(float health, float damage, bool shielded);

  // The tug's target offset for the towers' healths h1 (player 1, bottom) and h2 (player 2,
  // top): s = round(20 h1 / (h1 + h2)) with halves to the even neighbour, target s / 20 - 0.5,
  // so it moves in steps of 0.05 toward the side ahead and lies in [-0.5, 0.5]. With both
  // towers at 0 (nobody ahead) it is 0.
  static float TugTarget(float h1, float h2);
};

}  // namespace tf
