// What the code relies on in Tombpath's scene data, over the loaded "Main": pickups worth one
// gold or one amber (the bars compare collected values with pickup counts), and hand-built
// levels whose traps and elevators lead to another fragment of the level, onto floor or onto
// the linked elevator. Each failure names the piece's path.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Asset.h"
#include "games/tombpath/TP_BaseTraps.h"
#include "games/tombpath/TP_Elevator.h"
#include "games/tombpath/TP_FinalExit.h"
#include "games/tombpath/TP_Pickup.h"
#include "tests/games/tombpath/TombpathTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace tf::tptest {
namespace {

std::string PathOf(const GameObject& g) {
  std::string path = g.name();
  for (Transform* t = g.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// The fragment a piece of a hand-built level stands in, by its id.
int FragmentOf(const Component& piece) {
  const std::string& name = piece.transform().parent()->gameObject().name();
  return name.rfind("Fragment", 0) == 0 ? std::stoi(name.substr(8)) : -1;
}

class TombpathSceneDataTest : public TombpathSceneTest {
 protected:
  std::vector<GameObject*> Levels() const {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& l : view->levels) out.push_back(l.Get());
    return out;
  }
  // The pieces of fragment `id` of a level standing on (x, z), by name.
  static std::vector<std::string> PiecesAt(const GameObject& level, int id, float x, float z) {
    std::vector<std::string> names;
    Transform* f = level.transform().Find("Fragment" + std::to_string(id));
    if (!f) return names;
    for (Transform* c : f->children())
      if (c->localPosition().x == x && c->localPosition().z == z) names.push_back(c->gameObject().name());
    return names;
  }
};

TEST_F(TombpathSceneDataTest, EveryGoldPickupHoldsOneGoldAndEveryAmberPickupOneAmber) {
  std::vector<const TP_Pickup*> pickups;
  const TP_SmartMaze* maze = view->mazeTemplate->GetComponent<TP_SmartMaze>();
  ASSERT_NE(maze, nullptr);
  pickups.push_back(maze->goldTemplate->GetComponent<TP_Pickup>());
  pickups.push_back(maze->amberTemplate->GetComponent<TP_Pickup>());
  ASSERT_NE(pickups[0], nullptr) << "the gold template carries no TP_Pickup";
  ASSERT_NE(pickups[1], nullptr) << "the amber template carries no TP_Pickup";
  EXPECT_GT(pickups[0]->gold, 0) << "the maze's gold template pays gold";
  EXPECT_GT(pickups[1]->ambers, 0) << "the maze's amber template pays ambers";
  for (GameObject* level : Levels())
    for (const TP_Pickup* p : level->GetComponentsInChildren<TP_Pickup>(true)) pickups.push_back(p);
  AudioSystem& sounds = AudioSystem::Of(world);
  for (const TP_Pickup* p : pickups) {
    const bool gold = p->gold > 0;
    EXPECT_EQ(gold ? p->gold : p->ambers, 1) << PathOf(p->gameObject());
    EXPECT_EQ(gold ? p->ambers : p->gold, 0) << PathOf(p->gameObject()) << " pays both gold and ambers";
    // The clips it plays are in the sound library.
    if (gold) {
      EXPECT_FALSE(p->goldSounds.empty()) << PathOf(p->gameObject());
    }
    for (const std::string& clip : p->goldSounds) EXPECT_NE(sounds.Clip(clip), nullptr) << PathOf(p->gameObject()) << ": " << clip;
    if (!gold) {
      EXPECT_NE(sounds.Clip(p->ambersSound), nullptr) << PathOf(p->gameObject()) << ": " << p->ambersSound;
    }
  }
}

TEST_F(TombpathSceneDataTest, HandBuiltLevelsAreWholeAndTheirTrapsAndElevatorsLeadElsewhere) {
  const std::vector<GameObject*> levels = Levels();
  ASSERT_EQ(levels.size(), 3u) << "levels 1 to 3 are hand-built";
  for (GameObject* level : levels) {
    ASSERT_NE(level, nullptr);
    const std::string path = PathOf(*level);
    // Fragments 0 .. n - 1, the first one shown at the start.
    const int count = level->transform().childCount();
    ASSERT_GT(count, 0) << path;
    for (int id = 0; id < count; ++id) {
      Transform* f = level->transform().Find("Fragment" + std::to_string(id));
      ASSERT_NE(f, nullptr) << path << " has no Fragment" << id;
      EXPECT_EQ(f->gameObject().activeSelf(), id == 0) << PathOf(f->gameObject());
    }
    EXPECT_EQ(level->GetComponentsInChildren<TP_FinalExit>(true).size(), 1u) << path << ": one exit";
    EXPECT_NE(level->transform().Find("Fragment0")->Find("Floor_0_0"), nullptr) << path << ": the start is floor";

    for (const TP_BaseTraps* trap : level->GetComponentsInChildren<TP_BaseTraps>(true)) {
      const std::string at = PathOf(trap->gameObject());
      const Vector3 cell = trap->transform().localPosition();
      EXPECT_NE(trap->destinationFragment, FragmentOf(*trap)) << at << " drops into its own fragment";
      ASSERT_TRUE(trap->destinationFragment >= 0 && trap->destinationFragment < count) << at;
      const auto below = PiecesAt(*level, trap->destinationFragment, cell.x, cell.z);
      EXPECT_NE(std::find(below.begin(), below.end(), "Floor_" + std::to_string(int(cell.x)) + "_" + std::to_string(int(cell.z))),
                below.end())
          << at << " drops her onto no floor";
    }
    for (const TP_Elevator* e : level->GetComponentsInChildren<TP_Elevator>(true)) {
      const std::string at = PathOf(e->gameObject());
      EXPECT_FALSE(e->isEntry) << at;
      EXPECT_NE(e->destinationFragment, FragmentOf(*e)) << at << " leads to its own fragment";
      ASSERT_TRUE(e->destinationFragment >= 0 && e->destinationFragment < count) << at;
      // The linked elevator stands on the same cell and leads back the other way.
      const Vector3 cell = e->transform().localPosition();
      const TP_Elevator* back = nullptr;
      Transform* there = level->transform().Find("Fragment" + std::to_string(e->destinationFragment));
      for (const TP_Elevator* o : there->gameObject().GetComponentsInChildren<TP_Elevator>(true))
        if (o->transform().localPosition() == cell) back = o;
      ASSERT_NE(back, nullptr) << at << " has no linked elevator";
      EXPECT_EQ(back->destinationFragment, FragmentOf(*e)) << PathOf(back->gameObject());
      EXPECT_NE(back->directionUp, e->directionUp) << PathOf(back->gameObject());
    }
  }
}

// The graphs the pieces give their models' animators in code (the scene checks cannot see
// them on a path) hold the states the code plays and asks about, on their first layer named
// "Base Layer" (the traps test the full paths "Base Layer.OpenIdle" and "Base Layer.open").
TEST_F(TombpathSceneDataTest, TheGraphsThePiecesAssignHoldTheStatesTheCodeUses) {
  struct Graph {
    const char* asset;
    std::vector<const char*> states;
  };
  const Graph graphs[] = {
      {"tp_area_trap", {"Base Layer.open", "Base Layer.OpenIdle", "disableIdle"}},
      {"tp_periodic_trap", {"Base Layer.open", "Base Layer.OpenIdle", "disableIdle"}},
      {"tp_staff_tile", {"Pickup", "idleTaken"}},
      {"tp_statue", {"Idle", "AllowEntrance", "DenyEntrance", "DenyEntrance2", "IdleSit"}},
      {"tp_pedestal", {"takeSimple"}},
  };
  for (const Graph& g : graphs) {
    auto graph = Assets::Get<AnimatorController>(g.asset);
    ASSERT_NE(graph, nullptr) << g.asset;
    ASSERT_FALSE(graph->layers.empty()) << g.asset;
    EXPECT_EQ(graph->layers[0].name, "Base Layer") << g.asset;
    for (const char* state : g.states)
      EXPECT_GE(graph->layers[0].FindState(Animator::StringToHash(state)), 0) << g.asset << " has no state " << state;
  }
}

}  // namespace
}  // namespace tf::tptest
