// Towers: a balloon knocks its tower down or passes the hit along the neighbour list; a shovel
// raises its tower or the first fallen neighbour; a big balloon's blast knocks down what it
// reaches and passes nothing on; every fall and raise pays round(reward factor) coins. The
// pieces are real ones on the real field, sent at the towers by setting their velocity.
#include "tests/games/balloonsiege/BalloonsiegeTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/render/ParticleSystem.h"

namespace tf::bstest {
namespace {

DateTime OrdinaryDay() { return *DateTime::FromParts(2026, 6, 16, 12, 0, 0); }  // a Tuesday
DateTime GoldRushDay() { return *DateTime::FromParts(2026, 6, 13, 12, 0, 0); }  // a Saturday

class BalloonsiegeTowerTest : public BalloonsiegeSceneTest {
 protected:
  void SetUp() override {
    BalloonsiegeSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WallClock::SetFixed(OrdinaryDay());
    StartQuietPlay();
  }
  // Named copies of a template still in the scene (effects left behind).
  int Copies(const std::string& templateName) const {
    int n = 0;
    for (const GameObject* g : world.RootObjects())
      if (!g->isDestroyed() && g->name() == templateName + "(Clone)") ++n;
    return n;
  }
  // A piece put 1.6 in front of a blue tower and sent straight at it; returns once the piece
  // is gone (false if it never went).
  bool Throw(Piece kind, BS_CastleTower& tower) {
    const Vector3 at = WorldToField(tower.transform().position());
    Ref<GameObject> piece = Put(kind, at.x, at.z - 1.6f);
    Frames(1);
    Send(piece.Get(), tower.transform().position(), 5.0f);
    return FramesUntil([&] { return !piece || piece->isDestroyed(); }, 90);
  }
};

TEST_F(BalloonsiegeTowerTest, ABalloonKnocksItsTowerOrTheFirstStandingNeighbourOrNothing) {
  // Blue tower 2 passes a hit on to tower 1, then tower 3.
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {{"11111", "11011"}, {"11011", "10011"}, {"10011", "10001"}, {"10001", "10001"}};
  for (const Case& c : cases) {
    SetStanding(view->blueTower, c.before);
    ASSERT_TRUE(FramesUntil([&] { return Copies("BS_BalloonPop") == 0; }, 120)) << "the last pop is gone";
    const int purse = controller->coinsCollected;
    ASSERT_TRUE(Throw(Piece::Balloon, Blue(2))) << c.before << ": the balloon was not used up";
    EXPECT_EQ(Standing(view->blueTower), c.after) << "from " << c.before;
    EXPECT_EQ(Standing(view->redTower), "11111");
    const bool fell = std::string(c.before) != c.after;
    EXPECT_EQ(controller->coinsCollected - purse, fell ? 2 : 0) << c.before;
    EXPECT_EQ(Copies("BS_BalloonPop"), 1) << c.before << ": the balloon pops with its effect";
  }
}

TEST_F(BalloonsiegeTowerTest, AShovelRaisesItsTowerOrTheFirstFallenNeighbourElseOnlySoundsAndPuffs) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {{"10001", "10101"}, {"10101", "11101"}, {"11101", "11111"}, {"11111", "11111"}};
  for (const Case& c : cases) {
    SetStanding(view->blueTower, c.before);
    Blue(2).repairEffect->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    const int purse = controller->coinsCollected;
    const int pops = Copies("BS_BalloonPop");
    ASSERT_TRUE(Throw(Piece::Shovel, Blue(2))) << c.before << ": the shovel was not used up";
    EXPECT_EQ(Standing(view->blueTower), c.after) << "from " << c.before;
    const bool raised = std::string(c.before) != c.after;
    EXPECT_EQ(controller->coinsCollected - purse, raised ? 2 : 0) << c.before;
    EXPECT_EQ(Copies("BS_BalloonPop"), pops) << "a shovel leaves no pop";
    if (!raised) {
      EXPECT_TRUE(Blue(2).repairEffect->isPlaying()) << "the hit tower still puffs";
      EXPECT_GT(Blue(2).repairSoundSource->oneShotCount(), 0) << "and plays its repair sound";
    }
  }
}

TEST_F(BalloonsiegeTowerTest, WhicheverSideHearsTheContactFirstTheTowerFallsOnceAndTheBalloonPops) {
  for (bool towerFirst : {true, false}) {
    SetStanding(view->blueTower, "11111");
    GameObject* piece = Put(Piece::Balloon, 0, 0);
    Frames(1);
    auto* balloon = piece->GetComponent<BS_Balloon>();
    Collider* hit = balloon->HitCollider();
    Collider* wall = Blue(2).GetComponent<Collider>();
    ASSERT_TRUE(hit && wall);
    const int purse = controller->coinsCollected;
    const int pops = Copies("BS_BalloonPop");
    Collision seenByTower;
    seenByTower.collider = hit;
    seenByTower.gameObject = &hit->gameObject();
    seenByTower.rigidbody = piece->GetComponent<Rigidbody>();
    Collision seenByBalloon;
    seenByBalloon.collider = wall;
    seenByBalloon.gameObject = &wall->gameObject();
    if (towerFirst) {
      Blue(2).OnCollisionEnter(seenByTower);
    } else {
      balloon->OnCollisionEnter(seenByBalloon);
    }
    // The physics tells nobody whose collider is off or on its way out: the other side never
    // hears of it, which is why the first side settles the whole contact.
    EXPECT_FALSE(hit->gameObject().activeSelf()) << (towerFirst ? "tower first" : "balloon first");
    EXPECT_TRUE(piece->isDestroyed());
    EXPECT_EQ(Standing(view->blueTower), "11011");
    EXPECT_EQ(controller->coinsCollected - purse, 2);
    EXPECT_EQ(Copies("BS_BalloonPop"), pops + 1);
    Frames(1);
  }
}

TEST_F(BalloonsiegeTowerTest, TheBlastKnocksWhatItReachesPopsBalloonsRemovesShovelsAndPassesNothingOn) {
  const GameObject* blast = view->ballSpawner->ballInfo.at(2).templateObject->GetComponent<BS_LargeBalloon>()->explosionTemplate.Get();
  ASSERT_NE(blast, nullptr);
  // Blue towers 1 (x 1.36) and 2 (x 0) are within the blast's reach from (0.68, 4.6); 3 and 0
  // are not. A reached tower that is down already passes nothing on to its neighbours.
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {{"11111", "10011"}, {"11011", "10011"}};
  for (const Case& c : cases) {
    SetStanding(view->blueTower, c.before);
    ASSERT_TRUE(FramesUntil([&] { return Copies(blast->name()) == 0 && Copies("BS_BalloonPop") == 0; }, 120));
    Ref<GameObject> near = Put(Piece::Balloon, 0.68f, 3.6f);
    Ref<GameObject> shovel = Put(Piece::Shovel, -0.2f, 4.0f);
    Ref<GameObject> far = Put(Piece::Balloon, -2.5f, 1.5f);
    Frames(2);
    const int purse = controller->coinsCollected;
    world.Instantiate(*blast, FieldToWorld(0.68f, 4.6f), blast->transform().rotation());
    Frames(3);
    EXPECT_EQ(Standing(view->blueTower), c.after) << "from " << c.before;
    EXPECT_EQ(Standing(view->redTower), "11111");
    EXPECT_EQ(controller->coinsCollected - purse, 2 * (c.before[1] - '0') + 2 * (c.before[2] - '0')) << c.before;
    EXPECT_TRUE(!near || near->isDestroyed()) << "the balloon in reach popped";
    EXPECT_TRUE(!shovel || shovel->isDestroyed()) << "the shovel in reach went";
    EXPECT_EQ(Copies("BS_BalloonPop"), 1) << "with an effect for the balloon only";
    ASSERT_TRUE(far && !far->isDestroyed()) << "the far balloon is untouched";
    world.Destroy(far.Get());
    // The blast removes itself once its fire has died.
    EXPECT_TRUE(FramesUntil([&] { return Copies(blast->name()) == 0; }, 120));
  }
}

TEST_F(BalloonsiegeTowerTest, EachFallAndEachRaisePaysTwoCoinsOnOrdinaryAndGoldRushDays) {
  for (const DateTime& day : {OrdinaryDay(), GoldRushDay()}) {
    WallClock::SetFixed(day);
    ASSERT_EQ(MainController::IsGoldRush(), day == GoldRushDay());
    SetStanding(view->redTower, "11111");
    const int purse = controller->coinsCollected;
    EXPECT_TRUE(Red(4).OnDamage());
    EXPECT_FALSE(Red(4).OnDamage()) << "a fallen tower does not fall again";
    EXPECT_EQ(controller->coinsCollected, purse + 2);
    EXPECT_TRUE(Red(4).RepairTower());
    EXPECT_FALSE(Red(4).RepairTower()) << "a standing tower is not raised again";
    EXPECT_EQ(controller->coinsCollected, purse + 4) << (MainController::IsGoldRush() ? "gold rush" : "ordinary");
  }
}

}  // namespace
}  // namespace tf::bstest
