// The maze component on the scene: the maze template and its pieces as scene data, the
// fragments and pieces the builder makes, the fields set before the pieces wake, the reads
// and switches the view uses, and the bad input that builds nothing.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneLoader.h"
#include "games/tombpath/TP_AnubisStatue.h"
#include "games/tombpath/TP_BaseTraps.h"
#include "games/tombpath/TP_Elevator.h"
#include "games/tombpath/TP_EngineMazeRandom.h"
#include "games/tombpath/TP_SmartMaze.h"
#include "toolkit/SharedFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace tf::tptest {
namespace {

using Kind = TP_MazePiece::Kind;
using TemplateField = Ref<GameObject> TP_SmartMaze::*;

// Every template field, in the order of the piece kinds they serve.
const std::pair<const char*, TemplateField> kTemplateFields[] = {
    {"wallTemplate", &TP_SmartMaze::wallTemplate},
    {"blankWallTemplate", &TP_SmartMaze::blankWallTemplate},
    {"floorTemplate", &TP_SmartMaze::floorTemplate},
    {"triggeredTrapsTemplate", &TP_SmartMaze::triggeredTrapsTemplate},
    {"periodicTrapsTemplate", &TP_SmartMaze::periodicTrapsTemplate},
    {"amberTemplate", &TP_SmartMaze::amberTemplate},
    {"goldTemplate", &TP_SmartMaze::goldTemplate},
    {"elevatorTemplate", &TP_SmartMaze::elevatorTemplate},
    {"itemPedestalTemplate", &TP_SmartMaze::itemPedestalTemplate},
    {"trapsDisablerTemplate", &TP_SmartMaze::trapsDisablerTemplate},
    {"musicChestTemplate", &TP_SmartMaze::musicChestTemplate},
    {"anubisStatueTemplate", &TP_SmartMaze::anubisStatueTemplate},
    {"anubisStaffTemplate", &TP_SmartMaze::anubisStaffTemplate},
    {"finalExitTemplate", &TP_SmartMaze::finalExitTemplate},
};

// The template test expects this layer on every maze object except the floor template and objects
// named "Ground", which must be on kFloorLayer.
constexpr int kTombpathLayer = 18;
constexpr int kFloorLayer = 13;

class TombpathMazeSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // Log lines outlive a single test, and one test below expects an exact number of them, so each
    // test starts with an empty log.
    Log::Clear();
    AddRegisteredModules(world, ModuleContext{});
    // The view's buttons in this file call the controller, which lives in another file of
    // "Main": an object of that name stands in for it.
    world.CreateObject("MainController");
    scene = SceneLoader::Load(world, SceneLoader::DefaultScenesRoot(), "main/tombpath.json");
    // A failed assertion here keeps the test body from running, so the tests can use mazeTemplate
    // and root without checking them.
    ASSERT_TRUE(scene.ok) << (scene.errors.empty() ? "" : scene.errors.front().message);
    mazeTemplate = scene.Find("TP_Maze");
    ASSERT_NE(mazeTemplate, nullptr);
    root = world.CreateObject("Root");
    // The offset from the origin tells world cells from local ones: with the root at zero, a
    // statue given local coordinates would still pass the builder test.
    root->transform().SetPosition({10, 0, -4});
  }

  // A fresh copy of the maze template under the root, as the view attaches it.
  TP_SmartMaze* AttachMaze() {
    // The copy has its own template fields, so a test may clear or replace them without touching
    // the scene's template.
    GameObject* copy = SharedFunctions::AttachTemplate(root->transform(), *mazeTemplate);
    return copy ? copy->GetComponent<TP_SmartMaze>() : nullptr;
  }

  // The first seed whose maze has every piece kind (the view's switches, chests and
  // disablers added).
  static uint32_t SeedWithEveryKind(int depth, int floors) {
    // The search has no upper limit and ends only at a match, so depth and floors must allow a
    // maze with every kind.
    for (uint32_t seed = 1;; ++seed) {
      // The generator is seeded anew for each try. A caller who sets the returned seed again and
      // calls GenerateMaze with the same depth, floors and six switches gets the maze found here.
      Random::InitState(seed);
      TP_EngineMazeRandom random;
      TP_MazeCore m;
      m.RunMaze(depth, floors, true, true, true, true, true, true, random);
      // Stays true only while each kind number from 0 to kKindCount - 1 is found on at least one
      // piece.
      bool all = true;
      for (int k = 0; k < TP_MazePiece::kKindCount; ++k)
        all = all && std::any_of(m.pieces.begin(), m.pieces.end(),
                                 [k](const TP_MazePiece& p) { return static_cast<int>(p.kind) == k; });
      if (all) return seed;
    }
  }

  World world;
  SceneLoadResult scene;
  GameObject* mazeTemplate = nullptr;
  GameObject* root = nullptr;
};

TEST_F(TombpathMazeSceneTest, TheMazeTemplateHoldsEveryPieceTemplateWithItsComponentAndLayers) {
  auto* maze = mazeTemplate->GetComponent<TP_SmartMaze>();
  ASSERT_NE(maze, nullptr);
  EXPECT_TRUE(mazeTemplate->isTemplate());
  // An empty string means CheckTemplates found nothing to complain about; otherwise the text tells
  // what is wrong.
  EXPECT_EQ(maze->CheckTemplates(), "");
  for (const auto& [field, member] : kTemplateFields) {
    // The table holds pointers to members, so one loop reads each template field and can name it
    // when a check fails.
    GameObject* piece = (maze->*member).Get();
    ASSERT_NE(piece, nullptr) << field;
    EXPECT_TRUE(piece->isTemplate()) << field;
    EXPECT_EQ(piece->transform().parent(), nullptr) << field << " is a template root";
  }
  EXPECT_EQ(maze->blankWallTemplate->name(), "BlankWall") << "the view hides blank walls by this name";
  EXPECT_NE(maze->triggeredTrapsTemplate->GetComponent<TP_AreaTraps>(), nullptr);
  EXPECT_NE(maze->periodicTrapsTemplate->GetComponent<TP_PeriodicTrap>(), nullptr);
  EXPECT_NE(maze->elevatorTemplate->GetComponent<TP_Elevator>(), nullptr);
  EXPECT_NE(maze->anubisStatueTemplate->GetComponent<TP_AnubisStatue>(), nullptr);

  // The floor and the "Ground" below pieces that stand on a cell instead of a floor are on the
  // ground-ray layer (touches walk her there); everything else of the maze on its own.
  EXPECT_EQ(maze->floorTemplate->layer(), kFloorLayer);
  ASSERT_NE(maze->floorTemplate->GetComponent<BoxCollider>(), nullptr);
  // The list starts with the maze template and the piece templates, then grows with their
  // children, grandchildren and so on, until every object below them is in it.
  std::vector<GameObject*> all = {mazeTemplate};
  for (const auto& [field, member] : kTemplateFields) all.push_back((maze->*member).Get());
  // Walks by index because push_back may move the vector's storage, which would break an iterator.
  // The size is read again on each pass, so children added here get their own turn.
  for (size_t i = 0; i < all.size(); ++i)
    for (Transform* c : all[i]->transform().children()) all.push_back(&c->gameObject());
  for (GameObject* g : all) {
    const bool ground = g == maze->floorTemplate.Get() || g->name() == "Ground";
    EXPECT_EQ(g->layer(), ground ? kFloorLayer : kTombpathLayer) << g->name();
  }

  // The run's scene includes this file.
  std::vector<SceneIssue> errors;
  // Parsing reads the documents without creating objects in the world; the check needs only the
  // list of files that Main.json pulls in.
  auto main = SceneLoader::Parse(SceneLoader::DefaultScenesRoot(), "Main.json", errors);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(std::any_of(main->docs.begin(), main->docs.end(),
                          [](const auto& d) { return d->file.find("main/tombpath.json") != std::string::npos; }));
}

TEST_F(TombpathMazeSceneTest, TheBuilderPutsEveryPieceOfTheListAtItsCellInItsFragment) {
  // With every kind present, each branch of the piece loop below is reached at least once.
  const uint32_t seed = SeedWithEveryKind(286, 3);
  TP_SmartMaze* maze = AttachMaze();
  ASSERT_NE(maze, nullptr);
  // The search above has drawn from the shared generator, so the seed is set again right before
  // the build.
  Random::InitState(seed);
  maze->GenerateMaze(286, 3, true, true, true, true, true, true);

  // Fragment ids run from 0 to lastFragmentID and index this list directly, hence one entry more
  // than the last id.
  ASSERT_EQ(static_cast<int>(maze->fragmentsGO.size()), maze->lastFragmentID + 1);
  std::map<int, int> nextChild;  // per fragment, the child the next piece must be
  for (int id = 0; id <= maze->lastFragmentID; ++id) {
    GameObject* f = maze->fragmentsGO[id].Get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name(), "Fragment" + std::to_string(id));
    EXPECT_EQ(f->transform().parent(), &maze->transform());
    EXPECT_EQ(f->transform().localPosition(), Vec3::zero);
    EXPECT_FALSE(f->activeSelf()) << "fragments are built hidden";
    EXPECT_EQ(f->layer(), kTombpathLayer);
    // A fragment with floor -1 was merged into another. Its object stays, empty, so that the ids
    // after it still match their index.
    if (maze->GetFragmentFloor(id) == -1) {
      EXPECT_TRUE(f->transform().children().empty()) << "merged away";
    }
  }

  // The root stands at (10, 0, -4), so a maze centre of (20, 20) must reach the statue as (30,
  // 16).
  const int lookX = 10 + maze->mazeCenterX, lookZ = -4 + maze->mazeCenterZ;
  for (const TP_MazePiece& p : maze->pieces) {
    const auto& children = maze->fragmentsGO[p.fragment]->transform().children();
    // A fragment seen for the first time starts at 0. Pieces with fragments 0, 1, 0 must be child
    // 0 of fragment 0, child 0 of fragment 1 and child 1 of fragment 0, so the order of the list
    // is checked too.
    const int index = nextChild[p.fragment]++;
    // Stops the test before the index is used, since a missing child would be read past the end.
    ASSERT_LT(index, static_cast<int>(children.size()));
    GameObject& copy = children[index]->gameObject();
    // The kind's number is the row in kTemplateFields, so the table must keep the order of the
    // enum; a new kind needs its row at the same place.
    const GameObject* templ = (maze->*kTemplateFields[static_cast<int>(p.kind)].second).Get();
    ASSERT_NE(templ, nullptr);
    ASSERT_EQ(copy.name(), templ->name() + "(Clone)");
    ASSERT_EQ(copy.transform().localPosition(), Vector3(p.x, 0, p.z)) << copy.name();
    if (p.kind == Kind::Wall) {
      // DeltaAngle gives the shortest turn between two angles, so 630 and 270 count as equal, as
      // do 359.99 and 0 within the tolerance.
      EXPECT_NEAR(DeltaAngle(copy.transform().eulerAngles().y, p.yaw), 0.0f, 0.01f);
    }
    if (auto* e = copy.GetComponent<TP_Elevator>()) {
      EXPECT_EQ(e->destinationFragment, p.destinationFragment);
      EXPECT_EQ(e->directionUp, p.directionUp);
      EXPECT_EQ(e->isEntry, p.isEntry);
    }
    // Looked up by the base class, so traps of any type derived from it are checked.
    if (auto* trap = copy.GetComponent<TP_BaseTraps>()) {
      EXPECT_EQ(trap->destinationFragment, p.destinationFragment);
    }
    if (auto* statue = copy.GetComponent<TP_AnubisStatue>()) {
      EXPECT_TRUE(statue->isInited);
      EXPECT_EQ(statue->lookAtDirection.x, lookX) << "the maze centre in world cells";
      EXPECT_EQ(statue->lookAtDirection.z, lookZ);
    }
    // Checked both ways: a piece that asks for a floor has one as its child, and a piece that does
    // not ask has none.
    const Transform* beneath = copy.transform().Find("TP_MazeFloor(Clone)");
    EXPECT_EQ(beneath != nullptr, p.floorBeneath) << copy.name();
  }
  // The loop above proves that each piece has its object; equal counts prove that no fragment with
  // pieces holds an object beyond them.
  for (auto [id, used] : nextChild)
    EXPECT_EQ(used, static_cast<int>(maze->fragmentsGO[id]->transform().children().size())) << "fragment " << id;
}

TEST_F(TombpathMazeSceneTest, AWallTurnsToItsWorldYawWhateverTheMazeIsTurnedBy) {
  TP_SmartMaze* maze = AttachMaze();
  // With the maze turned by 30, a yaw written as a local rotation would end at 300 in the world
  // instead of 270.
  maze->transform().SetLocalRotation(Euler(0, 30, 0));
  // BuildScene is called directly on a list made by hand, so the test must also set the last
  // fragment id that generation would have set.
  maze->lastFragmentID = 0;
  TP_MazePiece wall;
  wall.kind = Kind::Wall;
  wall.fragment = 0;
  wall.x = 3;
  wall.z = 4;
  wall.setsYaw = true;
  // More than a full turn on purpose: 630 - 360 = 270, the angle expected below.
  wall.yaw = 630;
  maze->pieces = {wall};
  maze->BuildScene();
  Transform* copy = maze->fragmentsGO[0]->transform().Find("TP_MazeWall(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->eulerAngles().y, 270.0f, 0.01f);
}

// --- the fields the pieces see when they wake

// Each records, when it is created, the fields the builder sets.
class RecordingElevator : public TP_Elevator {
  TF_COMPONENT(RecordingElevator)
 public:
  // Start copies awoken, so startedAfterAwake becomes true only if Awake ran first.
  bool awoken = false, startedAfterAwake = false;
  // A value that is neither the template's -1 nor a fragment id, so an Awake that never ran cannot
  // pass for a right answer.
  int sawDestination = -99;
  bool sawUp = false, sawEntry = false;
  // Copies the fields at the moment of waking; if the builder set them later, the copies would
  // differ from the final values. The base class's Awake is not called.
  void Awake() override {
    awoken = true;
    sawDestination = destinationFragment;
    sawUp = directionUp;
    sawEntry = isEntry;
  }
  void Start() override { startedAfterAwake = awoken; }
};

class RecordingTrap : public TP_AreaTraps {
  TF_COMPONENT(RecordingTrap)
 public:
  int sawDestination = -99;
  void Awake() override { sawDestination = destinationFragment; }
};

class RecordingStatue : public TP_AnubisStatue {
  TF_COMPONENT(RecordingStatue)
 public:
  bool sawInited = false;
  Vector3 sawLookAt{};
  void Awake() override {
    sawInited = isInited;
    sawLookAt = lookAtDirection;
  }
};

// Uses no scene: the templates are bare objects with recording components, so what is seen comes
// from the builder alone.
TEST(TombpathMazeBuilder, PiecesWakeWithTheirFieldsSetWhenTheirFragmentFirstShows) {
  Log::SetEchoToStderr(false);
  World world;
  GameObject* mazeObject = world.CreateObject("Maze");
  auto* maze = mazeObject->AddComponent<TP_SmartMaze>();
  for (const auto& [field, member] : kTemplateFields) {
    GameObject* t = world.CreateObject(field);
    t->SetTemplate(true);
    maze->*member = t;
  }
  // The recorder derives from TP_Elevator, so it is found wherever that component is looked up,
  // and its copies do the recording.
  maze->elevatorTemplate->AddComponent<RecordingElevator>();
  maze->triggeredTrapsTemplate->AddComponent<RecordingTrap>();
  maze->periodicTrapsTemplate->AddComponent<TP_PeriodicTrap>();
  maze->anubisStatueTemplate->AddComponent<RecordingStatue>();
  ASSERT_EQ(maze->CheckTemplates(), "");

  // A maze with the statue.
  uint32_t seed = 1;
  // The statue is not in every maze, so a bare core is run with the same arguments as the
  // component below until a seed gives one.
  for (;; ++seed) {
    Random::InitState(seed);
    TP_EngineMazeRandom random;
    TP_MazeCore m;
    m.RunMaze(171, 3, true, true, false, false, true, true, random);
    if (m.anubisEnabled) break;
  }
  Random::InitState(seed);
  maze->GenerateMaze(171, 3, true, true, false, false, true, true);
  ASSERT_TRUE(maze->anubisEnabled);
  // A whole frame passes with the fragments still hidden, which gives a piece that wakes too early
  // the chance to show it.
  world.StepFrames(1);
  // The argument true includes inactive objects; without it the pieces in hidden fragments would
  // not be found.
  auto lifts = mazeObject->GetComponentsInChildren<RecordingElevator>(true);
  auto traps = mazeObject->GetComponentsInChildren<RecordingTrap>(true);
  auto statues = mazeObject->GetComponentsInChildren<RecordingStatue>(true);
  ASSERT_GT(lifts.size(), 1u);
  ASSERT_GT(traps.size(), 0u);
  ASSERT_EQ(statues.size(), 1u);
  for (auto* e : lifts) EXPECT_FALSE(e->awoken) << "nothing wakes inside a hidden fragment";

  for (int id = 0; id <= maze->lastFragmentID; ++id) maze->SetFragmentEnabled(id, true);
  // Showing the fragments lets the pieces wake, and this frame gives Start its turn before the
  // records are read.
  world.StepFrames(1);
  int entries = 0, linked = 0;
  for (auto* e : lifts) {
    EXPECT_TRUE(e->startedAfterAwake);
    EXPECT_EQ(e->sawDestination, e->destinationFragment);
    EXPECT_EQ(e->sawUp, e->directionUp);
    EXPECT_EQ(e->sawEntry, e->isEntry);
    // A bool adds 0 or 1, so this counts the entry elevators; the maze must have exactly one.
    entries += e->isEntry;
    linked += e->destinationFragment >= 0;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_GT(linked, 0) << "set values differ from the template's -1";
  int lower = 0;
  for (auto* t : traps) {
    EXPECT_EQ(t->sawDestination, t->destinationFragment);
    // Equal values alone would also pass if the builder set nothing and both stayed at the
    // default, so at least one trap must lead to a fragment above 0.
    lower += t->destinationFragment > 0;
  }
  EXPECT_GT(lower, 0) << "set values differ from the template's 0";
  EXPECT_TRUE(statues[0]->sawInited);
  // The maze stands at the origin here, so the centre needs no offset, unlike in the scene test.
  EXPECT_EQ(statues[0]->sawLookAt.x, maze->mazeCenterX);
  EXPECT_EQ(statues[0]->sawLookAt.z, maze->mazeCenterZ);
}

// --- reads, switches and the log

TEST_F(TombpathMazeSceneTest, TheLogTellsDepthEntranceExitAndTheRealTimeTaken) {
  TP_SmartMaze* maze = AttachMaze();
  Random::InitState(3);
  maze->GenerateMaze(70, 2, false, true, false, false, true, true);
  std::vector<std::string> info;
  for (const LogLine& l : Log::Lines())
    if (l.level == LogLevel::Info &&
        (l.text.find("Fragment ") != std::string::npos || l.text.find("Depth") != std::string::npos ||
         l.text.find("Maze Generation") != std::string::npos))
      info.push_back(l.text);
  // Exactly four lines: depth, entrance, exit and time. A repeated or missing line fails here,
  // before the indexes below are used.
  ASSERT_EQ(info.size(), 4u);
  EXPECT_EQ(info[0], " Depth 70 Floors 2");
  // The fragments are dressed from the bottom floor up: the exit's may come first.
  std::vector<std::string> fragments = {info[1], info[2]};
  // Sorting puts "Entry" before "Exit", since n comes before x, whichever was logged first.
  std::sort(fragments.begin(), fragments.end());
  EXPECT_EQ(fragments[0], "Entry Fragment " + std::to_string(maze->GetEntranceFragmentID()));
  EXPECT_EQ(fragments[1].rfind("Exit Fragment ", 0), 0u);
  const std::string prefix = "Maze Generation Complete in: ";
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix; it must hold before the number after it is cut out.
  ASSERT_EQ(info[3].rfind(prefix, 0), 0u);
  // No frame is stepped in this test, so a time above zero can only come from a clock that runs on
  // its own.
  EXPECT_GT(std::stof(info[3].substr(prefix.size())), 0.0f) << "the frame clock stood still; this one does not";

  EXPECT_EQ(maze->GetEntrancePositionX(), maze->entrancePosition.x);
  EXPECT_EQ(maze->GetTotalGold(), maze->totalGold);
  EXPECT_GT(maze->GetTotalGold() + maze->GetTotalAmbers(), 0);
  maze->ShowMaze();
  for (int id = 0; id <= maze->lastFragmentID; ++id)
    EXPECT_EQ(maze->fragmentsGO[id]->activeSelf(), id == maze->GetEntranceFragmentID());
  // The ids just below and just above the valid range must change nothing. With the entrance then
  // switched off, the loop below would find any fragment they had shown by mistake.
  maze->SetFragmentEnabled(-1, true);
  maze->SetFragmentEnabled(maze->lastFragmentID + 1, true);
  maze->SetFragmentEnabled(maze->GetEntranceFragmentID(), false);
  for (const Ref<GameObject>& f : maze->fragmentsGO) EXPECT_FALSE(f->activeSelf());
}

TEST_F(TombpathMazeSceneTest, ASecondGenerationReplacesTheFirstMaze) {
  TP_SmartMaze* maze = AttachMaze();
  maze->GenerateMaze(70, 2, false, true, false, false, true, true);
  maze->GenerateMaze(52, 2, false, true, false, false, true, true);
  // Objects of the first maze are removed at the flush, so the children can be counted only after
  // it.
  world.FlushDestroyed();
  // The maze's direct children are its fragments and nothing else, so a leftover of the first maze
  // would make the counts differ.
  EXPECT_EQ(maze->transform().children().size(), maze->fragmentsGO.size());
  EXPECT_EQ(maze->kMaxBranchDepth, 13);
}

// --- bad input

TEST_F(TombpathMazeSceneTest, BadArgumentsOrMissingTemplatesAreLoggedOnceAndBuildNothing) {
  struct Case {
    // Text that the single error line must contain, so each case also proves that the message
    // names its cause.
    std::string names;
    // Valid defaults: a case about a template fails for that template and not for its numbers.
    int depth = 70, floors = 2;
    TemplateField cleared = nullptr;
    bool elevatorWithoutComponent = false;
  };
  std::vector<Case> cases = {{"iDepth", -1},
                             {"iDepth", 507},
                             {"iMaxNumberOfFloors", 70, 0},
                             {"iMaxNumberOfFloors", 70, 4},
                             {"elevatorTemplate has no TP_Elevator", 70, 2, nullptr, true}};
  // Adds a case for each template field, so a field added to the table is covered without a change
  // here.
  for (const auto& [field, member] : kTemplateFields)
    cases.push_back({std::string("missing template ") + field, 70, 2, member});
  // This template exists but lacks the component, so it gets past a check for null and must be
  // caught by the one for TP_Elevator.
  GameObject* bareElevator = world.CreateObject("BareElevator");
  bareElevator->SetTemplate(true);
  for (const Case& c : cases) {
    // A fresh copy for each case keeps a cleared field from spoiling the next one.
    TP_SmartMaze* maze = AttachMaze();
    if (c.cleared) maze->*c.cleared = nullptr;
    if (c.elevatorWithoutComponent) maze->elevatorTemplate = bareElevator;
    // Cleared after attaching, so that only lines logged by GenerateMaze are counted.
    Log::Clear();
    maze->GenerateMaze(c.depth, c.floors, true, true, false, false, true, true);
    int errors = 0;
    for (const LogLine& l : Log::Lines()) {
      if (l.level != LogLevel::Error) continue;
      ++errors;
      EXPECT_NE(l.text.find(c.names), std::string::npos) << l.text;
    }
    // One error per case: the first problem must end the call without further messages.
    EXPECT_EQ(errors, 1) << c.names;
    EXPECT_FALSE(Log::Contains("Maze Generation Complete")) << c.names;
    EXPECT_TRUE(maze->fragmentsGO.empty()) << c.names;
    EXPECT_TRUE(maze->transform().children().empty()) << c.names;
    // The piece list must be empty as well as the scene, so a refused call leaves no half-made
    // maze data behind.
    EXPECT_TRUE(maze->pieces.empty()) << c.names;
  }
}

}  // namespace
}  // namespace tf::tptest
