// What reaches a tower: soldiers and spears flying the real field into the towers' triggers,
// open and shielded, on an ordinary day (reward factor 2) and a gold-rush day (2.5): each paid
// hit is round(factor) = 2 coins, a shield takes no health, and a shield sends a spear back at
// its shooter, who is hit unless shielded too.
#include "tests/games/spearkeep/SpearkeepTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"

#include <string>

namespace tf::sktest {
namespace {

DateTime OrdinaryDay() { return *DateTime::FromParts(2026, 6, 16, 12, 0, 0); }  // a Tuesday
DateTime GoldRushDay() { return *DateTime::FromParts(2026, 6, 13, 12, 0, 0); }  // a Saturday

class SK_HitsTest : public SpearkeepSceneTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SpearkeepSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WallClock::SetFixed(GetParam() ? GoldRushDay() : OrdinaryDay());
    ASSERT_EQ(MainController::IsGoldRush(), GetParam());
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    purse = controller->coinsCollected;
  }
  // Holds Defend on a tower until its shield is up.
  void Shield(bool playerOne) {
    playerOne ? view->Player1StartDefend() : view->Player2StartDefend();
    SK_Tower& t = playerOne ? One() : Two();
    ASSERT_TRUE(FramesUntil([&] { return t.IsShielded(); }, 5));
  }
  int Paid() const { return controller->coinsCollected - purse; }
  // Health taken by one hit, read in the frame of the hit (up to a frame's regeneration).
  static void ExpectHealth(const SK_Tower& t, float health) { EXPECT_NEAR(t.health, health, 2e-3f) << t.name(); }

  int purse = 0;
};

TEST_P(SK_HitsTest, ASoldierTakesATenthOfAnOpenTowerAndPaysTwoCoins) {
  view->Player1Attack();
  ASSERT_TRUE(FramesUntil([&] { return Soldiers().empty(); }, 60 * 5));
  ExpectHealth(Two(), 0.9f);
  ExpectHealth(One(), 1.0f);
  EXPECT_EQ(Paid(), 2);
}

TEST_P(SK_HitsTest, ASoldierAtAShieldedTowerPaysItsCoinAndPlaysBothShieldSoundsButTakesNoHealth) {
  ASSERT_NO_FATAL_FAILURE(Shield(false));
  view->Player1Attack();
  ASSERT_TRUE(FramesUntil([&] { return Soldiers().empty(); }, 60 * 5));
  ASSERT_TRUE(Two().IsShielded());
  ExpectHealth(Two(), 1.0f);
  EXPECT_EQ(Paid(), 2);
  EXPECT_GT(Two().soldierDamageForcefield1AudioSource->oneShotCount(), 0);
  EXPECT_GT(Two().soldierDamageForcefield2AudioSource->oneShotCount(), 0);
  EXPECT_EQ(Two().soldierDamageRawAudioSource->oneShotCount(), 0);
}

TEST_P(SK_HitsTest, ASpearTakesAnEighthOfAnOpenTowerAndIsRemovedWithItsEffects) {
  One().OnShootCannon(Two().transform());
  ASSERT_TRUE(FramesUntil([&] { return Spears().empty(); }, 60 * 4));
  ExpectHealth(Two(), 0.875f);
  EXPECT_EQ(Paid(), 2);
  EXPECT_NE(One().spearRoot->Find("SK_SpearBreak(Clone)"), nullptr) << "the spear's destroy effect";
  EXPECT_NE(Two().transform().Find("SK_TowerHit(Clone)"), nullptr) << "the tower's hit effect";
}

TEST_P(SK_HitsTest, AShieldSendsASpearBackFreeAndItsOpenShooterTakesTheHit) {
  ASSERT_NO_FATAL_FAILURE(Shield(false));
  One().OnShootCannon(Two().transform());
  SK_Spear* spear = Spears().at(0);
  ASSERT_TRUE(FramesUntil([&] { return spear->enemy.Get() == &One().transform(); }, 60 * 4)) << "never reflected";
  EXPECT_EQ(Paid(), 0);
  ExpectHealth(Two(), 1.0f);
  EXPECT_NE(One().spearRoot->Find("SK_SpearReflect(Clone)"), nullptr) << "the reflection's effect";

  ASSERT_TRUE(FramesUntil([&] { return Spears().empty(); }, 60 * 4));
  ExpectHealth(One(), 0.875f);
  ExpectHealth(Two(), 1.0f);
  EXPECT_EQ(Paid(), 2);
}

TEST_P(SK_HitsTest, ASpearBetweenTwoShieldsTurnsAgainAtTheShooter) {
  ASSERT_NO_FATAL_FAILURE(Shield(false));
  ASSERT_NO_FATAL_FAILURE(Shield(true));
  One().OnShootCannon(Two().transform());
  SK_Spear* spear = Spears().at(0);
  ASSERT_TRUE(FramesUntil([&] { return spear->enemy.Get() == &One().transform(); }, 60 * 4));
  ASSERT_TRUE(FramesUntil([&] { return spear->enemy.Get() == &Two().transform(); }, 60 * 4)) << "not turned again";
  EXPECT_EQ(Paid(), 0);
  ExpectHealth(One(), 1.0f);
  ExpectHealth(Two(), 1.0f);
}

TEST_P(SK_HitsTest, AHitNeverLeavesATowerBelowZeroAndAFallenTowerStaysDown) {
  Two().health = 0.01f;  // the spear's flight regenerates some: still far below an eighth
  One().OnShootCannon(Two().transform());
  ASSERT_TRUE(FramesUntil([&] { return Spears().empty(); }, 60 * 4));
  EXPECT_EQ(Two().health, 0.0f);
  EXPECT_FALSE(Two().IsAlive());
  EXPECT_FALSE(Two().towerModel->activeSelf());
  EXPECT_TRUE(Two().towerCollapsedModel->activeSelf());
  EXPECT_NE(Two().transform().Find("SK_TowerCollapse(Clone)"), nullptr);
  Frames(30);
  EXPECT_EQ(Two().health, 0.0f);
  EXPECT_EQ(view->GetState(), GameState::Winner);
}

INSTANTIATE_TEST_SUITE_P(RewardFactor, SK_HitsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "GoldRush" : "Ordinary"); });

}  // namespace
}  // namespace tf::sktest
