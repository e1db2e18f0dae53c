// The pieces and the car's reactions in the real scene: a coin pays its points up to 50 and
// wins the round, pays once when both cars reach it in one step, a bomb harms only while its
// model idles (also a car already resting on it when it turns idle), a toy cube weighs by its
// size, and a car's speed sets its drive sounds and a bump's impulse its bump sound.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "games/carpetkart/CK_ToyCube.h"
#include "tests/games/carpetkart/CarpetkartTestSupport.h"

namespace tf::cktest {
namespace {

class CarpetkartPiecesTest : public CarpetkartSceneTest {
 protected:
  void SetUp() override {
    CarpetkartSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    StopSpawner();
  }
  const GameObject& Template(int type) const { return *view->ballSpawner->ballInfo[static_cast<size_t>(type)].templateObject; }
  // A copy of a piece template on the floor at `at`, as the spawner makes it.
  GameObject* Put(int type, const Vector3& at) {
    const GameObject& t = Template(type);
    return world.Instantiate(t, Vector3(at.x, 0, at.z), t.transform().rotation());
  }
  // Moves a car to a floor point, standing still.
  void Park(CK_ToyCar& car, const Vector3& at) {
    car.transform().SetPosition(Vector3(at.x, car.transform().position().y, at.z));
    car.Body()->SetVelocity(Vector3(0, 0, 0));
  }
  Vector3 Ahead(const CK_ToyCar& car, float d) const { return car.transform().position() + car.transform().forward() * d; }
  static constexpr int kCoin = 0;
  static constexpr int kBomb = 1;
};

TEST_F(CarpetkartPiecesTest, ACoinPaysItsPointsCappedAtFiftyAndWinsTheRound) {
  Red().SetCoinCollected(45);
  GameObject* coin = Put(kCoin, Ahead(Red(), 6));
  coin->GetComponent<CK_Pickup>()->points = 9;
  Frames(1);
  Park(Red(), coin->transform().position());
  ASSERT_TRUE(FramesUntil([&] { return Red().coinCollected != 45; }, 30));
  EXPECT_EQ(Red().coinCollected, 50);
  Frames(2);
  EXPECT_EQ(view->GetState(), GameState::Winner);
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalYellowScore, 0);
}

TEST_F(CarpetkartPiecesTest, BothCarsReachingOneCoinInTheSameStepArePaidOnce) {
  const Vector3 at = view->gameObject().transform().position() + Vector3(0, 0, 8);
  GameObject* coin = Put(kCoin, at);
  coin->GetComponent<CK_Pickup>()->points = 4;
  Frames(1);
  Park(Red(), at + Vector3(-0.4f, 0, 0));
  Park(Yellow(), at + Vector3(0.4f, 0, 0));
  ASSERT_TRUE(FramesUntil([&] { return Red().coinCollected + Yellow().coinCollected > 0; }, 30));
  Frames(3);
  EXPECT_EQ(Red().coinCollected + Yellow().coinCollected, 4) << "red " << Red().coinCollected << ", yellow "
                                                              << Yellow().coinCollected;
}

TEST_F(CarpetkartPiecesTest, ABombHarmsOnlyOnceItsModelIdles) {
  Red().SetCoinCollected(20);
  GameObject* bomb = Put(kBomb, Ahead(Red(), 6));
  CK_Bomb* b = bomb->GetComponent<CK_Bomb>();
  Frames(1);
  ASSERT_FALSE(b->IsIdle()) << "a new bomb is still appearing";
  // The car rests on the bomb while it appears: nothing happens.
  Park(Red(), bomb->transform().position());
  Frames(3);
  EXPECT_EQ(Red().coinCollected, 20);
  EXPECT_FALSE(b->collider->enabled());
  // It turns idle with the car still on it: the car loses everything and is blown away.
  const Vector3 before = Red().transform().position();
  ASSERT_TRUE(FramesUntil([&] { return Red().coinCollected == 0; }, 120));
  EXPECT_TRUE(bomb->isDestroyed());
  Frames(20);
  EXPECT_GT(glm::length(Red().transform().position() - before), 0.5f) << "the blast pushes the car away";
}

TEST_F(CarpetkartPiecesTest, ACubeWeighsByTheLengthOfItsScale) {
  GameObject* cube = world.CreateObject("TestCube");
  cube->AddComponent<Rigidbody>()->useGravity = false;
  cube->AddComponent<CK_ToyCube>();
  Frames(1);
  EXPECT_NEAR(cube->GetComponent<Rigidbody>()->mass, 0.866f, 1e-3f);
  cube->transform().SetLocalScale(Vector3(2, 2, 2));
  GameObject* big = world.Instantiate(*cube);
  Frames(1);
  EXPECT_NEAR(big->GetComponent<Rigidbody>()->mass, 1.732f, 1e-3f);
}

TEST_F(CarpetkartPiecesTest, DriveSoundsFollowTheSpeedWithinRange) {
  Red().Body()->SetVelocity(Red().transform().forward() * 20.0f);
  Frames(1);
  ASSERT_GT(Speed(Red()), 15.0f);
  EXPECT_FLOAT_EQ(Red().carDriveAudioSource->pitch(), 1.5f);
  EXPECT_FLOAT_EQ(Red().carDriveAudioSource->volume(), 1.0f);
  Red().Body()->SetVelocity(Vector3(0, 0, 0));
  Frames(1);
  EXPECT_LT(Red().carDriveAudioSource->volume(), 0.05f);
}

TEST_F(CarpetkartPiecesTest, BumpsSoundByWhatWasHitAndHowHard) {
  struct Case {
    const char* tag;
    float impulse;
    const std::vector<Ref<AudioSource>>* sources;
    float volume;
  };
  GameObject* other = world.CreateObject("Bumped");
  const Case cases[] = {{"Car", 30, &view->carBounceSoundSource, 0.4f},
                        {"Cube", 30, &Red().cubeBounceAudioSource, 0.6f},
                        {"Untagged", 15, &Red().wallBounceAudioSource, 0.2f}};
  for (const Case& c : cases) {
    for (const Ref<AudioSource>& s : *c.sources) s->SetVolume(0);
    other->SetTag(c.tag);
    Collision hit;
    hit.gameObject = other;
    hit.impulse = Vector3(0, 0, -c.impulse);
    Red().OnCollisionEnter(hit);
    float loudest = 0;
    for (const Ref<AudioSource>& s : *c.sources) loudest = std::max(loudest, s->volume());
    EXPECT_NEAR(loudest, c.volume, 1e-5f) << c.tag;
  }
  // The carpet is silent.
  for (const Ref<AudioSource>& s : Red().wallBounceAudioSource) s->SetVolume(0);
  other->SetTag("Ground");
  Collision hit;
  hit.gameObject = other;
  hit.impulse = Vector3(0, 50, 0);
  Red().OnCollisionEnter(hit);
  for (const Ref<AudioSource>& s : Red().wallBounceAudioSource) EXPECT_EQ(s->volume(), 0.0f);
}

}  // namespace
}  // namespace tf::cktest
