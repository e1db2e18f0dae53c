// Lanedash's traffic in the real "Main" scene, headless: the rows' schedule, how full they are,
// the vehicles' triggers (the crash, the horn) and their pass sounds.
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "games/lanedash/LD_RunRules.h"
#include "tests/games/lanedash/LanedashTestSupport.h"

#include <algorithm>

namespace tf::ldtest {
namespace {

class LanedashTrafficTest : public LanedashSceneTest {
 protected:
  void LiftTraffic() { view->trafficRoot->transform().SetLocalPosition(Vector3(0, 60, 0)); }
  void AtLevel(int level) {
    PlayerPrefs::SetInt("LD_Level", level);
    view->LoadData();
  }
};

TEST_F(LanedashTrafficTest, RowsFollowHalfACycleApartAndNeverMoreThanTwo) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  LiftTraffic();
  Frames(1);  // the first row
  ASSERT_NE(view->trafficTile1.Get(), nullptr);
  // One frame moves a row's clip by 0.9 / 60 of its length.
  const float clipLength = view->trafficTile1->GetComponent<Animation>()->GetState("Idle")->length();
  const float step = 0.9f / 60.0f / clipLength;
  EXPECT_EQ(view->trafficTile2.Get(), nullptr);
  GameObject* second = nullptr;
  int handovers = 0;
  for (int frame = 0; frame < 1500 && view->GetState() != GameState::EndGame; ++frame) {
    GameObject* before = view->trafficTile2.Get();
    Frames(1);
    ASSERT_LE(Rows().size(), 2u);
    GameObject* now = view->trafficTile2.Get();
    if (now && now != before) {
      // A new second row: the first is halfway down its clip (read before this frame's
      // evaluation moved it on by one more step).
      EXPECT_GE(LanedashView::RowTime(view->trafficTile1), 0.5f);
      EXPECT_LE(LanedashView::RowTime(view->trafficTile1), 0.5f + 2 * step + 1e-4f);
      if (second) {
        EXPECT_EQ(view->trafficTile1.Get(), second) << "the second row took the first's place";
        ++handovers;
      }
      second = now;
    }
  }
  EXPECT_GE(handovers, 3);
}

TEST_F(LanedashTrafficTest, AtTheTopFillChanceAboutOneSlotInAHundredStaysEmpty) {
  AtLevel(100);
  view->playDistance = 312;
  ASSERT_FLOAT_EQ(LD_RunRules::FillChance(view->NormalizedLevel(), view->playDistance), 0.99f);
  int slots = 0, empty = 0;
  for (int i = 0; i < 500; ++i) {
    GameObject* row = view->SpawnRow();
    ASSERT_NE(row, nullptr);
    for (const char* root : {"RowMovement/BusesRoot", "RowMovement/CarsRoot", "RowMovement/TrucksRoot"})
      for (Transform* slot : row->transform().Find(root)->children()) {
        ++slots;
        if (slot->childCount() == 0) ++empty;
      }
    world.Destroy(row);
    if (i % 50 == 0) Frames(1);
  }
  ASSERT_EQ(slots, 1500);
  EXPECT_GE(empty, 5);
  EXPECT_LE(empty, 30);
}

TEST_F(LanedashTrafficTest, AFilledSlotHoldsOneVehicleOfItsKindStandingUpright) {
  AtLevel(100);
  view->playDistance = 312;
  GameObject* row = view->SpawnRow();
  Frames(1);  // the vehicles start: their models
  const struct {
    const char* root;
    const std::vector<Ref<GameObject>>* kind;
  } groups[] = {{"RowMovement/BusesRoot", &view->busTemplate},
                {"RowMovement/CarsRoot", &view->carTemplate},
                {"RowMovement/TrucksRoot", &view->truckTemplate}};
  int vehicles = 0;
  for (const auto& g : groups)
    for (Transform* slot : row->transform().Find(g.root)->children()) {
      ASSERT_LE(slot->childCount(), 1);
      if (slot->childCount() == 0) continue;
      GameObject& v = slot->GetChild(0)->gameObject();
      const bool ofItsKind = std::any_of(g.kind->begin(), g.kind->end(), [&](const Ref<GameObject>& t) {
        return v.name() == t->name() + "(Clone)" || v.name() == t->name();
      });
      EXPECT_TRUE(ofItsKind) << v.name() << " in " << g.root;
      // Upright: the vehicle's up is the world's up whatever the slot's own turn.
      EXPECT_NEAR(v.transform().up().y, 1, 1e-4f) << v.name();
      LD_Car* car = v.GetComponent<LD_Car>();
      ASSERT_NE(car, nullptr);
      ASSERT_NE(car->model.Get(), nullptr) << "no model under " << v.name();
      ++vehicles;
    }
  EXPECT_GE(vehicles, 1);
}

TEST_F(LanedashTrafficTest, RowsCarriedByTheirClipCrashIntoAWheelchairThatStaysInItsLane) {
  AtLevel(100);
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 30));
  EXPECT_EQ(view->GetPreviousState(), GameState::InGame);
  EXPECT_LT(view->playDistance, view->GetRequiredLevelScore(100));
  EXPECT_TRUE(view->carCrashAudioSource->isPlaying());
}

TEST_F(LanedashTrafficTest, TheHornSoundsAtTheFrontTriggerAndTheChairSlipsPastUnharmed) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  LiftTraffic();
  const GameObject& source = *view->carTemplate.at(0);
  const Transform* front = source.transform().Find("FrontTrigger");
  ASSERT_NE(front, nullptr);
  // The car stands ahead of the chair with its front trigger, not its body, over the chair.
  const Vector3 chair = view->wheelchairGO->transform().position();
  GameObject* car = world.Instantiate(source, chair - Vector3(front->localPosition().x, 0, 0), Quaternion(1, 0, 0, 0));
  car->SetActive(true);
  AudioSource* horn = car->GetComponent<LD_Car>()->hornAudioSource.Get();
  AudioSource* skid = car->GetComponent<LD_Car>()->skidAudioSource.Get();
  ASSERT_TRUE(horn && skid);
  ASSERT_TRUE(FramesUntil([&] { return horn->oneShotCount() > 0; }, 5)) << "no horn";
  EXPECT_GT(skid->oneShotCount(), 0);
  // The chair swerves away before the body arrives: the run goes on.
  Drag(400, {440});
  car->transform().SetPosition(chair + Vector3(0, 0, 6));
  Frames(10);
  EXPECT_EQ(view->GetState(), GameState::InGame);
}

TEST_F(LanedashTrafficTest, EachVehiclePlaysItsPassSoundOnceAsItComesNear) {
  AtLevel(60);
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  LiftTraffic();  // over the road, still passing world x 6050
  int passed = 0;
  std::vector<LD_Car*> seen;
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    for (LD_Car* car : Vehicles()) {
      AudioSource* pass = car->carPassAudioSource.Get();
      ASSERT_NE(pass, nullptr);
      ASSERT_LE(pass->oneShotCount(), 1) << car->gameObject().name() << " played its pass sound again";
      // Played no sooner than it came near, and by the frame after at the latest.
      const float x = car->transform().position().x;
      if (car->carPassSoundPlayed) {
        EXPECT_LE(x, LD_Car::kPassSoundX) << car->gameObject().name();
      }
      if (x < LD_Car::kPassSoundX - 1) {
        EXPECT_TRUE(car->carPassSoundPlayed) << car->gameObject().name();
      }
      if (car->carPassSoundPlayed && std::find(seen.begin(), seen.end(), car) == seen.end()) {
        seen.push_back(car);
        ++passed;
      }
    }
  }
  EXPECT_GE(passed, 3);
}

}  // namespace
}  // namespace tf::ldtest
