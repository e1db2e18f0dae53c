// The pieces the towers make, on the real field: the spawn tiles serving soldiers in turn and
// their glow, how fast soldiers and spears go, a spear that loses its target, and the facing a
// reflection gives a spear.
#include "tests/games/spearkeep/SpearkeepTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf::sktest {
namespace {

using SK_UnitsTest = SpearkeepSceneTest;

// Seven attacks on three tiles go round twice and once more: soldier n belongs on tile (n - 1) %
// 3, so soldiers 1, 4 and 7 share the first tile.
TEST_F(SK_UnitsTest, ThreeTilesServeSoldiersInTurnFromTheFirst) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  const std::vector<Ref<SK_SpawnTile>>& tiles = One().soldierSpawnPoints;
  ASSERT_EQ(tiles.size(), 3u);
  for (int n = 1; n <= 7; ++n) {
    // An attack with no energy sends no soldier, so the bar is refilled each time to keep the
    // soldier count equal to n.
    One().energy = 1;
    view->Player1Attack();
    std::vector<SK_Soldier*> soldiers = Soldiers();
    ASSERT_EQ(soldiers.size(), static_cast<size_t>(n));
    SK_Soldier* newest = soldiers.back();
    const SK_SpawnTile& tile = *tiles[static_cast<size_t>((n - 1) % 3)];
    // No frame has run since the attack, so the soldier has not yet walked off its tile and the
    // glow has not begun to fade.
    EXPECT_LT(Distance(newest->transform().position(), tile.transform().position()), 1e-4f) << "soldier " << n;
    EXPECT_FLOAT_EQ(tile.glowAlpha, 1.0f) << "soldier " << n;
  }
  // The index names the tile that serves next: after seven soldiers it is 7 % 3 = 1, the second
  // tile.
  EXPECT_EQ(One().soldierSpawnPointID, 1);
}

TEST_F(SK_UnitsTest, ATileGlowsAtFullOnEverySpawnAndFadesWithinASecond) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  SK_SpawnTile& tile = *One().soldierSpawnPoints.at(1);
  Renderer& glow = *tile.glow;
  EXPECT_FALSE(glow.enabled()) << "a tile that never spawned shows no glow";
  tile.OnSpawn();
  EXPECT_TRUE(glow.enabled());
  // Half a second at 60 frames a second takes off half of the glow.
  Frames(30);
  EXPECT_NEAR(tile.glowAlpha, 0.5f, 1e-3f);
  tile.OnSpawn();  // still glowing: starts over at full
  EXPECT_FLOAT_EQ(tile.glowAlpha, 1.0f);
  EXPECT_FLOAT_EQ(glow.material()->color().a, 1.0f);
  // Sixty frames are the whole fade; the extra one leaves room for rounding in the summed steps.
  Frames(61);
  EXPECT_FLOAT_EQ(tile.glowAlpha, 0.0f);
  EXPECT_FALSE(glow.enabled());
}

TEST_F(SK_UnitsTest, SoldiersWalkAtThreeAndSpearsFlyAtSixUnitsASecond) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  view->Player1Attack();
  One().OnShootCannon(Two().transform());
  Frames(1);
  SK_Soldier* soldier = Soldiers().at(0);
  SK_Spear* spear = Spears().at(0);
  const Vector3 s0 = soldier->transform().position();
  const Vector3 p0 = spear->transform().position();
  Frames(30);
  // Thirty frames are half a second, so 3 units a second give 1.5 here and 6 units a second give
  // 3.0 for the spear.
  EXPECT_NEAR(Distance(soldier->transform().position(), s0), 1.5f, 1e-3f);
  EXPECT_NEAR(Distance(spear->transform().position(), p0), 3.0f, 1e-3f);
  // The soldier stays upright, facing the enemy tower across the ground.
  const Vector3 forward = soldier->transform().forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
  Vector3 toEnemy = Two().transform().position() - soldier->transform().position();
  toEnemy.y = 0;
  EXPECT_GT(Dot(forward, Normalized(toEnemy)), 0.9999f);
}

// The spear gets a target of its own, since destroying a tower would take the rest of the duel
// with it. In the three frames before the target goes, the spear covers about 0.3 of the 20 units,
// so it cannot vanish by hitting.
TEST_F(SK_UnitsTest, ASpearWhoseTargetIsGoneVanishesWithItsEffect) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  GameObject* target = world.CreateObject("Target", &view->transform());
  target->transform().SetPosition(One().spearNode + Vector3(0, 0, 20));
  GameObject* copy = SharedFunctions::AttachTemplate(*One().spearRoot, *One().spearTemplate);
  SK_Spear* spear = copy->GetComponent<SK_Spear>();
  spear->Init(target->transform());
  Frames(3);
  ASSERT_EQ(Spears().size(), 1u);
  world.Destroy(target);
  Frames(2);
  EXPECT_TRUE(Spears().empty());
  EXPECT_NE(One().spearRoot->Find("SK_SpearBreak(Clone)"), nullptr);
}

TEST_F(SK_UnitsTest, AReflectedSpearKeepsTheFacingOfItsReflection) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  view->Player2StartDefend();
  // Defend is started and never stopped, so the tower is still defending when the spear arrives.
  ASSERT_TRUE(FramesUntil([&] { return Two().IsShielded(); }, 5));
  One().OnShootCannon(Two().transform());
  SK_Spear* spear = Spears().at(0);
  Frames(1);
  const Vector3 launch = spear->transform().forward();
  // The reflection is recognised by the spear's new target: its enemy switches from the tower it
  // was shot at to the one that shot it.
  ASSERT_TRUE(FramesUntil([&] { return spear->enemy.Get() == &One().transform(); }, 60 * 4));
  const Vector3 turned = spear->transform().forward();
  const Vector3 from = spear->transform().position();
  EXPECT_LT(Dot(launch, turned), -0.9f) << "turned back toward the shooter";
  EXPECT_GT(Dot(turned, Normalized(One().transform().position() - from)), 0.9999f);
  Frames(20);
  // The spear must still exist here, because the next line reads its transform through the old
  // pointer.
  ASSERT_EQ(Spears().size(), 1u);
  EXPECT_LT(Distance(spear->transform().forward(), turned), 1e-5f) << "no turning in flight";
}

}  // namespace
}  // namespace tf::sktest
