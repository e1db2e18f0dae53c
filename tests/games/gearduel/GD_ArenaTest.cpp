// The arena on the real duel scene: rockets knocking out crates and pillars (a crate in a stack
// takes its whole stack) or hitting robots, and the pickup platforms offering and handing out
// health pickups.
#include "tests/games/gearduel/GearduelTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "games/gearduel/GD_Bullet.h"
#include "games/gearduel/GD_Controller.h"
#include "games/gearduel/GD_Explosion.h"
#include "games/gearduel/GD_Pickup.h"
#include "games/gearduel/GD_PickupPlatform.h"

#include <string>
#include <vector>

namespace tf::gdtest {
namespace {

class GD_ArenaTest : public GearduelSceneTest {
 protected:
  void SetUp() override {
    GearduelSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(EnterGame());
  }
  GD_PickupPlatform& Platform(int n) const {
    return *Object("Map/PickupPlatform" + std::to_string(n))->GetComponent<GD_PickupPlatform>();
  }
  // A rocket made as a shot makes it, standing at `at`.
  GD_Bullet& RocketAt(const Vector3& at) {
    GameObject* made = world.Instantiate(*Bottom().bulletTemplate, at, IdentityQuat());
    made->SetActive(true);
    return *made->GetComponent<GD_Bullet>();
  }
  // Live copies of a template (named after it).
  int Count(const std::string& name) const {
    int n = 0;
    for (GD_Explosion* e : world.FindObjectsOfType<GD_Explosion>())
      if (e->gameObject().name().rfind(name, 0) == 0 && !e->gameObject().isDestroyed()) ++n;
    return n;
  }
  // Both robots parked at these distances along x from platform 1 (the robots stop driving).
  void Park(float bottomDistance, float topDistance) {
    const Vector3 p = Platform(1).transform().position();
    for (auto [robot, d] : {std::pair{&Bottom(), bottomDistance}, std::pair{&Top(), topDistance}}) {
      robot->SetEnabled(false);
      robot->GetComponent<Rigidbody>()->SetVelocity(Vector3(0));
      robot->transform().SetPosition(p + Vector3(0, 0, d));
    }
  }
};

TEST_F(GD_ArenaTest, ARocketOnACrateOfAStackKnocksOutTheStackAndOnAPillarThePillar) {
  struct Case {
    const char* hit;
    const char* knockedOut;
  };
  for (const Case& c : {Case{"Map/CratesA/CratesAHigh", "Map/CratesA"}, Case{"Map/CratesC/CratesCLow", "Map/CratesC"},
                        Case{"Map/PillarA", "Map/PillarA"}}) {
    GameObject* hit = Object(c.hit);
    GD_Bullet& rocket = RocketAt(hit->transform().position());
    rocket.Hit(*hit);
    EXPECT_FALSE(Object(c.knockedOut)->activeSelf()) << c.hit;
    EXPECT_TRUE(rocket.gameObject().isDestroyed()) << c.hit;
  }
  Frames(1);
  EXPECT_EQ(Count("GD_CrateExplosion"), 3);
  EXPECT_EQ(Count("GD_Explosion"), 0);
  EXPECT_TRUE(Object("Map/CratesB")->activeSelf());
}

TEST_F(GD_ArenaTest, ARocketOnARobotDamagesItOnceAndOnTheGroundOnlyExplodes) {
  GD_Bullet& onRobot = RocketAt(Top().transform().position());
  onRobot.Hit(Top().gameObject());
  onRobot.Hit(Top().gameObject());  // a second contact in the same step
  EXPECT_EQ(Top().Health, 60.0f);
  GD_Bullet& onGround = RocketAt(Vector3(0, 0.2f, 0));
  onGround.Hit(*Object("Map/Ground"));
  Frames(1);
  EXPECT_EQ(Count("GD_Explosion"), 2);
  EXPECT_GT(Top().Health, 59.9f);
  EXPECT_EQ(Bottom().Health, 100.0f);
  // Explosions clear themselves away.
  Frames(90);
  EXPECT_EQ(Count("GD_Explosion"), 0);
}

TEST_F(GD_ArenaTest, AFiredRocketFliesIntoTheOtherRobot) {
  view->GetComponent<GD_Controller>()->SetEnabled(false);  // the round goes on whatever happens
  Top().SetEnabled(false);
  Bottom().Shoot();
  ASSERT_TRUE(FramesUntil([&] { return world.FindObjectsOfType<GD_Bullet>().empty(); }, 120));
  EXPECT_EQ(Top().Health, 60.0f);
}

TEST_F(GD_ArenaTest, APlatformOffersAPickupOnlyWhileEveryRobotIsClearAndTheFirstInReachTakesIt) {
  GD_PickupPlatform& platform = Platform(1);
  ASSERT_EQ(platform.players.size(), 2u);
  // Both robots far away from the start: a pickup stands on offer.
  ASSERT_NE(platform.spawnedPickup.Get(), nullptr);
  EXPECT_NEAR(platform.spawnedPickup->transform().position().y, 1.25f, 1e-4f);
  EXPECT_NE(platform.spawnedPickup->GetComponent<GD_Pickup>(), nullptr);
  EXPECT_EQ(platform.spawnedPickup->transform().parent(), &platform.transform());

  // Both within reach: the first robot listed takes it.
  GD_Player* first = platform.players[0].Get();
  GD_Player* second = platform.players[1].Get();
  first->Health = 30;
  second->Health = 30;
  Park(first == &Bottom() ? 1.0f : 0.5f, first == &Bottom() ? 0.5f : 1.0f);
  Frames(1);
  EXPECT_EQ(platform.spawnedPickup.Get(), nullptr);
  EXPECT_EQ(first->Health, 100.0f);
  EXPECT_EQ(second->Health, 30.0f);

  // Not again while a robot stands within 6, however long it waits.
  struct Case {
    float bottom, top;
    bool offered;
  };
  for (const Case& c : {Case{6.0f, 20.0f, false}, Case{20.0f, 3.0f, false}, Case{6.5f, 7.0f, true}}) {
    Park(c.bottom, c.top);
    Frames(30);
    EXPECT_EQ(platform.spawnedPickup.Get() != nullptr, c.offered) << c.bottom << " " << c.top;
  }

  // After OnPickupTaken the next one waits 10 s.
  Park(1.0f, 20.0f);
  Frames(1);
  platform.OnPickupTaken();
  Park(8.0f, 20.0f);
  Frames(540);
  EXPECT_EQ(platform.spawnedPickup.Get(), nullptr);
  Frames(70);
  EXPECT_NE(platform.spawnedPickup.Get(), nullptr);
}

}  // namespace
}  // namespace tf::gdtest
