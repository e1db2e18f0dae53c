// The maze's sizes and its carving: which neighbour a branch may open, how a step chooses
// between going on, stepping back and changing floor, and what a floor change leaves behind.
#include "tests/games/tombpath/TombpathMazeTestSupport.h"

namespace tf::tptest {
namespace {

// Branch depth is a quarter of the depth, rounded down, and branch length is four thirds of that
// result, rounded down again. Depth 70 gives 17 and then 68 / 3 = 22, not 70 / 3 = 23, so the
// length has to come from the rounded value.
TEST(TombpathMazeSizes, DepthGivesGridSizeBranchDepthAndBranchLength) {
  struct Case {
    int depth, size, branchDepth, branchLength;
  };
  const Case cases[] = {{52, 15, 13, 17},  {70, 15, 17, 22},   {171, 16, 42, 56},
                        {286, 19, 71, 94}, {379, 22, 94, 125}, {506, 25, 126, 168}};
  for (const Case& c : cases) {
    TP_MazeCore m;
    m.SetSizes(c.depth, 3);
    EXPECT_EQ(m.kMaxMazeSize, c.size) << "depth " << c.depth;
    EXPECT_EQ(m.kMaxBranchDepth, c.branchDepth) << "depth " << c.depth;
    EXPECT_EQ(m.kMaxBranchLength, c.branchLength) << "depth " << c.depth;
  }
}

TEST(TombpathMazeSizes, CentreCrossOpensOnFloorOneWithTwoOrThreeFloors) {
  for (int floors : {2, 3}) {
    TP_MazeCore m;
    m.SetSizes(70, floors);
    m.ResetModel();
    EXPECT_EQ(m.mazeCenterFloor, 1) << floors << " floors";
    const int c = m.mazeCenterX;
    EXPECT_EQ(c, 7);
    const TP_Cell centre{c, c, 1};
    // The order of the arms is their branch number: +x is 0, -x is 1, +z is 2 and -z is 3.
    const std::vector<TP_Cell> first = {{c + 1, c, 1}, {c - 1, c, 1}, {c, c + 1, 1}, {c, c - 1, 1}};
    EXPECT_FALSE(m.ExistWall(c, c, 1));
    EXPECT_EQ(m.isVisited(centre), 0);
    for (int b = 0; b < 4; ++b) {
      EXPECT_FALSE(m.ExistWall(first[b].x, first[b].z, 1));
      EXPECT_EQ(m.isVisited(first[b]), b);
      EXPECT_EQ(m.fragments(first[b]), 0);
      EXPECT_EQ(m.longestPath[b], std::vector<TP_Cell>{first[b]});
    }
    // Branch 0's list holds the centre as well: it counts towards the gate and the depth.
    EXPECT_EQ(m.branchDepth[0], (std::vector<TP_Cell>{centre, first[0]}));
    EXPECT_EQ(m.branchDepth[3], std::vector<TP_Cell>{first[3]});
    EXPECT_EQ(m.GetDepth(), 5);
    EXPECT_EQ(m.GetFragmentSize(0), 5);
    EXPECT_EQ(m.lastFragmentID, 0);
  }
}

TEST(TombpathMazeSizes, DepthAndFloorCountOutsideTheGameAreRefused) {
  struct Case {
    int depth, floors;
    const char* names;  // the argument the refusal names, "" when accepted
  };
  const Case cases[] = {
      {-1, 2, "iDepth"}, {507, 3, "iDepth"}, {70, 0, "iMaxNumberOfFloors"}, {70, 4, "iMaxNumberOfFloors"},
      {0, 1, ""},        {506, 3, ""}};
  for (const Case& c : cases) {
    const std::string refusal = TP_MazeCore::CheckArguments(c.depth, c.floors);
    // An accepted case has an empty name, which rfind finds at 0 in any string, so this check
    // decides nothing there. The comparison of the two empty() results is what catches a valid
    // pair being refused.
    EXPECT_EQ(refusal.rfind(c.names, 0), 0u) << refusal;
    EXPECT_EQ(refusal.empty(), std::string(c.names).empty()) << c.depth << " " << c.floors;
  }
  // Depth 600 is over the limit of 506, so the run must stop before it sizes the grid, places a
  // piece or draws a number. 40 is the size a fresh core holds.
  TP_MazeCore m;
  ScriptedRandom random;
  EXPECT_FALSE(m.RunMaze(600, 2, false, true, false, false, true, true, random));
  EXPECT_TRUE(m.pieces.empty());
  EXPECT_TRUE(random.draws.empty());
  EXPECT_EQ(m.kMaxMazeSize, 40) << "a refused run changes nothing";
}

// ------------------------------------------------------------------ CanEscavate

TEST(TombpathMazeCarving, CanEscavateKeepsPassagesApartAndOffTheEdge) {
  struct Case {
    const char* what;
    TP_Cell source;
    // 1 is -x, 2 is +x, 3 is -z, 4 is +z, 5 is floor + 1 and 6 is floor - 1. A branch's last move
    // uses the same numbers for the four moves on a floor, with 0 for none.
    int direction;
    std::vector<TP_Cell> alsoOpen;
    bool allowed;
  };
  // On a grid of 15 a target at x = 12 is refused and one at x = 11 is allowed. For a +x move from
  // (7, 7) the target is (8, 7): an open cell at (8, 8) or (9, 8) blocks it, while (7, 8), level
  // with the source, does not. A floor change is checked against open cells on the arrival floor,
  // up to two cells away, yet (9, 7) is accepted.
  const Case cases[] = {
      {"target at x = 2", {3, 7, 1}, 1, {}, false},
      {"target at x = N - 3", {11, 7, 1}, 2, {}, false},
      {"target at x = N - 4", {10, 7, 1}, 2, {}, true},
      {"target at z = 2", {7, 3, 1}, 3, {}, false},
      {"open cell beside the target", {7, 7, 1}, 2, {{8, 8, 1}}, false},
      {"open cell diagonally beyond the target (+x)", {7, 7, 1}, 2, {{9, 8, 1}}, false},
      {"open cell diagonally beyond the target (+z)", {7, 7, 1}, 4, {{6, 9, 1}}, false},
      {"open cell beside the source only", {7, 7, 1}, 2, {{7, 8, 1}}, true},
      {"floor change into solid rock", {7, 7, 1}, 6, {}, true},
      {"floor change with an open cell at x + 1, z + 2", {7, 7, 1}, 6, {{8, 9, 0}}, false},
      {"floor change with an open cell at x - 2, z - 2", {7, 7, 1}, 6, {{5, 5, 0}}, false},
      {"floor change with an open cell at x + 2", {7, 7, 1}, 6, {{9, 7, 0}}, true},
      {"floor change off the maze", {7, 7, 1}, 5, {}, false},
  };
  for (const Case& c : cases) {
    TP_MazeCore m;
    MakeSolid(m, 15, 2);
    Open(m, c.source.x, c.source.z, c.source.floor, 0);
    for (const TP_Cell& o : c.alsoOpen) Open(m, o.x, o.z, o.floor, 0);
    EXPECT_EQ(m.CanEscavate(c.source.x, c.source.z, c.source.floor, c.direction), c.allowed) << c.what;
  }
}

// ------------------------------------------------------------------ EscavateMaze

// One branch's state, carved by branch 1.
struct Branch {
  // The stack is the current trail with its tip at the back, the list holds the branch's opened
  // cells, and the longest trail has its deepest cell in front. A step back shortens the stack but
  // not the list.
  std::vector<TP_Cell> stack, list, longest;
  int last = 0;
};

// A straight corridor (5..7, 7) on `floor`, carved towards +x and ending at (7, 7).
Branch Corridor(TP_MazeCore& m, int floor, int floors = 2) {
  MakeSolid(m, 15, floors);
  Branch b;
  for (int x = 5; x <= 7; ++x) {
    Open(m, x, 7, floor, 0, 1);
    b.stack.push_back({x, 7, floor});
  }
  b.list = b.stack;
  // Copied in reverse, because the longest trail runs from the deepest cell back to the start.
  b.longest.assign(b.stack.rbegin(), b.stack.rend());
  b.last = 2;
  return b;
}

void Step(TP_MazeCore& m, Branch& b, ScriptedRandom& random) {
  m.random = &random;
  m.EscavateMaze(b.stack, b.list, b.longest, b.last, 1);
}

// The upper bound of the pick among the candidates; 0 when the step drew none.
int PickBound(const ScriptedRandom& r) {
  // A step draws its two rolls as values and the pick as an integer, so the first integer draw is
  // the pick and its upper bound is the number of candidates.
  for (const auto& d : r.draws)
    if (d.kind == ScriptedRandom::DrawKind::Int) return static_cast<int>(d.high);
  return 0;
}

TEST(TombpathMazeCarving, GoingStraightOnIsListedTwice) {
  // Candidates in order: x + 1 twice (the last move), z - 1, z + 1; x - 1 is where it came from.
  struct Case {
    int pick;
    TP_Cell opened;
    int last;
  };
  // The entries are +x, +x, -z and +z, so going straight on has two chances in four. Picks 0 and 1
  // open the same cell, and the last move becomes the direction taken.
  const Case cases[] = {{0, {8, 7, 1}, 2}, {1, {8, 7, 1}, 2}, {2, {7, 6, 1}, 3}, {3, {7, 8, 1}, 4}};
  for (const Case& c : cases) {
    TP_MazeCore m;
    Branch b = Corridor(m, 1);
    ScriptedRandom random;
    random.V(1).V(0).I(c.pick);  // no step back; rB 0 keeps the floor where it is
    Step(m, b, random);
    EXPECT_TRUE(random.UsedUp());
    EXPECT_EQ(PickBound(random), 4);
    EXPECT_EQ(b.stack.back(), c.opened) << "pick " << c.pick;
    EXPECT_EQ(b.last, c.last);
    EXPECT_EQ(b.list.back(), c.opened);
    EXPECT_EQ(m.isVisited(c.opened), 1);
    EXPECT_EQ(m.fragments(c.opened), 0);
    EXPECT_EQ(m.GetFragmentSize(0), 4);
    EXPECT_EQ(b.longest.front(), c.opened) << "the longest trail starts at its deepest cell";
    EXPECT_EQ(b.longest.size(), 4u);
  }
}

TEST(TombpathMazeCarving, AWonBackRollStepsBackThoughThePassageCouldGoOn) {
  // pBack = 0.25 sqrt(3) / sqrt(100) = 0.0433 for a stack of three cells.
  for (float rA : {0.0f, 0.04f, 0.05f}) {
    // The stack of three drops to two at 0.0 and 0.04, which lie below 0.0433, and grows to four
    // at 0.05. The pick is left unscripted, since only its presence matters.
    TP_MazeCore m;
    Branch b = Corridor(m, 1);
    ScriptedRandom random;
    random.V(rA).V(0);
    Step(m, b, random);
    const bool back = rA < 0.0433f;
    EXPECT_EQ(b.stack.size(), back ? 2u : 4u) << "rA " << rA;
    EXPECT_EQ(random.Count(ScriptedRandom::DrawKind::Int), back ? 0 : 1) << "rA " << rA;
    if (back) {
      EXPECT_EQ(b.last, 0);
      EXPECT_EQ(random.draws.size(), 2u) << "both rolls are drawn on every step";
    }
  }
}

TEST(TombpathMazeCarving, AFullStackAFullListOrAnElevatorCellOnlyStepsBack) {
  enum class Limit { Stack, List, Elevator };
  for (Limit limit : {Limit::Stack, Limit::List, Limit::Elevator}) {
    TP_MazeCore m;
    Branch b = Corridor(m, 1);
    if (limit == Limit::Stack) m.kMaxBranchLength = 3;
    if (limit == Limit::List) m.kMaxBranchDepth = 3;
    // An index of 0 or more marks an elevator cell; -1 means none.
    if (limit == Limit::Elevator) m.elevators(7, 7, 1) = 0;
    ScriptedRandom random;
    // The first 1 loses the roll for stepping back and the second would admit a floor change, so
    // the limit alone forces the step back.
    random.V(1).V(1);
    Step(m, b, random);
    EXPECT_EQ(b.stack.size(), 2u) << static_cast<int>(limit);
    EXPECT_EQ(b.list.size(), 3u);
    EXPECT_EQ(b.last, 0);
    EXPECT_EQ(random.draws.size(), 2u) << static_cast<int>(limit);
  }
}

TEST(TombpathMazeCarving, AFragmentOf148CellsGrowsOneOf149OnlyChangesFloor) {
  struct Case {
    int size;
    int candidates;  // four on the floor plan and one floor change, or the floor change alone
  };
  for (const Case c : {Case{148, 5}, Case{149, 1}}) {
    TP_MazeCore m;
    Branch b = Corridor(m, 1);
    // At 148 cells the candidates are +x twice, -z, +z and the floor change, so the last pick is
    // 4. At 149 the fragment takes no more cells on its own floor, and the floor change is pick 0.
    m.fragmentsSize[0] = c.size;
    ScriptedRandom random;
    random.V(1).V(1).I(c.candidates - 1);  // the last candidate is the floor change
    Step(m, b, random);
    EXPECT_EQ(PickBound(random), c.candidates) << "size " << c.size;
    EXPECT_EQ(m.lastFragmentID, 1) << "size " << c.size;
    EXPECT_EQ(b.stack.back().floor, 0);
  }
}

TEST(TombpathMazeCarving, OnlyTheTipOfAStraightCorridorChangesFloor) {
  // Full fragments leave the floor change as the only candidate there is.
  struct Case {
    const char* what;
    int offered;
  };
  const Case cases[] = {{"tip of a straight corridor", 1}, {"just past a corner", 0}, {"centre cross", 0}};
  for (const Case& c : cases) {
    TP_MazeCore m;
    Branch b;
    if (std::string(c.what) == "centre cross") {
      m.SetSizes(70, 2);
      m.ResetModel();
      b.stack = b.list = b.longest = {{8, 7, 1}};
      b.last = 2;
    } else {
      b = Corridor(m, 1);
      if (std::string(c.what) == "just past a corner") Open(m, 6, 6, 1, 0, 1);  // a turn behind the tip
    }
    m.fragmentsSize[0] = 149;
    ScriptedRandom random;
    random.V(1).V(1);
    if (c.offered) random.I(0);
    Step(m, b, random);
    EXPECT_EQ(PickBound(random), c.offered) << c.what;
    EXPECT_EQ(m.lastFragmentID, c.offered ? 1 : 0) << c.what;
  }
}

TEST(TombpathMazeCarving, TheFloorChangesGoWhereThereIsAFloor) {
  struct Case {
    int floors, from;
    int pick;
    int bound;
    int arrives;
  };
  // Floor 0 is the top, so going up means a smaller index. From floor 1 of three, pick 0 arrives
  // on 2 and pick 1 on 0; on an end floor one of the two drops out and the bound is 1.
  const Case cases[] = {
      {2, 1, 0, 1, 0},  // two floors, centre floor 1: only up
      {2, 0, 0, 1, 1},  // from the top floor only down
      {3, 1, 0, 2, 2},  // three floors: down first, then up
      {3, 1, 1, 2, 0},
  };
  for (const Case& c : cases) {
    TP_MazeCore m;
    Branch b = Corridor(m, c.from, c.floors);
    m.fragmentsSize[0] = 149;
    ScriptedRandom random;
    random.V(1).V(1).I(c.pick);
    Step(m, b, random);
    EXPECT_EQ(PickBound(random), c.bound) << c.floors << " floors from " << c.from;
    EXPECT_EQ(b.stack.back().floor, c.arrives) << c.floors << " floors from " << c.from;
  }
}

TEST(TombpathMazeCarving, AFloorChangeAddsAFragmentLinksTheElevatorsAndOpensXPlusOne) {
  TP_MazeCore m;
  Branch b = Corridor(m, 1);
  m.fragmentsSize[0] = 149;
  ScriptedRandom random;
  random.V(1).V(1).I(0);
  Step(m, b, random);
  ASSERT_EQ(m.lastFragmentID, 1);
  EXPECT_EQ(m.fragmentsSize, (std::vector<int32_t>{149, 2}));
  // An elevator cell stores the fragment at its other end, so the two cells must name each other's
  // fragment.
  EXPECT_EQ(m.elevators(7, 7, 1), 1) << "the tip leads to the new fragment";
  EXPECT_EQ(m.elevators(7, 7, 0), 0) << "the arrival leads back";
  EXPECT_EQ(m.elevators(8, 7, 0), -1);
  for (TP_Cell c : {TP_Cell{7, 7, 0}, TP_Cell{8, 7, 0}}) {
    EXPECT_FALSE(m.ExistWall(c.x, c.z, c.floor));
    EXPECT_EQ(m.fragments(c), 1);
    EXPECT_EQ(m.isVisited(c), 1);
  }
  EXPECT_EQ(b.stack.size(), 5u);
  EXPECT_EQ(b.stack.back(), (TP_Cell{8, 7, 0})) << "the trail leaves the elevator towards x + 1";
  EXPECT_EQ(b.list.back(), (TP_Cell{8, 7, 0}));
  EXPECT_EQ(b.list[3], (TP_Cell{7, 7, 0}));
  EXPECT_EQ(b.last, 0);
  EXPECT_EQ(b.longest.size(), 5u);
  EXPECT_EQ(b.longest.front(), (TP_Cell{8, 7, 0}));

  // The next step on the arrival's trail never leaves through the elevator cell either.
  b.stack.pop_back();
  // The pop leaves the arrival cell (7, 7, 0) as the tip of a trail of four. Neither roll asks for
  // a step back, so it is the elevator rule that shortens the trail to three without a pick.
  ScriptedRandom again;
  again.V(1).V(1);
  Step(m, b, again);
  EXPECT_EQ(b.stack.size(), 3u);
  EXPECT_EQ(PickBound(again), 0);
}

}  // namespace
}  // namespace tf::tptest
