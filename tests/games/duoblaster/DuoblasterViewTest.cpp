// The shooter on the real "Main" scene, headless at 1/60 s: the round from the menu tile, the
// steering through the touch list (a finger per half, and the mouse's left button with a
// finger parked by Shift), firing, shared damage and the mine explosion counted once, the
// deployment on the scene's paths, hits, pickups and the kinds, the end of a round, the shop
// and the stored upgrades.
#include "tests/games/duoblaster/DuoblasterTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "games/duoblaster/DB_BaseBullet.h"
#include "games/duoblaster/DB_EnemyArmadillo.h"
#include "games/duoblaster/DB_EnemyFirefly.h"
#include "games/duoblaster/DB_EnemyMine.h"
#include "games/duoblaster/DB_Pickups.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"

#include <cmath>
#include <set>

namespace tf::dbtest {
namespace {

// Adds the means to control who is on the field: automatic deployment can be turned off and a
// chosen enemy put on a chosen path, so that a test's score, health and pickup counts come from
// its own actions.
class DuoblasterViewTest : public DuoblasterSceneTest {
 protected:
  // A round in which nothing deploys: every spawn row's enemy template loses its paths.
  void NoDeployment() {
    // A kind without paths cannot be picked a free one. The templates themselves are changed, so
    // enemies already flying stay, and Deploy still works afterwards because it names the path
    // itself.
    for (DB_EnemySpawnInfo& row : view->enemySpawnInfo)
      if (GameObject* t = row.templateObject.Get())
        if (DB_BaseEnemy* e = t->GetComponent<DB_BaseEnemy>()) e->availablePaths.clear();
  }
  // The deployed enemy of a kind on a path, past its fly-in when `ready`.
  template <typename T>
  T* Deploy(const char* templatePath, const std::string& path, bool ready = true) {
    // Returns null when the template is missing or the path is refused, so callers assert on the
    // result. If several enemies of the kind are alive, the last one found is returned.
    GameObject* t = Object("Templates/" + std::string(templatePath));
    if (!t || !view->DeployEnemy(*t, &path)) return nullptr;
    T* enemy = nullptr;
    for (T* e : view->enemiesNode.Get()->GetComponentsInChildren<T>()) enemy = e;
    // Hits do nothing during the fly-in, so a test that wants to damage the enemy has to wait for
    // its end first.
    if (enemy && ready) FramesUntil([&] { return !enemy->InFlyIn(); }, 200);
    return enemy;
  }
  // An unset or destroyed source counts as silent.
  bool Playing(const Ref<AudioSource>& s) const { return s.Get() && s.Get()->isPlaying(); }
};

// --- the round

TEST_F(DuoblasterViewTest, TheTileStartsARoundAfterTheTransitionWithShipsAtTheirSides) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  EXPECT_FALSE(controller->IsInTransition());
  EXPECT_FLOAT_EQ(Top().transform().localPosition().x, 4.3f);
  EXPECT_FLOAT_EQ(Bottom().transform().localPosition().x, -4.3f);
  EXPECT_FLOAT_EQ(Top().health, 100);
  // The score grows by one a second.
  const float before = view->score;
  NoDeployment();
  Frames(60);
  // 60 frames are one second. The tolerance of 0.02 leaves room for a little more than one frame's
  // worth of score, 0.0167.
  EXPECT_NEAR(view->score - before, 1.0f, 0.02f);
}

TEST_F(DuoblasterViewTest, SteeringThroughTheTouchList) {
  struct Case {
    const char* what;
    bool left, right;
    int earliest, latest;
  };
  // The ranges sit around the frame counts of the rules test, 207 for one finger and 102 or 103
  // for two, with a frame to spare on either side.
  for (const Case& c : {Case{"left half only", true, false, 206, 208}, Case{"both halves", true, true, 101, 104}}) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    NoDeployment();
    // Reset puts the ships back at their sides, so the frames counted below belong to the full way
    // of 8.6 units.
    view->Reset();
    int f = script->NextFrame();
    if (c.left) script->TouchDown(f, 1, LeftHalf());
    if (c.right) script->TouchDown(f, 2, RightHalf());
    int frames = 0;
    // The finger goes down in the very next frame, so the first pass of the loop is already a step
    // of steering. The limit of 400 ends the loop if the pair does not merge.
    while (!view->AreTwinsMerged() && frames < 400) {
      Frames(1);
      ++frames;
    }
    EXPECT_GE(frames, c.earliest);
    EXPECT_LE(frames, c.latest);
    EXPECT_FLOAT_EQ(Bottom().transform().localPosition().x, Top().transform().localPosition().x);
    // Released, the merged pair splits.
    f = script->NextFrame();
    if (c.left) script->TouchUp(f, 1, LeftHalf());
    if (c.right) script->TouchUp(f, 2, RightHalf());
    // In 20 frames a released ship drifts about 0.83 units, well clear of its partner.
    Frames(20);
    EXPECT_FALSE(view->AreTwinsMerged());
    controller->TransitionToState(ControllerState::MainMenu);
    // The next case enters through the menu again, so both the state and the end of the transition
    // are awaited before EnterGame asks for another one.
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
}

TEST_F(DuoblasterViewTest, TheMouseHoldsOneHalfWhileAFingerParkedWithShiftHoldsTheOther) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  int f = script->NextFrame();
  // A click with Shift held leaves a finger parked on the right half after the button is up. Shift
  // must be released before the second press, which then holds the left half as an ordinary touch.
  // The steps take a frame each, so six frames cover the sequence.
  script->KeyDown(f, KeyCode::LeftShift).MouseDown(f + 1, 0, RightHalf()).MouseUp(f + 2, 0, RightHalf());
  script->KeyUp(f + 3, KeyCode::LeftShift).MouseDown(f + 4, 0, LeftHalf());
  Frames(6);
  EXPECT_TRUE(view->twinSpaceshipTopIsMoving);
  EXPECT_TRUE(view->twinSpaceshipBottomIsMoving);
  ASSERT_TRUE(FramesUntil([&] { return view->AreTwinsMerged(); }, 200));
}

TEST_F(DuoblasterViewTest, ShipsFireOnTheirTimersAndMergedOneDoubleBullet) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  view->rateOfFireUpgrade = 4;
  // Bullets live for many frames and vanish in between, so their ids are gathered in a set: one
  // bullet counts once, and one that is already gone is still counted.
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    for (GameObject* b : world.FindGameObjectsWithTag("FriendlyBullet")) seen.insert(b->Id().Key());
  }
  // Two ships, one shot each every 0.4 s, over two seconds.
  EXPECT_GE(static_cast<int>(seen.size()), 9);
  // Two ships at five shots each make ten. One more or less is allowed for where the timers stood
  // when counting began.
  EXPECT_LE(static_cast<int>(seen.size()), 11);
  int f = script->NextFrame();
  script->TouchDown(f, 1, LeftHalf()).TouchDown(f, 2, RightHalf());
  ASSERT_TRUE(FramesUntil([&] { return view->AreTwinsMerged(); }, 200));
  Frames(60);  // the apart bullets are gone by now
  const std::vector<GameObject*> bullets = world.FindGameObjectsWithTag("FriendlyBullet");
  int doubles = 0;
  for (GameObject* b : bullets)
    if (b->name().find("DB_DoubleBullet") != std::string::npos) ++doubles;
  // Single and double bullets share the tag, so the name tells them apart. A second of merged fire
  // at 0.4 s holds at least two shots.
  EXPECT_GE(doubles, 2);
}

TEST_F(DuoblasterViewTest, MergedHitsShareTheDamageAndOneExplosionCountsOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  struct Case {
    int twinBonus;
    float bottom, top, damage, bottomAfter, topAfter;
  };
  // The share is 0.45 without the bonus and 0.225 at level 10. In the last row the bottom's 30
  // health cannot cover its 45, so it dies and the top keeps 100. The ship's health ends at 0,
  // where the bare rule gives -15.
  for (const Case& c : {Case{0, 100, 100, 100, 55, 55}, Case{10, 100, 100, 100, 77.5f, 77.5f},
                        Case{0, 30, 100, 100, 0, 100}}) {
    view->Reset();
    // Being merged follows from the positions, so placing one ship on the other is enough and no
    // steering is needed.
    Bottom().transform().SetLocalPosition(Top().transform().localPosition());
    ASSERT_TRUE(view->AreTwinsMerged());
    view->twinBonusUpgrade = c.twinBonus;
    Bottom().health = c.bottom;
    Top().health = c.top;
    // The top is named as the ship that was hit, yet the damage is shared and the bottom still
    // pays first.
    view->OnDamageTwinSpaceship(Top().gameObject(), c.damage);
    EXPECT_FLOAT_EQ(Bottom().health, c.bottomAfter);
    EXPECT_FLOAT_EQ(Top().health, c.topAfter);
  }
  // One explosion, reported by both hulls' triggers in the same step.
  view->twinBonusUpgrade = 0;
  view->Reset();
  Bottom().transform().SetLocalPosition(Top().transform().localPosition());
  GameObject* blast = world.Instantiate(*Object("Templates/DB_MineExplosion"), Top().transform().position(), IdentityQuat());
  // Both reports name the same explosion object, and that is how the second is recognised as a
  // repeat while the pair is merged: 40 * 0.45 = 18 is taken once from each hull. No frame runs
  // between the calls, so the scene's own triggers add nothing.
  view->OnExplosionTwinSpaceship(Top().gameObject(), *blast, 40);
  view->OnExplosionTwinSpaceship(Bottom().gameObject(), *blast, 40);
  EXPECT_FLOAT_EQ(Top().health, 100 - 18);
  EXPECT_FLOAT_EQ(Bottom().health, 100 - 18);
  // Apart, each ship takes its own hit.
  view->Reset();
  // A new explosion is needed because the first has already been counted. Apart, one blast may hit
  // both ships, and each pays the full 40 with no share applied.
  GameObject* second = world.Instantiate(*Object("Templates/DB_MineExplosion"), Vector3(0), IdentityQuat());
  view->OnExplosionTwinSpaceship(Top().gameObject(), *second, 40);
  view->OnExplosionTwinSpaceship(Bottom().gameObject(), *second, 40);
  EXPECT_FLOAT_EQ(Top().health, 60);
  EXPECT_FLOAT_EQ(Bottom().health, 60);
}

TEST_F(DuoblasterViewTest, OneEnemyBulletInBothMergedHullsTakesItsShareOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  int f = script->NextFrame();
  script->TouchDown(f, 1, LeftHalf()).TouchDown(f, 2, RightHalf());
  ASSERT_TRUE(FramesUntil([&] { return view->AreTwinsMerged(); }, 200));
  // The bullet starts a little ahead of the ships and flies into them, so the hit comes from the
  // real triggers and not from a direct call.
  GameObject* bullet = world.Instantiate(*Object("Templates/DB_WaspBullet"), Top().transform().position() + Vector3(0, 0, 1.5f),
                                         IdentityQuat());
  bullet->GetComponent<DB_EnemyBullet>()->baseDamage = 100;
  ASSERT_TRUE(FramesUntil([&] { return Top().health < 100; }, 60));
  // The extra frames give the other hull's trigger time to report too. A second count would leave
  // 10 instead of 55.
  Frames(3);
  EXPECT_FLOAT_EQ(Top().health, 55);
  EXPECT_FLOAT_EQ(Bottom().health, 55);
}

TEST_F(DuoblasterViewTest, AHitToExactlyZeroKillsQuietlyAndHealingReachesLiveShipsOnly) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  const int effectsBefore = static_cast<int>(world.FindObjectsOfType<ParticleSystem>().size());
  // Reaching exactly 0 starts neither a particle effect nor a damage sound. The ship is switched
  // off by a later frame and not inside this call, hence the two frames before it is checked.
  EXPECT_FALSE(Top().SetHealth(0));
  EXPECT_EQ(static_cast<int>(world.FindObjectsOfType<ParticleSystem>().size()), effectsBefore);
  for (const Ref<AudioSource>& s : Top().damageSoundSource) EXPECT_FALSE(Playing(s));
  Frames(2);
  EXPECT_FALSE(Top().gameObject().activeSelf());
  Bottom().health = 50;
  // A quarter of the full health of 100 is added, 50 + 25 = 75. The dead ship must stay at 0, or a
  // pickup would bring it back.
  view->GiveHealth(0.25f);
  EXPECT_FLOAT_EQ(Bottom().health, 75);
  EXPECT_FLOAT_EQ(Top().health, 0);
  view->healthUpgrade = 5;
  // A health level adds a tenth of the base, so level 5 gives 150.
  EXPECT_FLOAT_EQ(Bottom().GetMaxHealth(), 150);
}

// --- enemies

TEST_F(DuoblasterViewTest, DeploymentFillsFreePathsAndTheDeathFreesThem) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  struct Case {
    float score;
    int enemies;
  };
  for (const Case& c : {Case{10, 1}, Case{10.5f, 2}, Case{30.5f, 3}}) {
    view->Reset();
    Frames(2);
    for (int i = 0; i < 20; ++i) {
      // The score is set after the frames above, because a round's score grows with time and at
      // exactly 10 even one frame of growth would allow a second enemy. The repeated calls show
      // that the limit holds however often deployment is asked for.
      view->score = c.score;
      view->UpdateEnemySpawn();
    }
    EXPECT_EQ(static_cast<int>(view->usedPaths.size()), c.enemies) << c.score;
  }
  // Killing one frees exactly its path and removes the path instance from inside the callback.
  NoDeployment();
  Frames(2);
  DB_BaseEnemy* enemy = view->enemiesNode.Get()->GetComponentsInChildren<DB_BaseEnemy>().front();
  // The enemy hangs three levels below the path instance. A Ref is kept because it turns null once
  // the object is destroyed, where a plain pointer would dangle.
  const Ref<GameObject> pathInstance = &enemy->transform().parent()->parent()->parent()->gameObject();
  const auto used = static_cast<int>(view->usedPaths.size());
  // Deployment is off by now. Otherwise the freed path could be taken again within the three
  // frames and the count would not drop.
  enemy->Explode();
  Frames(3);
  EXPECT_EQ(static_cast<int>(view->usedPaths.size()), used - 1);
  EXPECT_EQ(pathInstance.Get(), nullptr) << "the path should be destroyed";
}

TEST_F(DuoblasterViewTest, TheDrawByWeightsAndLiveCounts) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  // Two candidates of weights 3 and 1.
  view->enemySpawnInfo.resize(7);
  // At a score of 5 a row that begins at 1000 is no candidate, which leaves just the two rows
  // filled in below.
  for (DB_EnemySpawnInfo& row : view->enemySpawnInfo) row.spawnBeginScore = 1000;  // out of the window
  view->enemySpawnInfo[0] = {"A", Object("Templates/DB_Armadillo"), 0, -1, 3};
  view->enemySpawnInfo[1] = {"B", Object("Templates/DB_Wasp"), 0, -1, 1};
  view->score = 5;
  // Weights 3 and 1 give shares of 0.25 and 0.75, and a draw of exactly 0.25 still falls to the
  // first row.
  EXPECT_EQ(view->PickSpawnRow(0.25f, {}), 0u);
  EXPECT_EQ(view->PickSpawnRow(0.26f, {}), 1u);
  // With one armadillo alive its share drops to 0.04, so 0.03 still picks it and 0.05 goes to the
  // other kind.
  EXPECT_EQ(view->PickSpawnRow(0.03f, {{"DB_Armadillo", 1}}), 0u);
  EXPECT_EQ(view->PickSpawnRow(0.05f, {{"DB_Armadillo", 1}}), 1u);
  // One candidate: row 6, whatever its own window says.
  view->enemySpawnInfo[1].spawnBeginScore = 1000;
  // A single candidate gets no computable share, so the draw has nothing to pick from and falls
  // back to row 6, although that row also begins at 1000.
  EXPECT_EQ(view->PickSpawnRow(0.0f, {}), 6u);
}

TEST_F(DuoblasterViewTest, BusyPathsWaitAndTheTutorialFliesPath7OnlyWhenNothingIsOut) {
  ASSERT_NO_FATAL_FAILURE(EnterGame(true));
  ASSERT_TRUE(view->TutorialShown());
  view->Reset();
  view->UpdateEnemySpawn();
  // In the tutorial the first enemy takes Path7, and a second call while it is out adds nothing.
  ASSERT_EQ(view->usedPaths, std::vector<std::string>{"Path7"});
  view->UpdateEnemySpawn();
  EXPECT_EQ(view->usedPaths.size(), 1u);
  // A kind whose every path is in use is not deployed.
  GameObject* wasp = Object("Templates/DB_Wasp");
  DB_BaseEnemy* e = wasp->GetComponent<DB_BaseEnemy>();
  // The only path left to this kind is the one in use. With no path named in the call, DeployEnemy
  // has to find a free one and returns false.
  e->availablePaths = {"Path7"};
  EXPECT_FALSE(view->DeployEnemy(*wasp, nullptr));
}

TEST_F(DuoblasterViewTest, HitsPayByDamageAndAKillPaysOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  DB_EnemyWasp* wasp = Deploy<DB_EnemyWasp>("DB_Wasp", "Path3");
  ASSERT_NE(wasp, nullptr);
  wasp->health = 500;
  // Without this template no health pickup can drop, so the pickup counts below depend on the
  // coins alone.
  wasp->healthPickupTemplate = nullptr;
  view->score = 0;
  wasp->OnDamage(wasp->transform().position(), 60, true);
  EXPECT_NEAR(view->score, 0.6f, 1e-4f);
  ASSERT_EQ(Count("GoldPickup"), 1);
  // 60 damage is worth 1.5 coins, rounded to 2 before the reward factor is applied. The factor is
  // asked for here because it can change, so a fixed number would not hold.
  EXPECT_EQ(world.FindGameObjectsWithTag("GoldPickup").front()->GetComponent<DB_GoldPickup>()->adjustedCoins,
            DB_Rules::AdjustedCoins(2, MainController::GetAdjustedCoins(1)));
  wasp->OnDamage(wasp->transform().position(), 20, true);
  EXPECT_EQ(Count("GoldPickup"), 1);  // 0.5 rounds to 0
  EXPECT_EQ(Count("DB_HealthPickup"), 0);
  // The kill: two hits in one step pay once.
  wasp->health = 60;
  view->score = 0;
  wasp->OnDamage(wasp->transform().position(), 100, true);
  // No frame has passed since the killing hit, so the enemy object is still there and takes the
  // call. It must ignore it, or the destruction score and coins would be paid twice.
  wasp->OnDamage(wasp->transform().position(), 100, true);
  EXPECT_NEAR(view->score, 0.6f + wasp->destructionScore, 1e-4f);
  EXPECT_EQ(Count("GoldPickup"), 2);
}

TEST_F(DuoblasterViewTest, BulletsDoNothingDuringTheFlyIn) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  DB_EnemyWasp* wasp = Deploy<DB_EnemyWasp>("DB_Wasp", "Path6", false);
  ASSERT_NE(wasp, nullptr);
  Frames(1);
  ASSERT_TRUE(wasp->InFlyIn());
  // The bullet is placed right on the enemy. The Ref would turn null if it were used up, so the
  // test sees both that no health is lost and that the bullet flies on.
  const Ref<GameObject> b =
      world.Instantiate(*Object("Templates/DB_BasicBullet"), wasp->transform().position(), IdentityQuat());
  Frames(2);
  EXPECT_FLOAT_EQ(wasp->health, wasp->baseHealth);
  EXPECT_NE(b.Get(), nullptr);
}

TEST_F(DuoblasterViewTest, PickupsPayWhenTaken) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  GameObject* gold = world.Instantiate(*Object("Templates/DB_GoldPickup"),
                                       Top().transform().position() + Vector3(0, 0, 0.5f), IdentityQuat());
  gold->GetComponent<DB_GoldPickup>()->Init(3);
  // Init applies the reward factor, so the expected payment is read back from the pickup and not
  // taken as 3.
  const int coins = gold->GetComponent<DB_GoldPickup>()->adjustedCoins;
  const int purse = controller->coinsCollected;
  const float score = view->score;
  Frames(3);
  EXPECT_EQ(Count("GoldPickup"), 0);
  EXPECT_EQ(controller->coinsCollected, purse + coins);
  // A coin is worth 3 points after the factor. The tolerance covers the score that three frames of
  // play add on their own, about 0.05.
  EXPECT_NEAR(view->score - score, 3.0f * coins, 0.2f);
  Bottom().health = 40;
  const float before = view->score;
  world.Instantiate(*Object("Templates/DB_HealthPickup"), Bottom().transform().position(), IdentityQuat());
  Frames(3);
  EXPECT_NEAR(view->score - before, 10, 0.2f);
  // The pickup heals a quarter of the full health: 40 + 25 = 65. It also pays 10 points.
  EXPECT_FLOAT_EQ(Bottom().health, 65);
}

TEST_F(DuoblasterViewTest, CoinDigitsShowTheRewardedAmount) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  struct Case {
    int coins;
    bool oneDigit;
  };
  for (const Case& c : {Case{1, true}, Case{50, false}}) {
    GameObject* gold = world.Instantiate(*Object("Templates/DB_GoldPickup"), Vector3(0, 0, 50), IdentityQuat());
    DB_GoldPickup* p = gold->GetComponent<DB_GoldPickup>();
    p->Init(c.coins);
    Transform* m = p->model.Get()->transform().Find("CoinRotate/CoinSilver");
    // One digit and two digits are separate nodes of the coin model, and exactly one of the two
    // layouts may be on, or the numbers would overlap.
    EXPECT_EQ(m->Find("SingleDigit")->gameObject().activeSelf(), c.oneDigit) << c.coins;
    EXPECT_EQ(m->Find("Digit1")->gameObject().activeSelf(), !c.oneDigit) << c.coins;
  }
}

TEST_F(DuoblasterViewTest, TheKinds) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  // The armadillo: 10, then 1 and 1 within its shield's 3 s.
  DB_EnemyArmadillo* armadillo = Deploy<DB_EnemyArmadillo>("DB_Armadillo", "Path1");
  ASSERT_NE(armadillo, nullptr);
  std::vector<float> taken;
  for (int i = 0; i < 3; ++i) {
    const float h = armadillo->health;
    armadillo->OnDamage(armadillo->transform().position(), 10, true);
    taken.push_back(h - armadillo->health);
    // Half a second between hits puts the second and third at 0.5 s and 1 s, inside the shield's
    // time. The first hit lands in full and raises the shield, which then lets a tenth through.
    Frames(30);
  }
  EXPECT_FLOAT_EQ(taken[0], 10);
  EXPECT_NEAR(taken[1], 1, 1e-4f);
  EXPECT_NEAR(taken[2], 1, 1e-4f);
  // No shot with both ships dead.
  Top().health = 0;
  Bottom().health = 0;
  const int bullets = Count("EnemyBullet");
  // No frame runs between the loss of both ships and this call, so the round has not ended yet and
  // the refusal comes from Shoot itself.
  armadillo->Shoot();
  EXPECT_EQ(Count("EnemyBullet"), bullets);
  view->Reset();
  NoDeployment();
  Frames(2);
  // The firefly's shield swallows bullets while it idles.
  DB_EnemyFirefly* firefly = Deploy<DB_EnemyFirefly>("DB_Firefly", "Path4");
  ASSERT_NE(firefly, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return firefly->InIdle(); }, 120));
  Frames(2);
  Transform* shield = firefly->transform().Find("ShieldCollider");
  // Coming up from the ships' side, as in play.
  const Ref<GameObject> b = world.Instantiate(*Object("Templates/DB_BasicBullet"),
                                              shield->position() - Vector3(0, 0, 0.6f), IdentityQuat());
  // The bullet has to vanish with the firefly's health unchanged; together these show that the
  // shield took it and not the body.
  EXPECT_TRUE(FramesUntil([&] { return b.Get() == nullptr; }, 20));
  EXPECT_FLOAT_EQ(firefly->health, firefly->baseHealth);
  // The mine: shot at 40 % of its countdown, a smaller explosion; its countdown sound once.
  DB_EnemyMine* mine = Deploy<DB_EnemyMine>("DB_Mine", "Path6");
  ASSERT_NE(mine, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return mine->countdownStarted; }, 120));
  DB_EnemyMineExplosion* e = mine->CreateExplosion(0.4f);
  ASSERT_NE(e, nullptr);
  // A full countdown gives an end size of 4, so 40 % gives 1.6, unless the starting size is
  // larger.
  EXPECT_FLOAT_EQ(e->endSize, std::max(e->startSize, 0.4f * 4.0f));
  EXPECT_EQ(mine->CreateExplosion(1), nullptr);  // one explosion a mine
}

// --- end of the round and the shop

TEST_F(DuoblasterViewTest, SurvivalAloneWinsLevelOneAt95Seconds) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  NoDeployment();
  int frames = 0;
  while (view->GetState() == GameState::InGame && frames < 6000) {
    Frames(1);
    ++frames;
  }
  // With nothing to shoot or collect, the score grows by one a second, so the 95 of level one take
  // 95 * 60 = 5700 frames. The three frames of tolerance cover the rounding of the running sum.
  EXPECT_NEAR(frames, 5700, 3);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(view->Level(), 2);
}

TEST_F(DuoblasterViewTest, BothShipsLostEndsTheRoundAndClearsTheField) {
  ASSERT_NO_FATAL_FAILURE(EnterGame(true));
  view->score = 40;
  Frames(200);
  ASSERT_GT(LiveEnemies(), 0);
  world.Instantiate(*Object("Templates/DB_GoldPickup"), Vector3(7000, 0, 8), IdentityQuat());
  Top().SetHealth(0);
  Bottom().SetHealth(0);
  Frames(2);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(Count("GoldPickup"), 0);
  EXPECT_FALSE(view->TutorialShown());
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Duoblaster"));
  // The score was still below the target of 95, so the round counts as lost and the level stays.
  EXPECT_EQ(view->Level(), 1);
  // Pickups are gone within two frames, but the enemies may take longer to leave, so the empty
  // node is waited for.
  ASSERT_TRUE(FramesUntil([&] { return view->enemiesNode.Get()->transform().childCount() == 0; }, 120));
}

TEST_F(DuoblasterViewTest, TheShopSellsLevelsStoresThemAtOnceAndCloses) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Top().SetHealth(0);
  Bottom().SetHealth(0);
  Frames(2);
  ASSERT_EQ(view->GetState(), GameState::EndGame);
  const int levelBefore = view->Level();
  const int streakBefore = view->WinStreak();
  controller->coinsCollected = 300;
  view->EnterState(GameState::Shop);
  view->OnShop_Buy(0);
  EXPECT_EQ(view->healthUpgrade, 1);
  // The first level costs 1 gold, which is 100 coins.
  EXPECT_EQ(controller->coinsCollected, 200);
  EXPECT_EQ(PlayerPrefs::GetInt("DB_HealthUpgrade"), 1);
  // Both values are read with no frame in between, so the purchase is stored inside OnShop_Buy and
  // does not wait for the shop to close.
  EXPECT_EQ(PlayerPrefs::GetInt(MainController::kPurseKey), 200);
  view->OnShop_Buy(0);  // 4 gold, 2 owned
  EXPECT_EQ(view->healthUpgrade, 1);
  EXPECT_TRUE(Playing(view->notEnoughCoinsSound));
  // A refused purchase turns the gold label red. It fades back to its normal colour within the
  // three seconds run below.
  EXPECT_GT(view->GoldLabelColor().r, view->GoldLabelColor().g + 0.5f);
  Frames(180);
  EXPECT_GT(view->GoldLabelColor().g, 0.9f);
  // There are five tracks, 0 to 4, so these are the first indexes past either end. They must leave
  // the purse alone.
  for (int bad : {5, -1}) view->OnShop_Buy(bad);
  EXPECT_EQ(controller->coinsCollected, 200);
  view->rateOfFireUpgrade = 10;
  Frames(1);
  // A track at level 10 has nothing left to sell and its button is hidden. This happens in the
  // shop's update, hence the frame before the check.
  EXPECT_FALSE(view->guiShopButtons[1].Get()->activeSelf());
  view->OnShop_Close();
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  // Closing enters EndGame a second time, and that must not count the same round again in the
  // level or the streak.
  EXPECT_EQ(view->Level(), levelBefore);
  EXPECT_EQ(view->WinStreak(), streakBefore);
}

TEST_F(DuoblasterViewTest, StoredLevelsLoadClampedAndAReplayStartsClean) {
  struct Case {
    int stored, loaded;
  };
  for (const Case& c : {Case{-3, 0}, Case{11, 10}, Case{99, 10}}) {
    PlayerPrefs::SetInt("DB_TwinBonusUpgrade", c.stored);
    // Loading again reads the stored value anew, and the clamp is applied to what is read, so a
    // bad number in the store does not reach the rules.
    view->LoadData();
    EXPECT_EQ(view->twinBonusUpgrade, c.loaded) << c.stored;
  }
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  world.Instantiate(*Object("Templates/DB_WaspBullet"), Vector3(7000, 0, 5), IdentityQuat());
  world.Instantiate(*Object("Templates/DB_MineExplosion"), Vector3(7000, 0, 6), IdentityQuat());
  Frames(1);
  // The round is started again from within play, without passing through its end, so entering
  // Intro itself has to clear what still flies. Two frames later play is running again.
  view->EnterState(GameState::Intro);
  Frames(2);
  EXPECT_EQ(Count("EnemyBullet"), 0);
  EXPECT_EQ(Count("Explosion"), 0);
  EXPECT_EQ(view->GetState(), GameState::InGame);
}

}  // namespace
}  // namespace tf::dbtest
