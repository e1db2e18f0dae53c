// One tower in play on the real scene: what its energy buys (a tap on the tower fires a spear,
// Attack sends a soldier, held Defend keeps shield periods up), what its panel shows for its
// energy, its health bar and smokes, and its regeneration.
#include "tests/games/spearkeep/SpearkeepTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

#include <vector>

namespace tf::sktest {
namespace {

using SK_TowerTest = SpearkeepSceneTest;

constexpr float kEnergyPerFrame = SK_DuelRules::kEnergyRegenarationRate * kFrame;
constexpr float kHealthPerFrame = SK_DuelRules::kHealthRegenerationRate * kFrame;

TEST_F(SK_TowerTest, ATapOnEitherTowerFiresItsSpearAtTheOtherOne) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  struct Case {
    SK_Tower* tapped;
    SK_Tower* target;
  };
  for (Case c : {Case{&One(), &Two()}, Case{&Two(), &One()}}) {
    c.tapped->energy = 1;
    script->Tap(script->NextFrame(), 7, TowerPoint(*c.tapped));
    Frames(1);
    std::vector<SK_Spear*> spears = Spears();
    ASSERT_EQ(spears.size(), 1u) << c.tapped->name();
    EXPECT_EQ(spears[0]->enemy.Get(), &c.target->transform());
    EXPECT_EQ(spears[0]->transform().parent(), c.tapped->spearRoot.Get());
    EXPECT_NEAR(c.tapped->energy, 1 - SK_DuelRules::kCannonPrice, 2 * kEnergyPerFrame);
    spears[0]->RemoveSilently();
    Frames(2);
  }
}

TEST_F(SK_TowerTest, BelowASpearATapFiresNothingButASoldierCanStillBeBought) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  One().energy = 0.12f;
  script->Tap(script->NextFrame(), 3, TowerPoint(One()));
  Frames(2);
  EXPECT_TRUE(Spears().empty());

  One().energy = 0.12f;
  view->Player1Attack();
  EXPECT_EQ(Soldiers().size(), 1u);
  EXPECT_NEAR(One().energy, 0.055f, 1e-6f);
}

TEST_F(SK_TowerTest, DefendHeldOnALowPoolShieldsForAPeriodOnceASecond) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  One().energy = 0.05f;
  view->Player1StartDefend();
  struct Period {
    int rise = -1, fall = -1;
    float energyAtRise = 0;
  };
  std::vector<Period> periods;
  bool wasUp = false;
  for (int frame = 1; frame <= 60 * 3 + 20; ++frame) {
    Frames(1);
    const bool up = One().IsShielded();
    if (up && !wasUp) periods.push_back({frame, -1, One().energy});
    if (!up && wasUp) periods.back().fall = frame;
    wasUp = up;
  }
  ASSERT_GE(periods.size(), 3u);
  // From 0.05 the pool reaches the shield's 0.1 after half a second, and the shield takes it all.
  EXPECT_NEAR(periods[0].rise, 30, 1);
  for (size_t i = 0; i < periods.size(); ++i) {
    EXPECT_NEAR(periods[i].energyAtRise, 0.0f, 2 * kEnergyPerFrame) << "period " << i;
    if (periods[i].fall > 0) {
      EXPECT_NEAR(periods[i].fall - periods[i].rise, 18, 1) << "period " << i;  // 0.3 s
    }
    if (i > 0) {
      EXPECT_NEAR(periods[i].rise - periods[i - 1].rise, 60, 1) << "period " << i;  // 1 s
    }
  }
}

TEST_F(SK_TowerTest, TheShieldOutlastsTheReleaseToTheEndOfItsPeriod) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  view->Player1StartDefend();
  ASSERT_TRUE(FramesUntil([&] { return One().IsShielded(); }, 5));
  Frames(6);
  view->Player1StopDefend();
  const float energy = One().energy;
  int stillUp = 0;
  while (One().IsShielded() && stillUp < 60) {
    Frames(1);
    ++stillUp;
  }
  EXPECT_NEAR(stillUp, 18 - 7, 1);  // what was left of the 0.3 s period
  // No new period after the release: the pool only regenerates.
  Frames(30);
  EXPECT_FALSE(One().IsShielded());
  EXPECT_NEAR(One().energy, energy + (stillUp + 30) * kEnergyPerFrame, 1e-3f);
}

TEST_F(SK_TowerTest, APanelShowsWhatItsEnergyAffords) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  // One frame's regeneration lands the pool on 0.05 before the bars are drawn.
  One().energy = 0.05f - kEnergyPerFrame;
  Frames(1);
  EXPECT_NEAR(One().cannonBar->fillAmount, 0.4f, 1e-3f);
  EXPECT_NEAR(One().defenceBar->fillAmount, 0.5f, 1e-3f);
  EXPECT_NEAR(One().soldierBar->fillAmount, 0.769f, 1e-3f);
  EXPECT_NEAR(One().energyBar->sizeDelta.x, 190.0f, 0.1f);
  EXPECT_FLOAT_EQ(One().energyBar->sizeDelta.y, 300.0f);
  // The other player's panel is its own.
  EXPECT_FLOAT_EQ(Two().cannonBar->fillAmount, 1.0f);
  EXPECT_NEAR(Two().energyBar->sizeDelta.x, 3800.0f, 0.1f);
}

TEST_F(SK_TowerTest, HealthBarAndSmokesFollowHealth) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  One().health = 0.4f - kHealthPerFrame;
  Frames(1);
  const Vector2 offset = One().healthBar->material()->mainTextureOffset();
  EXPECT_FLOAT_EQ(offset.x, 0.0f);
  EXPECT_NEAR(offset.y, 0.3f, 1e-4f);

  struct Case {
    float health;
    bool light, heavy;
  };
  for (Case c : {Case{0.55f, false, false}, Case{0.5f, true, false}, Case{0.25f, true, true}, Case{0.55f, false, false}}) {
    One().health = c.health - kHealthPerFrame;
    Frames(1);
    EXPECT_EQ(One().fxDamageLow->isEmitting(), c.light) << c.health;
    EXPECT_EQ(One().fxDamageHigh->isEmitting(), c.heavy) << c.health;
  }
}

TEST_F(SK_TowerTest, HealthAndEnergyRegenerateUpToOne) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  One().health = 0.99f;
  One().energy = 0.95f;
  Frames(60);
  EXPECT_FLOAT_EQ(One().health, 1.0f);
  EXPECT_FLOAT_EQ(One().energy, 1.0f);
  One().health = 0.5f;
  Frames(60);
  EXPECT_NEAR(One().health, 0.55f, 1e-4f);
}

TEST_F(SK_TowerTest, AShieldedTowerSendsNoSoldier) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  view->Player1StartDefend();
  ASSERT_TRUE(FramesUntil([&] { return One().IsShielded(); }, 5));
  const float energy = One().energy;
  view->Player1Attack();
  EXPECT_TRUE(Soldiers().empty());
  EXPECT_FLOAT_EQ(One().energy, energy);
}

}  // namespace
}  // namespace tf::sktest
