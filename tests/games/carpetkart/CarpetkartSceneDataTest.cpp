// What the race's code takes for granted in the scene data, checked over the loaded "Main": the
// four layouts with their groups, start nodes and ordered checkpoints (the first with its two
// tutorial checkpoints), road pieces on the ground-ray layer over a carpet on "Ground", the cars'
// wheel nodes, shells and glows (whose colliders are disabled), and the pieces' models. Each
// failure names the object.
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "games/carpetkart/CK_RaceTrackBackground.h"
#include "tests/games/carpetkart/CarpetkartTestSupport.h"

#include <algorithm>

namespace tf::cktest {
namespace {

using CarpetkartSceneDataTest = CarpetkartSceneTest;

// Reads the track template itself, so no race has to be started. A layout's place in the list
// matters: the tutorial runs on index 0, which is why the loop compares by index and not by name.
// Lookups whose result is used afterwards are asserted; the rest are only expected, so one run can
// report several gaps.
TEST_F(CarpetkartSceneDataTest, FourLayoutsEachWithWallsNodesAndOrderedCheckpoints) {
  const CK_RaceTrack* track = view->raceTrackTemplate->GetComponent<CK_RaceTrack>();
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(track->raceTrackTemplates.size(), 4u);
  const int floor = world.NameToLayer("Floor");
  const int ground = world.NameToLayer("Ground");
  for (size_t i = 0; i < track->raceTrackTemplates.size(); ++i) {
    const GameObject* layout = track->raceTrackTemplates[i].Get();
    ASSERT_NE(layout, nullptr) << "layout " << i;
    const std::string name = layout->name();
    const Transform& root = layout->transform();
    for (const char* group : {CK_RaceTrack::kCarNodeRed, CK_RaceTrack::kCarNodeYellow})
      EXPECT_NE(root.Find(group), nullptr) << name << " lacks " << group;
    for (const char* group : {CK_RaceTrack::kWalls, CK_RaceTrack::kWallNodes}) {
      const Transform* g = root.Find(group);
      ASSERT_NE(g, nullptr) << name << " lacks " << group;
      EXPECT_GE(g->childCount(), 4) << name << "/" << group;
    }
    const Transform* checkpoints = root.Find(CK_RaceTrack::kCheckpoints);
    ASSERT_NE(checkpoints, nullptr) << name;
    EXPECT_GE(checkpoints->childCount(), 6) << name << ": too few checkpoints to spread the pieces";
    // Sibling order has to match the numbering, since children are fetched by index: the third
    // child (k = 2) must be called "Checkpoint2". A stray or renamed child in the group fails here
    // too.
    for (int k = 0; k < checkpoints->childCount(); ++k)
      EXPECT_EQ(checkpoints->GetChild(k)->gameObject().name(), "Checkpoint" + std::to_string(k)) << name << ": order";
    // True only when both nodes are found, so the first layout fails if it lacks either one.
    const bool tutorial = root.Find(CK_RaceTrack::kTutorialCheckpoint1) && root.Find(CK_RaceTrack::kTutorialCheckpoint2);
    EXPECT_EQ(tutorial, i == 0) << name << ": only the first layout has the tutorial checkpoints";

    int roads = 0, carpets = 0;
    for (const Collider* c : layout->GetComponentsInChildren<Collider>(true)) {
      const GameObject& o = c->gameObject();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // "Road3" gives 0, "OldRoad" gives npos. It comes before the tag test, so a road piece is
      // held to the floor layer whatever its tag.
      if (o.name().rfind("Road", 0) == 0) {
        ++roads;
        EXPECT_EQ(o.layer(), floor) << name << "/" << o.name() << " is not on the ground-ray layer";
      } else if (o.CompareTag("Ground")) {
        ++carpets;
        // The tag and the layer share a name but are set separately, and both are used: a car's
        // bump sound goes by the tag, while the carpet is picked out by its layer when its contact
        // with the shells is checked.
        EXPECT_EQ(o.layer(), ground) << name << "/" << o.name();
      } else {
        ADD_FAILURE() << name << "/" << o.name() << ": a layout holds only road pieces and the carpet";
      }
    }
    EXPECT_GE(roads, 4) << name;
    EXPECT_EQ(carpets, 1) << name;
  }
}

TEST_F(CarpetkartSceneDataTest, CarsHaveWheelsAShellAboveTheirBaseAndADisabledGlowCollider) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());  // the cars find their parts when they first wake
  for (CK_ToyCar* car : {&Red(), &Yellow()}) {
    const std::string name = car->gameObject().name();
    EXPECT_EQ(car->wheelColliders.size(), 4u) << name;
    EXPECT_EQ(car->wheels.size(), 4u) << name;
    ASSERT_NE(car->Body(), nullptr) << name;
    // The order of this list is part of the contract: entry 0 is taken as the shell, which ignores
    // the carpet, and entry 1 as the base that rests on it. Reordering a car's children in the
    // scene can swap them.
    const std::vector<Collider*> colliders = car->gameObject().GetComponentsInChildren<Collider>(true);
    ASSERT_GE(colliders.size(), 3u) << name;
    const GameObject& shell = colliders[0]->gameObject();
    EXPECT_TRUE(shell.CompareTag(CK_ToyCar::kCarTag)) << name << ": the first collider is the tagged shell";
    EXPECT_EQ(shell.transform().parent(), &car->transform()) << name << ": the shell is the car's own child";
    // Compares the lowest points in world space, so the base reaches the floor before the shell
    // does.
    EXPECT_GT(colliders[0]->bounds().min().y, colliders[1]->bounds().min().y) << name << ": the shell rides above the base";
    ASSERT_TRUE(car->carGlow) << name;
    const Collider* glow = car->carGlow->GetComponent<Collider>();
    ASSERT_NE(glow, nullptr) << name << "/CarGlow";
    EXPECT_FALSE(glow->enabled()) << name << "/CarGlow: its collider serves only for its bounds";
    EXPECT_GT(glow->bounds().size().x, 2.0f) << name << "/CarGlow";
    EXPECT_TRUE(car->carGlowTexture && car->carGlowInactiveTexture) << name;
    // The link must run both ways; a car pointing at itself or at nothing fails.
    EXPECT_EQ(car->otherCar.Get(), car == &Red() ? &Yellow() : &Red()) << name;
  }
  EXPECT_EQ(Red().gameObject().name(), CK_ToyCar::kRedCarName);
}

// Pieces are told apart by their index in the spawner's list, 0 for the coin and 1 for the bomb,
// so swapping the entries fails at the component lookups.
TEST_F(CarpetkartSceneDataTest, PiecesRoomsAndThePanel) {
  const BallSpawner& spawner = *view->ballSpawner;
  ASSERT_EQ(spawner.ballInfo.size(), 2u);
  const CK_Pickup* pickup = spawner.ballInfo[0].templateObject->GetComponent<CK_Pickup>();
  ASSERT_NE(pickup, nullptr) << "the spawner's first type is the coin";
  const Transform& model = pickup->modelTemplate->transform();
  for (const char* digit : {CK_Pickup::kSingleDigit, CK_Pickup::kDigit1, CK_Pickup::kDigit2})
    EXPECT_NE(model.Find(digit), nullptr) << digit;
  const CK_Bomb* bomb = spawner.ballInfo[1].templateObject->GetComponent<CK_Bomb>();
  ASSERT_NE(bomb, nullptr);
  // A trigger reports an overlap without pushing back, so a car can drive onto the bomb instead of
  // bumping against it.
  EXPECT_TRUE(bomb->collider && bomb->collider->isTrigger);
  // Bars are numbered from 1 up to and including kBars, unlike the checkpoints, which start at 0.
  for (int k = 1; k <= CK_Bomb::kBars; ++k)
    EXPECT_NE(bomb->modelTemplate->transform().Find(CK_Bomb::kBarPrefix + std::to_string(k)), nullptr) << "bar " << k;
  EXPECT_NE(bomb->modelTemplate->transform().Find(CK_Bomb::kOffsetNode), nullptr);

  const CK_RaceTrackBackground* rooms = view->raceTrackBackroundTemplate->GetComponent<CK_RaceTrackBackground>();
  ASSERT_NE(rooms, nullptr);
  EXPECT_EQ(rooms->models.size(), 3u);
  EXPECT_FALSE(rooms->groundColors.empty());
  EXPECT_FALSE(rooms->carpetColors.empty());
  for (const Ref<GameObject>& room : rooms->models) {
    EXPECT_NE(room->transform().Find(CK_RaceTrackBackground::kCarpet), nullptr) << room->name();
    int cubes = 0;
    // The tag test adds 0 or 1, so this counts tagged colliders; an object with two of them counts
    // twice.
    for (const Collider* c : room->GetComponentsInChildren<Collider>(true)) cubes += c->gameObject().CompareTag("Cube");
    EXPECT_GE(cubes, 1) << room->name();
  }

  // The state is named by a string on each car, so a renamed animation would still compile; the
  // lookup by hash on layer 0 catches the mismatch.
  for (CK_ToyCar* car : {&Red(), &Yellow()})
    EXPECT_TRUE(view->inGameGUI->HasState(0, Animator::StringToHash(car->bombAnimationName)))
        << car->gameObject().name() << "'s bomb state " << car->bombAnimationName;
}

}  // namespace
}  // namespace tf::cktest
