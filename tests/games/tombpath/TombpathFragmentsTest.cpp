// Which fragments of a generated maze the view shows: a small maze drawn by hand and built by
// the maze's own builder from the scene's templates, then walked through with
// OnChangeFragment; and the treasure left in a fragment.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "games/tombpath/TP_Pickup.h"
#include "games/tombpath/TP_SmartMaze.h"
#include "games/tombpath/TombpathView.h"
#include "tests/games/tombpath/TombpathMazeTestSupport.h"
#include "toolkit/SharedFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::tptest {
namespace {

// Floor 0 holds fragments 0 and 1 side by side, one wall column apart (x = 4), and fragment 3
// beyond 1 (x = 8); floor 1 holds fragment 2 under fragment 0. Fragment 0's outer ring of
// blank walls falls on fragment 1's cells at x = 5 and the other way round at x = 3.
const std::vector<std::string> kFloor0 = {
    "#############",
    "#############",
    "##00#11#3####",
    "##00#11#3####",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
};
const std::vector<std::string> kFloor1 = {
    "#############",
    "#############",
    "##22#########",
    "##22#########",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
    "#############",
};

class TombpathFragmentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    AddRegisteredModules(world, ModuleContext{});
    world.CreateObject("MainController");  // what the view's buttons call, from another file
    scene = SceneLoader::Load(world, SceneLoader::DefaultScenesRoot(), "main/tombpath.json");
    ASSERT_TRUE(scene.ok) << (scene.errors.empty() ? "" : scene.errors.front().message);
    GameObject* root = world.CreateObject("Root");
    root->transform().SetPosition({-7, 0, 3});
    GameObject* copy = SharedFunctions::AttachTemplate(root->transform(), *scene.Find("TP_Maze"));
    maze = copy->GetComponent<TP_SmartMaze>();

    MakeSolid(*maze, 13, 2);
    DrawPlan(*maze, 0, kFloor0);
    DrawPlan(*maze, 1, kFloor1);
    random.fallbackValue = 1.0f;  // every pickup a gold one
    maze->random = &random;
    maze->InstantiateWalls();
    for (int id = 0; id <= maze->lastFragmentID; ++id) maze->CreateMazeFragments(id);
    maze->BuildScene();

    view = world.CreateObject("View")->AddComponent<TombpathView>();
    view->currentMaze = maze;
    view->isFragmentVisitedByPlayer.assign(maze->fragmentsGO.size(), false);
  }
  void TearDown() override { Log::SetEchoToStderr(true); }

  GameObject& Fragment(int id) const { return *maze->fragmentsGO[static_cast<size_t>(id)]; }
  bool Shown(int id) const { return Fragment(id).activeInHierarchy(); }
  // The pieces of a fragment at a cell, by their template's name.
  std::vector<GameObject*> PiecesAt(int id, int x, int z, const std::string& name) const {
    std::vector<GameObject*> out;
    for (Transform* c : Fragment(id).transform().children()) {
      const Vector3 p = c->localPosition();
      if (c->gameObject().name() == name + "(Clone)" && p.x == x && p.z == z) out.push_back(&c->gameObject());
    }
    return out;
  }
  GameObject* PieceAt(int id, int x, int z, const std::string& name) const {
    auto all = PiecesAt(id, x, z, name);
    EXPECT_EQ(all.size(), 1u) << name << " at " << x << ", " << z << " of fragment " << id;
    return all.empty() ? nullptr : all.front();
  }

  World world;
  SceneLoadResult scene;
  TP_SmartMaze* maze = nullptr;
  TombpathView* view = nullptr;
  ScriptedRandom random;
};

TEST_F(TombpathFragmentsTest, ANewFragmentShowsWithTheVisitedOnesOfItsFloorOnly) {
  view->OnChangeFragment(2);  // the lower floor first: visited, but on another floor
  view->OnChangeFragment(0);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1)) << "never entered";
  EXPECT_FALSE(Shown(2)) << "visited, but one floor down";
  EXPECT_FALSE(Shown(3));
  EXPECT_EQ(view->currentFragmentID, 0);

  view->OnChangeFragment(1);
  EXPECT_TRUE(Shown(1));
  EXPECT_TRUE(Shown(0)) << "visited, same floor";
  EXPECT_FALSE(Shown(2));
  EXPECT_FALSE(Shown(3)) << "a neighbour never entered stays hidden";
  EXPECT_EQ(view->isFragmentVisitedByPlayer, (std::vector<bool>{true, true, true, false}));

  view->OnChangeFragment(2);
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Shown(0)) << "fragments of another floor are never shown with it";
  EXPECT_FALSE(Shown(1));
}

TEST_F(TombpathFragmentsTest, OfTwoPiecesOnOneSpotTheDestinationsBlankWallGivesWayElseTheNeighboursPiece) {
  view->OnChangeFragment(0);
  view->OnChangeFragment(1);
  // Fragment 1 entered: the shared wall column shows fragment 1's walls only.
  GameObject* wall0 = PieceAt(0, 4, 2, "TP_MazeWall");
  GameObject* wall1 = PieceAt(1, 4, 2, "TP_MazeWall");
  ASSERT_TRUE(wall0 && wall1);
  EXPECT_TRUE(wall1->activeInHierarchy());
  EXPECT_FALSE(wall0->activeSelf()) << "the neighbour's doubled wall gives way";
  // Fragment 1's blank wall on fragment 0's cell (3, 2) gives way to 0's floor there.
  GameObject* blank1 = PieceAt(1, 3, 2, "BlankWall");
  GameObject* floor0 = PieceAt(0, 3, 2, "TP_MazeFloor");
  ASSERT_TRUE(blank1 && floor0);
  EXPECT_FALSE(blank1->activeSelf());
  EXPECT_TRUE(floor0->activeInHierarchy());
  // Fragment 0's blank wall on fragment 1's cell (5, 2): the neighbour's piece gives way.
  GameObject* blank0 = PieceAt(0, 5, 2, "BlankWall");
  ASSERT_NE(blank0, nullptr);
  EXPECT_FALSE(blank0->activeSelf());
  EXPECT_TRUE(PieceAt(1, 5, 2, "TP_MazeFloor")->activeInHierarchy());
}

TEST_F(TombpathFragmentsTest, GoingBackRestoresThePiecesHiddenWhileANeighbourWasCurrent) {
  view->OnChangeFragment(0);
  view->OnChangeFragment(1);
  GameObject* wall0 = PieceAt(0, 4, 2, "TP_MazeWall");
  GameObject* blank0 = PieceAt(0, 5, 3, "BlankWall");
  ASSERT_TRUE(wall0 && blank0);
  ASSERT_FALSE(wall0->activeSelf());
  ASSERT_FALSE(blank0->activeSelf());

  view->OnChangeFragment(0);
  EXPECT_TRUE(wall0->activeInHierarchy());
  // Every piece of fragment 0 is back but its blank walls standing on fragment 1's pieces.
  for (Transform* c : Fragment(0).transform().children()) {
    if (c->gameObject().name() == "BlankWall(Clone)") continue;
    EXPECT_TRUE(c->gameObject().activeSelf()) << c->gameObject().name() << " at " << c->localPosition().x << ", "
                                              << c->localPosition().z;
  }
  EXPECT_TRUE(PieceAt(0, 0, 3, "BlankWall")->activeSelf()) << "the far side touches nothing";
  EXPECT_FALSE(blank0->activeSelf()) << "it stands on fragment 1's floor";
  // And now fragment 1's doubled wall gives way.
  EXPECT_FALSE(PieceAt(1, 4, 2, "TP_MazeWall")->activeSelf());
}

TEST_F(TombpathFragmentsTest, TreasureLeftCountsTheFragmentsPickupsUntilTheyAreEmptied) {
  EXPECT_EQ(view->GetTreasureLeft(-1), 0);
  EXPECT_EQ(view->GetTreasureLeft(1), 4) << "four gold pickups of 1";
  for (TP_Pickup* p : Fragment(1).GetComponentsInChildren<TP_Pickup>(true)) p->gold = p->ambers = 0;
  EXPECT_EQ(view->GetTreasureLeft(1), 0);
  EXPECT_EQ(view->GetTreasureLeft(0), 4) << "another fragment keeps its treasure";
  // A hand-built level has no maze: nothing to tell.
  view->currentMaze = nullptr;
  EXPECT_EQ(view->GetTreasureLeft(0), 0);
}

}  // namespace
}  // namespace tf::tptest
