// Agents on a surface: speed, warps, destinations, holes, rebuilds, facing, determinism and
// where their pass sits in the frame.
#include "tests/engine/nav/NavTestUtil.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>

namespace tf::test {
namespace {

// Sixty steps make one second, so an agent of speed 2 covers 2 units in 60 frames.
constexpr float kDt = 1.0f / 60.0f;

// Cells are one unit square and centred on whole coordinates. Ten cells from x0 = 0 therefore
// cover x from -0.5 to 9.5 and z from -0.5 to 0.5, which is where the half-unit edges in the tests
// come from.
std::vector<NavCell> Corridor(int length, int x0 = 0) {
  std::vector<NavCell> cells;
  for (int x = 0; x < length; ++x) cells.push_back({static_cast<float>(x0 + x), 0});
  return cells;
}

// The tolerance holds for each axis on its own. A tolerance of 0 asks for equal values and is used
// where an agent must not have moved at all.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class AgentTest : public NavWorldTest {
 protected:
  // Steps until the agent stands at `goal` (or `maxFrames` pass), checking every frame that it
  // stands on a listed cell. Returns the frames taken, -1 when it never arrived.
  int WalkTo(NavMeshAgent* a, const Vector3& goal, int maxFrames, float* maxZ = nullptr) {
    for (int f = 1; f <= maxFrames; ++f) {
      // The step comes before the arrival check, so a successful walk returns at least 1 and
      // callers can test for more than 0.
      world.Step(kDt);
      Vector3 p = Pos(a);
      if (!OnListedCell(surface(), p)) {
        ADD_FAILURE() << "frame " << f << ": off the cells at (" << p.x << ", " << p.z << ")";
        return -1;
      }
      // The value is only ever raised, so the caller has to set a starting value first.
      if (maxZ) *maxZ = std::max(*maxZ, p.z);
      if (Flat(p, goal) < 1e-3f) return f;
    }
    return -1;
  }
};

// --- speed

TEST_F(AgentTest, DistanceAfterTwoSecondsIsSpeedTimesScaledTime) {
  // The distance is speed times scale times 2 s: speed 5 at scale 2 gives 20. A negative speed
  // counts as standing still, not as walking backwards.
  struct Case {
    float speed;
    float scale;
    bool stopped;
    float distance;
  } cases[] = {
      {1, 1, false, 2},  {3.5f, 1, false, 7}, {0.5f, 1, false, 1}, {2, 0.5f, false, 2}, {5, 2, false, 20},
      {4, 0, false, 0},  {0, 1, false, 0},    {-3, 1, false, 0},   {3, 1, true, 0},
  };
  // Also on the colony's map near x = 20000, where a float holds only steps of 1/512 unit: a
  // slow agent stepping in world floats would lose a few percent each frame there. That map is
  // laid cell by cell onto an empty surface.
  for (int x0 : {0, 19900}) {
    if (x0 == 0) {
      ASSERT_TRUE(surface().Build(Corridor(80, x0)));
    } else {
      ASSERT_TRUE(surface().Build({}));
      ASSERT_TRUE(surface().SetCells(Corridor(80, x0), {}));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "at " << x0 << " speed " << c.speed << " scale " << c.scale << " stopped "
                                      << c.stopped);
      world.time().timeScale = c.scale;
      NavMeshAgent* a = MakeAgent({static_cast<float>(x0), 0, 0}, c.speed);
      a->isStopped = c.stopped;
      // The goal is 70 units off and the fastest case covers 20, so arriving early cannot cut a
      // distance short.
      ASSERT_TRUE(a->SetDestination({static_cast<float>(x0 + 70), 0, 0}));
      world.StepFrames(120, kDt);
      // Speed 0.5 moves 0.0083 units a frame, about 4.27 float steps near x = 20000. Rounding that
      // to 4 on each frame would lose 6 percent, well outside the 1 percent allowed. The small
      // constant leaves room in the cases that expect 0.
      EXPECT_NEAR(Pos(a).x - static_cast<float>(x0), c.distance, c.distance * 0.01f + 1e-5f);
      EXPECT_FLOAT_EQ(Pos(a).z, 0);
      world.Destroy(&a->gameObject());
    }
  }
}

TEST_F(AgentTest, WalksTheCornersOfItsPathAtExactlyItsSpeedAndStopsAtTheEnd) {
  // An L: along z = 0 to x = 10, then up x = 10 to z = 10. The shortest way bends round the
  // inner corner (9.5, 0.5).
  std::vector<NavCell> cells = Corridor(11);
  for (int z = 1; z <= 10; ++z) cells.push_back({10, static_cast<float>(z)});
  ASSERT_TRUE(surface().Build(cells));
  NavMeshAgent* a = MakeAgent({0, 0, 0}, 3);
  ASSERT_TRUE(a->SetDestination({10, 0, 10}));
  const Vector3 corner{9.5f, 0, 0.5f}, end{10, 0, 10};
  const float leg1 = Flat({0, 0, 0}, corner), leg2 = Flat(corner, end);
  EXPECT_NEAR(a->remainingDistance(), leg1 + leg2, 1e-3f);
  // Gives the place on the path after s units of walking; beyond the full length it stays at the
  // end.
  auto along = [&](float s) {
    if (s <= leg1) return Vector3{0, 0, 0} + (corner - Vector3{0, 0, 0}) * (s / leg1);
    if (s <= leg1 + leg2) return corner + (end - corner) * ((s - leg1) / leg2);
    return end;
  };
  // Each leg is about 9.513 units, so 19.026 units at speed 3 take 381 frames. The 30 extra frames
  // show that the agent rests at the end and does not overshoot.
  const int frames = static_cast<int>(std::ceil((leg1 + leg2) / 3 / kDt)) + 30;
  for (int f = 1; f <= frames; ++f) {
    world.Step(kDt);
    SCOPED_TRACE(testing::Message() << "frame " << f);
    // A step is 0.05 units and the corner lies 190.26 steps away. Frame 191 must therefore spend
    // 0.013 units before the corner and the other 0.037 after it; stopping at the corner would
    // fall outside the tolerance.
    ExpectNear(Pos(a), along(3 * kDt * static_cast<float>(f)), 2e-3f);
  }
  ExpectNear(Pos(a), end, 1e-5f);
  EXPECT_NEAR(a->remainingDistance(), 0, 1e-5f);
  // Arriving does not clear the path, so hasPath cannot serve as a test for still being on the
  // way.
  EXPECT_TRUE(a->hasPath());
}

// --- warp

TEST_F(AgentTest, WarpWorksBeforeAwakeUnderAnInactiveParentAndTheAgentWalksFromThere) {
  ASSERT_TRUE(surface().Build(Corridor(30)));
  GameObject* root = world.CreateObject("root");
  // The offset tells world from local positions: if Warp wrote (5, 0, 0) as a local position, the
  // agent would stand at (6, 0, 2).
  root->transform().SetPosition({1, 0, 2});
  root->SetActive(false);
  GameObject* droid = world.CreateObject("droid");
  droid->SetTemplate(true);
  droid->AddComponent<NavMeshAgent>()->speed = 2;

  GameObject* copy = world.Instantiate(*droid, &root->transform());
  auto* a = copy->GetComponent<NavMeshAgent>();
  ASSERT_NE(a, nullptr);
  ASSERT_FALSE(a->awoken());
  EXPECT_TRUE(a->Warp({5, 0, 0}));
  ExpectNear(Pos(a), {5, 0, 0}, 1e-5f);
  EXPECT_TRUE(a->isOnSurface());
  EXPECT_TRUE(a->SetDestination({25, 0, 0}));
  world.StepFrames(30, kDt);  // inactive: no steps
  ExpectNear(Pos(a), {5, 0, 0}, 1e-5f);

  root->SetActive(true);
  world.StepFrames(60, kDt);
  // The destination given while inactive is still in force: 60 frames at speed 2 lead from x = 5
  // to 7.
  ExpectNear(Pos(a), {7, 0, 0}, 1e-3f);
}

TEST_F(AgentTest, WarpSnapsToTheNearestSurfacePointWithinTwoUnits) {
  // The gap runs from x = 4.5 to 5.5, so 5.2 is 0.3 from the right edge and 0.7 from the left.
  // Height does not count towards the two units: the third case is 3 units up but only 1.2 beside
  // the row.
  ASSERT_TRUE(surface().Build(CellsFromRows({"#####.####"})));  // x 0..9 at z 0, x 5 missing
  struct Case {
    Vector3 asked;
    bool onSurface;
    Vector3 placed;
  } cases[] = {
      {{5.2f, 0, 0}, true, {5.5f, 0, 0}},    // a missing cell: its nearer edge
      {{4.9f, 0, 0}, true, {4.5f, 0, 0}},
      {{3, 3, 1.7f}, true, {3, 0, 0.5f}},    // above and beside the row
      {{-1.5f, 0, 0}, true, {-0.5f, 0, 0}},
      {{11.4f, 0, 1.4f}, false, {11.4f, 0, 1.4f}},  // 2.1 units from the corner (9.5, 0.5)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "warp to " << c.asked.x << ", " << c.asked.z);
    NavMeshAgent* a = MakeAgent({0, 0, 0});
    // A warp that finds no surface returns false but still moves the agent to the place asked for,
    // as the last case shows.
    EXPECT_EQ(a->Warp(c.asked), c.onSurface);
    EXPECT_EQ(a->isOnSurface(), c.onSurface);
    ExpectNear(Pos(a), c.placed, 1e-4f);
    EXPECT_FALSE(a->hasPath());
    world.Destroy(&a->gameObject());
  }
}

TEST_F(AgentTest, FarOffTheSurfaceAnAgentStaysLogsOnceAndWaitsForGround) {
  ASSERT_TRUE(surface().Build(Corridor(10)));
  NavMeshAgent* a = MakeAgent({50, 0, 50});
  EXPECT_FALSE(a->isOnSurface());
  EXPECT_FALSE(a->SetDestination({5, 0, 0}));
  world.StepFrames(60, kDt);
  ExpectNear(Pos(a), {50, 0, 50}, 0);
  // Sixty frames off the surface and a refused destination add no further message.
  EXPECT_EQ(Log::Count("not within 2 units"), 1);

  // Ground laid under it puts it on the surface in its next step.
  ASSERT_TRUE(surface().SetCells({{50, 50}, {51, 50}}, {}));
  world.Step(kDt);
  EXPECT_TRUE(a->isOnSurface());
  EXPECT_TRUE(a->SetDestination({51, 0, 50}));
  world.StepFrames(60, kDt);
  ExpectNear(Pos(a), {51, 0, 50}, 1e-4f);
  EXPECT_EQ(Log::Count("not within 2 units"), 1);
}

TEST_F(AgentTest, WithoutASurfaceAgentsStayWhereTheyAre) {
  NavMeshAgent* early = MakeAgent({3, 0, 0});  // no surface yet
  EXPECT_FALSE(early->isOnSurface());
  ExpectNear(Pos(early), {3, 0, 0}, 0);
  // Having no surface at all gives the same message as standing too far from one.
  EXPECT_EQ(Log::Count("not within 2 units"), 1);

  ASSERT_TRUE(surface().Build(Corridor(20)));
  world.Step(kDt);
  EXPECT_TRUE(early->isOnSurface());
  ASSERT_TRUE(early->SetDestination({15, 0, 0}));
  world.StepFrames(30, kDt);
  const Vector3 at = Pos(early);
  EXPECT_GT(at.x, 3.5f);

  // Building from no cells takes all the ground away. The agent keeps its last place exactly, and
  // the destination it accepted before is now refused.
  ASSERT_TRUE(surface().Build({}));
  world.StepFrames(30, kDt);
  ExpectNear(Pos(early), at, 0);
  EXPECT_FALSE(early->isOnSurface());
  EXPECT_FALSE(early->SetDestination({15, 0, 0}));
}

TEST_F(AgentTest, MovedByCodeTheAgentGoesOnFromItsNewPlace) {
  ASSERT_TRUE(surface().Build(Corridor(30)));
  NavMeshAgent* a = MakeAgent({0, 0, 0}, 2);
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));
  world.StepFrames(30, kDt);
  // Writes to the transform in the middle of a walk, without Warp. The next step has to start from
  // this position and not from one the agent remembers.
  a->transform().SetPosition({12, 0, 0.2f});
  world.StepFrames(60, kDt);
  // The way left is about 8 units and the agent walks 2 of them, a quarter: x goes from 12 to 14
  // and z from 0.2 to 0.15.
  ExpectNear(Pos(a), {14, 0, 0.15f}, 0.01f);  // 2 units from (12, 0.2) towards (20, 0)
  world.StepFrames(300, kDt);
  ExpectNear(Pos(a), {20, 0, 0}, 1e-4f);
}

// --- destinations

TEST_F(AgentTest, DestinationIsTheNearestSurfacePointWithinFiveUnits) {
  ASSERT_TRUE(surface().Build(Corridor(21)));
  NavMeshAgent* a = MakeAgent({0, 0, 0}, 2);
  // The point lies 3.5 units beyond the corridor's edge at z = 0.5, so the destination is moved
  // onto that edge.
  EXPECT_TRUE(a->SetDestination({10, 0, 4}));
  ExpectNear(a->destination(), {10, 0, 0.5f}, 1e-4f);
  world.StepFrames(30, kDt);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // (10, 0, 6) is 5.5 units from the edge and (40, 0, 0) is 19.5 from the corridor's end. A
  // refused destination, NaN included, must leave the old destination and path as they were.
  for (Vector3 bad : {Vector3{10, 0, 6}, Vector3{40, 0, 0}, Vector3{nan, 0, 0}, Vector3{0, 0, nan}}) {
    EXPECT_FALSE(a->SetDestination(bad));
    ExpectNear(a->destination(), {10, 0, 0.5f}, 1e-4f);
    EXPECT_TRUE(a->hasPath());
  }
  EXPECT_EQ(Log::Count("no destination at"), 1);  // once per agent

  // With the 30 frames before, this makes 5.5 s or 11 units of walking, enough for the path of
  // about 10.01.
  world.StepFrames(300, kDt);
  ExpectNear(Pos(a), {10, 0, 0.5f}, 1e-4f);
}

TEST_F(AgentTest, ADestinationSetInUpdateIsFollowedInTheSameFrameBeforeAnimation) {
  // The engine's real module list, so the order is the one the game runs with.
  World full;
  AddRegisteredModules(full, ModuleContext{});
  auto* module = full.GetModule<NavModule>();
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(module->surface().Build(Corridor(30)));

  // Static because a local class cannot use the function's ordinary variables, and the registry
  // makes the behaviour without arguments.
  static float seenX = -1;
  struct SeeX : StateBehaviour {
    void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) override { seenX = a.transform().position().x; }
  };
  // A static initializer runs once per process, so running the test again does not register the
  // name twice.
  static const bool registered = StateBehaviourRegistry::Register("NavTestSeeX", [] { return std::make_unique<SeeX>(); });
  ASSERT_TRUE(registered);
  struct Chase : Component {
    TF_COMPONENT(Chase)
   public:
    NavMeshAgent* agent = nullptr;
    void Update() override { agent->SetDestination({25, 0, 0}); }
  };

  GameObject* g = full.CreateObject("walker");
  auto* a = g->AddComponent<NavMeshAgent>();
  a->speed = 3;
  a->Warp({0, 0, 0});
  std::string error;
  auto graph = AnimatorController::FromJson(
      nlohmann::json::parse(R"({"layers":[{"states":[{"name":"walk","behaviours":["NavTestSeeX"]}]}]})"), "walk",
      &error);
  ASSERT_TRUE(graph) << error;
  g->AddComponent<Animator>()->runtimeAnimatorController = graph;
  // The agent has to be set before the first step, because Update uses it without a check.
  g->AddComponent<Chase>()->agent = a;

  for (int f = 1; f <= 5; ++f) {
    full.Step(kDt);
    // Already in frame 1 the agent has moved 0.05 units, so its pass must run after Update has set
    // the destination.
    EXPECT_NEAR(Pos(a).x, 3 * kDt * static_cast<float>(f), 1e-5f) << "frame " << f;
    if (f > 1) {  // the state updates from its second evaluation on
      // Exact equality is meant: an animation pass that ran before the agents' would see the
      // position of the frame before, 0.05 units behind.
      EXPECT_EQ(seenX, Pos(a).x) << "frame " << f;
    }
  }
}

// --- holes and corners

TEST_F(AgentTest, AroundAHoleEveryFrameStandsOnACellAndTheAgentArrives) {
  ASSERT_TRUE(surface().Build(SquareWithHole(15, 5)));  // hole: x and z 5..9
  // The missing cells leave a gap from 4.5 to 9.5 on both axes. The last case starts at z = 4.6,
  // just past the gap's lower edge, and ends at x = 4.4, just outside its left edge, so the path
  // has to hug the corners.
  struct Case {
    Vector3 from, to;
  } cases[] = {
      {{1, 0, 7}, {13, 0, 7}},    // straight through the middle
      {{1, 0, 1}, {13, 0, 13}},   // the diagonal crosses the hole
      {{4, 0, 4}, {10, 0, 10}},   // from corner to corner
      {{7, 0, 13}, {7, 0, 1}},
      {{13, 0, 4.6f}, {4.4f, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from.x << ", " << c.from.z << " to " << c.to.x << ", " << c.to.z);
    NavMeshAgent* a = MakeAgent(c.from, 4);
    ASSERT_TRUE(a->SetDestination(c.to));
    // 600 frames at speed 4 allow 40 units, over twice the longest way here, about 18.4 units for
    // the diagonal.
    EXPECT_GT(WalkTo(a, c.to, 600), 0);
    world.Destroy(&a->gameObject());
  }
}

TEST_F(AgentTest, CellsTouchingOnlyAtACornerAreNotAWay) {
  ASSERT_TRUE(surface().Build(CellsFromRows({"#.", ".#"})));  // (0, 0) and (1, 1)
  NavMeshAgent* a = MakeAgent({0, 0, 0}, 2);
  // True means that the point lies on the surface, not that a way leads there.
  EXPECT_TRUE(a->SetDestination({1, 0, 1}));  // on the surface, out of reach
  for (int f = 0; f < 120; ++f) {
    world.Step(kDt);
    ASSERT_LE(Pos(a).x, 0.5f + 1e-4f);
    ASSERT_LE(Pos(a).z, 0.5f + 1e-4f);
  }
  // The two cells share only the point (0.5, 0.5). With no way across, the agent walks to the
  // nearest place it can reach and waits there.
  ExpectNear(Pos(a), {0.5f, 0, 0.5f}, 1e-3f);
}

// --- rebuilds

TEST_F(AgentTest, RemovingTheCellsUnderAPathReroutesTheAgent) {
  // A ring: the short way along z = 0, the long way over z = 2.
  ASSERT_TRUE(surface().Build(CellsFromRows({"#########", "#.......#", "#########"})));
  NavMeshAgent* a = MakeAgent({1, 0, 0}, 2);
  ASSERT_TRUE(a->SetDestination({7, 0, 0}));
  world.StepFrames(30, kDt);
  const Vector3 before = Pos(a);
  // Takes out one cell of the short side, so the path the agent is following no longer holds.
  ASSERT_TRUE(surface().SetCells({}, {{5, 0}}));
  ExpectNear(Pos(a), before, 0);  // kept until its next step
  world.Step(kDt);
  // Finding a new way must not make the agent jump: it may move no further than one step, 2/60 of
  // a unit.
  EXPECT_LE(Flat(Pos(a), before), 2 * kDt + 1e-4f);
  float maxZ = 0;
  EXPECT_GT(WalkTo(a, {7, 0, 0}, 900, &maxZ), 0);
  // The open middle ends at z = 1.5, so an agent that really went round must have come at least
  // that far.
  EXPECT_GE(maxZ, 1.5f - 1e-3f);  // round the inner corners of the far side
}

TEST_F(AgentTest, AgentsCrossATileRebuiltAheadOfThem) {
  ASSERT_TRUE(surface().Build(Corridor(100)));
  NavMeshAgent* a = MakeAgent({2, 0, 0}, 10);
  ASSERT_TRUE(a->SetDestination({95, 0, 0}));
  world.StepFrames(10, kDt);
  // Rebuild a tile ahead of the agent twice: a cell out and back in, on the tile's edges.
  const NavTileCoord tile = surface().TileOf(60, 0);
  // Searches outwards from cell 60 for the tile's first and last cell, so the test does not depend
  // on the tile size.
  int first = 60, last = 60;
  while (surface().TileOf(first - 1, 0) == tile) --first;
  while (surface().TileOf(last + 1, 0) == tile) ++last;
  for (int x : {first, last}) {
    ASSERT_TRUE(surface().SetCells({}, {{static_cast<float>(x), 0}}));
    // Changing a cell on the tile's edge must rebuild this tile alone and leave its neighbours as
    // they are.
    ASSERT_EQ(surface().lastRebuiltTiles(), std::vector<NavTileCoord>{tile});
    // A step after each change makes the agent meet the surface both with and without the cell.
    world.Step(kDt);
    ASSERT_TRUE(surface().SetCells({{static_cast<float>(x), 0}}, {}));
    world.Step(kDt);
  }
  EXPECT_GT(WalkTo(a, {95, 0, 0}, 600), 0);
}

// --- facing

TEST_F(AgentTest, AMovingAgentTurnsItsYawTowardsItsMotion) {
  ASSERT_TRUE(surface().Build(Corridor(60)));
  // Yaw 90 faces +x and 270 faces -x. At 90 degrees a second, 30 frames turn 45 degrees, which
  // gives 45 one way and 315 the other. An angular speed of zero or less turns the agent at once,
  // so one frame is enough to reach 90.
  struct Case {
    float angularSpeed;
    float from, to;
    int frames;
    float yaw;
  } cases[] = {
      {720, 10, 50, 60, 90}, {90, 10, 50, 30, 45}, {0, 10, 50, 1, 90}, {-5, 10, 50, 1, 90}, {720, 50, 10, 60, 270},
      {90, 50, 10, 30, 315},  // from facing +z the short way to -x is through 315
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angular speed " << c.angularSpeed << " towards " << c.to);
    NavMeshAgent* a = MakeAgent({c.from, 0, 0}, 2);
    a->angularSpeed = c.angularSpeed;
    ASSERT_TRUE(a->SetDestination({c.to, 0, 0}));
    world.StepFrames(c.frames, kDt);
    EXPECT_NEAR(a->transform().eulerAngles().y, c.yaw, 0.05f);
    EXPECT_NEAR(a->transform().eulerAngles().x, 0, 1e-3f);
    world.Destroy(&a->gameObject());
  }
}

TEST_F(AgentTest, AnAgentThatDoesNotMoveLeavesItsRotationToTheCode) {
  ASSERT_TRUE(surface().Build(Corridor(60)));
  NavMeshAgent* stopped = MakeAgent({10, 0, 0}, 2);
  NavMeshAgent* unturned = MakeAgent({10, 0, 0}, 2, "unturned");
  unturned->updateRotation = false;
  for (NavMeshAgent* a : {stopped, unturned}) {
    ASSERT_TRUE(a->SetDestination({50, 0, 0}));
    a->transform().SetRotation(Euler(0, 30, 0));  // an attacker turned to its enemy
  }
  stopped->isStopped = true;
  world.StepFrames(60, kDt);
  EXPECT_NEAR(stopped->transform().eulerAngles().y, 30, 1e-3f);
  ExpectNear(Pos(stopped), {10, 0, 0}, 0);
  EXPECT_NEAR(unturned->transform().eulerAngles().y, 30, 1e-3f);
  // Switching updateRotation off stops only the turning: the agent still walks its 2 units.
  EXPECT_NEAR(Pos(unturned).x, 12, 1e-3f);
}

// --- determinism

// Spread over the map, none in its big hole (x and z 12..17).
Vector3 ChaseStart(int i) {
  // 7 shares no factor with 30, so the 30 values of x all differ and no two agents start in the
  // same place.
  float x = static_cast<float>((i * 7) % 30), z = static_cast<float>((i * 11) % 30);
  // Moves starts in or right beside the big hole past its far side: agent 23 would get (11, 13)
  // and starts at (11, 21) instead.
  if (x >= 11 && x <= 18 && z >= 11 && z <= 18) z += 8;
  return {x, 0, z};
}

std::vector<Vector3> ChaseForTenSeconds(bool* ok) {
  // Each call builds its own world, so the second run takes nothing over from the first through
  // it.
  World w;
  auto* module = w.AddModule<NavModule>();
  std::vector<NavCell> cells = SquareWithHole(30, 6);
  // Cuts a second hole, 3 by 7 cells. Agent 5 gets the start (5, 25) inside it, and its Warp snaps
  // it to the edge at x = 5.5.
  cells.erase(std::remove_if(cells.begin(), cells.end(), [](const NavCell& c) { return c.x >= 3 && c.x < 6 && c.z >= 20 && c.z < 27; }),
              cells.end());
  *ok = module->surface().Build(cells, 0);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 30; ++i) {
    GameObject* g = w.CreateObject("agent" + std::to_string(i));
    auto* a = g->AddComponent<NavMeshAgent>();
    // Speeds run from 1.5 to 4.4, so the agents do not move in step.
    a->speed = 1.5f + 0.1f * static_cast<float>(i);
    a->Warp(ChaseStart(i));
    agents.push_back(a);
  }
  for (int f = 0; f < 600; ++f) {
    // Each agent chases the one seven places on, with agent 23 chasing agent 0. All destinations
    // are set before the step, so they come from the positions after the last frame and not from a
    // half-moved crowd.
    for (int i = 0; i < 30; ++i) agents[static_cast<size_t>(i)]->SetDestination(agents[static_cast<size_t>((i + 7) % 30)]->transform().position());
    w.Step(kDt);
  }
  std::vector<Vector3> out;
  for (NavMeshAgent* a : agents) {
    out.push_back(a->transform().position());
    // The cells are checked only for the final positions here, not on every frame as in WalkTo.
    if (!OnListedCell(module->surface(), out.back())) {
      *ok = false;
      ADD_FAILURE() << out.back().x << " " << out.back().z;
    }
  }
  return out;
}

TEST(AgentDeterminismTest, ThirtyAgentsChasingEachOtherMoveAlikeInTwoRuns) {
  Log::SetEchoToStderr(false);
  bool ok1 = false, ok2 = false;
  std::vector<Vector3> first = ChaseForTenSeconds(&ok1), second = ChaseForTenSeconds(&ok2);
  ASSERT_TRUE(ok1 && ok2);
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes, so even the last bit of each position must agree. This is stricter than ==,
  // which takes 0 and -0 as equal.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
  // Two runs in which nobody walked would also be alike, so this makes sure that most agents ended
  // more than a unit from their start.
  int moved = 0;
  for (int i = 0; i < 30; ++i)
    if (Flat(first[static_cast<size_t>(i)], ChaseStart(i)) > 1) ++moved;
  EXPECT_GT(moved, 20);
}

// --- scene data

TEST(AgentSceneFieldsTest, AgentsReadTheirSettingsFromSceneFiles) {
  World world;
  const char* text = R"({
  "format": 1,
  "objects": [
    {"name": "droid", "components": {"NavMeshAgent": {"speed": 2.5, "angularSpeed": 90, "isStopped": true, "updateRotation": false}}},
    {"name": "plain", "components": {"NavMeshAgent": {}}}
  ]
})";
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "nav.json", text, errors);
  // Stops here on a parse error, because the next line dereferences the result.
  ASSERT_NE(parsed, nullptr) << FormatIssues(errors);
  SceneLoadResult r = SceneLoader::Build(world, *parsed);
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  auto* d = r.Find("droid")->GetComponent<NavMeshAgent>();
  EXPECT_FLOAT_EQ(d->speed, 2.5f);
  EXPECT_FLOAT_EQ(d->angularSpeed, 90);
  EXPECT_TRUE(d->isStopped);
  EXPECT_FALSE(d->updateRotation);
  // An empty component object keeps the defaults. The droid's angularSpeed, isStopped and
  // updateRotation all differ from them, so a field the loader skipped would show up above.
  auto* p = r.Find("plain")->GetComponent<NavMeshAgent>();
  EXPECT_FLOAT_EQ(p->angularSpeed, 720);
  EXPECT_FALSE(p->isStopped);
  EXPECT_TRUE(p->updateRotation);
}

}  // namespace
}  // namespace tf::test
