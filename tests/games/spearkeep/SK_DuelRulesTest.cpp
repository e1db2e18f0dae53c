// The duel's numbers on their own: what a tower's panel shows for its energy, what a hit leaves
// of its health, where its health bar and smokes stand, and the background tug between the two
// towers, with the both-towers-down case that has no ratio.
#include "games/spearkeep/SK_DuelRules.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(SK_DuelRulesTest, BarsGrowTowardEachPriceAndFillOnceAffordable) {
  struct Case {
    float energy, cannon, defence, soldier, width;
  };
  const Case cases[] = {
      {0.05f, 0.4f, 0.5f, 0.769f, 190.0f},  // nothing affordable yet
      {0.065f, 0.52f, 0.65f, 1.0f, 247.0f},  // a soldier exactly
      {0.12f, 0.96f, 1.0f, 1.0f, 456.0f},    // everything but a spear
      {0.125f, 1.0f, 1.0f, 1.0f, 475.0f},    // a spear exactly
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {1.0f, 1.0f, 1.0f, 1.0f, 3800.0f},
  };
  for (const Case& c : cases) {
    const SK_DuelRules::Bars b = SK_DuelRules::BarsFor(c.energy);
    EXPECT_NEAR(b.cannon, c.cannon, 1e-3f) << c.energy;
    EXPECT_NEAR(b.defence, c.defence, 1e-3f) << c.energy;
    EXPECT_NEAR(b.soldier, c.soldier, 1e-3f) << c.energy;
    EXPECT_NEAR(b.energyWidth, c.width, 1e-2f) << c.energy;
  }
}

TEST(SK_DuelRulesTest, HealthBarAndSmokesFollowHealth) {
  EXPECT_FLOAT_EQ(SK_DuelRules::HealthBarOffset(0.4f), 0.3f);
  EXPECT_FLOAT_EQ(SK_DuelRules::HealthBarOffset(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(SK_DuelRules::HealthBarOffset(0.0f), 0.5f);
  struct Case {
    float health;
    bool light, heavy;
  };
  for (const Case& c : {Case{0.55f, false, false}, Case{0.5f, true, false}, Case{0.26f, true, false},
                        Case{0.25f, true, true}, Case{0.0f, true, true}}) {
    EXPECT_EQ(SK_DuelRules::ShowsLightSmoke(c.health), c.light) << c.health;
    EXPECT_EQ(SK_DuelRules::ShowsHeavySmoke(c.health), c.heavy) << c.health;
  }
}

TEST(SK_DuelRulesTest, HitsTakeNothingThroughAShieldAndNeverPushHealthBelowZero) {
  EXPECT_FLOAT_EQ(SK_DuelRules::HealthAfterHit(1.0f, SK_DuelRules::kSoldierDamage, false), 0.9f);
  EXPECT_FLOAT_EQ(SK_DuelRules::HealthAfterHit(1.0f, SK_DuelRules::kCannonDamage, true), 1.0f);
  EXPECT_FLOAT_EQ(SK_DuelRules::HealthAfterHit(0.05f, SK_DuelRules::kCannonDamage, false), 0.0f);
  EXPECT_FLOAT_EQ(SK_DuelRules::HealthAfterHit(0.0f, SK_DuelRules::kSoldierDamage, false), 0.0f);
}

TEST(SK_DuelRulesTest, TugMovesInTwentiethsTowardTheSideAheadAndRestsWhenBothAreDown) {
  struct Case {
    float h1, h2, target;
  };
  const Case cases[] = {
      {0.625f, 0.375f, 0.1f},  // 12.5 twentieths round to the even 12
      {0.375f, 0.625f, -0.1f},  // 7.5 to 8
      {1.0f, 1.0f, 0.0f},
      {1.0f, 0.0f, 0.5f},
      {0.0f, 1.0f, -0.5f},
      {0.0f, 0.0f, 0.0f},  // nobody ahead: no ratio to take
      {0.3f, 0.1f, 0.25f},
  };
  for (const Case& c : cases) EXPECT_NEAR(SK_DuelRules::TugTarget(c.h1, c.h2), c.target, 1e-6f) << c.h1 << " " << c.h2;
}

}  // namespace
}  // namespace tf
