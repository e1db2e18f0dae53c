// Preconditions on Duoblaster's scene data in the loaded "Main", each failure naming the row or
// path that breaks it: the path table and the spawn table agree, row 6 (the tutorial's enemy
// and the fallback) exists, the mine's countdown runs once, the ships differ in colour and the
// nine background textures differ; and a three-minute round played by scripted fingers, in
// which enemies enter, shoot, die and pay while the objects on the field stay bounded.
#include "tests/games/duoblaster/DuoblasterTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Texture.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Asset.h"
#include "games/duoblaster/DB_Pickups.h"

#include <set>

namespace tf::dbtest {
namespace {

using DuoblasterSceneData = DuoblasterSceneTest;

TEST_F(DuoblasterSceneData, PathsAndSpawnRowsAgree) {
  std::set<std::string> paths;
  for (const DB_EnemyPath& p : view->pathTemplate) {
    EXPECT_TRUE(paths.insert(p.name).second) << "path " << p.name << " listed twice";
    GameObject* t = p.pathTemplate.Get();
    ASSERT_NE(t, nullptr) << "path " << p.name << " has no template";
    ASSERT_GT(t->transform().childCount(), 0) << p.name;
    EXPECT_GT(t->transform().GetChild(0)->childCount(), 0) << "path " << p.name << " has no carrier node";
    EXPECT_NE(p.animatorTemplate, nullptr) << "path " << p.name << " has no animator";
  }
  EXPECT_GE(paths.size(), 7u);
  EXPECT_TRUE(paths.contains("Path7"));
  ASSERT_GE(view->enemySpawnInfo.size(), 7u);
  for (const DB_EnemySpawnInfo& row : view->enemySpawnInfo) {
    GameObject* t = row.templateObject.Get();
    ASSERT_NE(t, nullptr) << "spawn row " << row.name << " has no template";
    DB_BaseEnemy* e = t->GetComponent<DB_BaseEnemy>();
    ASSERT_NE(e, nullptr) << "spawn row " << row.name << ": its template is no enemy";
    EXPECT_FALSE(t->tag().empty()) << "spawn row " << row.name << ": untagged, its live count stays 0";
    for (const std::string& p : e->availablePaths) EXPECT_TRUE(paths.contains(p)) << row.name << " flies unknown " << p;
  }
  EXPECT_NE(view->enemySpawnInfo[6].templateObject.Get(), nullptr) << "row 6";
}

TEST_F(DuoblasterSceneData, TheMineCountsDownOnceAndTheShipsAndBackgroundsDiffer) {
  auto mine = Assets::Get<AnimatorController>("db_mine");
  ASSERT_NE(mine, nullptr);
  GameObject* t = Object("Templates/DB_MineModel");
  ASSERT_NE(t, nullptr);
  GameObject* m = world.Instantiate(*t, view->enemiesNode.Get() ? &view->enemiesNode.Get()->transform() : nullptr);
  Animator* a = m->GetComponent<Animator>();
  a->runtimeAnimatorController = mine;
  a->Play("Countdown", 0, 0);
  a->Update(0);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).loop) << "the mine's Countdown state loops";
  world.Destroy(m);
  // Ship colours.
  EXPECT_NE(Top().spaceshipBodyTexture, Bottom().spaceshipBodyTexture);
  // Nine distinct backgrounds.
  ASSERT_GE(view->backgroundTextures.size(), 9u);
  std::set<Texture*> distinct;
  for (const auto& tex : view->backgroundTextures) distinct.insert(tex.get());
  EXPECT_EQ(distinct.size(), view->backgroundTextures.size());
}

TEST_F(DuoblasterSceneData, ThreeMinutesOfPlayStayBounded) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  // Both ships get the health to last; the fight must still hit them.
  Top().baseHealth = Bottom().baseHealth = 100000;
  view->Reset();
  view->healthUpgrade = 0;
  const int purse = controller->coinsCollected;
  int maxBullets = 0, maxPickups = 0, maxEnemies = 0, enemyShots = 0;
  std::set<std::uint64_t> enemyBullets;
  int second = 0;
  for (; second < 180 && view->GetState() == GameState::InGame; ++second) {
    // A pattern of holds: apart, merged, one side, split again.
    const int f = script->NextFrame();
    const int phase = second % 8;
    if (phase == 0) script->TouchDown(f, 1, LeftHalf()).TouchDown(f, 2, RightHalf());
    if (phase == 3) script->TouchUp(f, 2, RightHalf());
    if (phase == 5) script->TouchUp(f, 1, LeftHalf());
    for (int i = 0; i < 60; ++i) {
      view->score = std::min(view->score, 60.0f);  // three enemies at once, the target out of reach
      Frames(1);
      for (GameObject* b : world.FindGameObjectsWithTag("EnemyBullet")) enemyBullets.insert(b->Id().Key());
    }
    maxBullets = std::max(maxBullets, Count("FriendlyBullet") + Count("EnemyBullet"));
    maxPickups = std::max(maxPickups, Count("GoldPickup") + Count("DB_HealthPickup"));
    maxEnemies = std::max(maxEnemies, LiveEnemies());
  }
  EXPECT_EQ(second, 180) << "the round ended early";
  enemyShots = static_cast<int>(enemyBullets.size());
  EXPECT_GT(enemyShots, 5) << "the enemies never fired";
  EXPECT_GT(controller->coinsCollected, purse) << "no coin was taken";
  EXPECT_LT(Top().health + Bottom().health, 2 * Top().GetMaxHealth()) << "nothing hit the ships";
  EXPECT_LE(maxEnemies, 3);
  EXPECT_LT(maxBullets, 60);
  EXPECT_LT(maxPickups, 30);
  // A left-button touch with a parked finger holds both halves as well.
  if (view->GetState() == GameState::InGame) {
    const int f = script->NextFrame();
    script->TouchUp(f, 1, LeftHalf()).TouchUp(f, 2, RightHalf());
    script->KeyDown(f + 1, KeyCode::LeftShift).MouseDown(f + 2, 0, RightHalf()).MouseUp(f + 3, 0, RightHalf());
    script->KeyUp(f + 4, KeyCode::LeftShift).MouseDown(f + 5, 0, LeftHalf());
    Frames(8);
    EXPECT_TRUE(view->twinSpaceshipTopIsMoving && view->twinSpaceshipBottomIsMoving);
  }
}

}  // namespace
}  // namespace tf::dbtest
