// Junction loops from a side branch and the fragment merges they cause.
#include "tests/games/tombpath/TombpathMazeTestSupport.h"

namespace tf::tptest {
namespace {

// Branch numbers that Open stamps on carved cells. The junction loop runs for kSide, and
// TwoPassages makes kExit the exit branch, so a D stamped with kExit is the one it must not reach.
constexpr int kSide = 1;
constexpr int kExit = 3;

// A side-branch cell C = (5, 7) in fragment 0 and, one wall further along +x, D = (7, 7)
// carved by `dBranch` in fragment `dFragment`.
void TwoPassages(TP_MazeCore& m, int dBranch, int dFragment) {
  MakeSolid(m, 15, 2);
  m.exitBranchID = kExit;
  Open(m, 5, 7, 0, 0, kSide);
  Open(m, 7, 7, 0, dFragment, dBranch);
}

// Opens +x only: one draw per direction and cell, the first below the junction chance.
void Junctions(TP_MazeCore& m, ScriptedRandom& random) {
  random.V(0).V(1).V(1).V(1);
  m.random = &random;
  m.EscavateJunctions({{5, 7, 0}}, kSide);
}

TEST(TombpathMazeJunctions, AJunctionNeverLeadsIntoTheExitBranch) {
  struct Case {
    int dBranch;
    bool opens;
  };
  for (const Case c : {Case{kExit, false}, Case{0, true}, Case{kSide, true}}) {
    TP_MazeCore m;
    TwoPassages(m, c.dBranch, 1);
    ScriptedRandom random;
    Junctions(m, random);
    EXPECT_EQ(random.draws.size(), 4u) << "one draw per direction, whatever opens";
    EXPECT_EQ(!m.ExistWall(6, 7, 0), c.opens) << "D carved by branch " << c.dBranch;
    if (c.opens) {
      EXPECT_EQ(m.isVisited(6, 7, 0), kSide);
      EXPECT_EQ(m.fragments(6, 7, 0), 1) << "the junction joins D's fragment";
      EXPECT_EQ(m.fragments(5, 7, 0), 1);
    }
  }
}

TEST(TombpathMazeJunctions, AJunctionNeedsSolidRockAroundItsWallAndNoElevator) {
  // Each case spoils one condition of a setup that otherwise opens: D of branch 0 in fragment 1,
  // as the test above shows.
  enum class Block { RockBeside, ElevatorAtC, ElevatorAtD, MissedRoll };
  for (Block block : {Block::RockBeside, Block::ElevatorAtC, Block::ElevatorAtD, Block::MissedRoll}) {
    TP_MazeCore m;
    TwoPassages(m, 0, 1);
    if (block == Block::RockBeside) Open(m, 6, 8, 0, 1, 0);
    if (block == Block::ElevatorAtC) m.elevators(5, 7, 0) = 1;
    // Zero is a real link, to fragment 0, and -1 stands for no elevator; a check that took 0 for
    // none would open the wall here.
    if (block == Block::ElevatorAtD) m.elevators(7, 7, 0) = 0;
    ScriptedRandom random;
    random.V(block == Block::MissedRoll ? 0.25f : 0.0f).V(1).V(1).V(1);
    m.random = &random;
    m.EscavateJunctions({{5, 7, 0}}, kSide);
    EXPECT_TRUE(m.ExistWall(6, 7, 0)) << static_cast<int>(block);
  }
}

TEST(TombpathMazeJunctions, ALoopInsideOneFragmentOpensOnlyUpTo74Cells) {
  for (int size : {74, 75}) {
    TP_MazeCore m;
    TwoPassages(m, 0, 0);
    // The size is set by hand because the limit goes by this counter and not by the carved cells,
    // of which there are only two.
    m.fragmentsSize[0] = size;
    ScriptedRandom random;
    Junctions(m, random);
    EXPECT_EQ(!m.ExistWall(6, 7, 0), size == 74) << "size " << size;
    EXPECT_EQ(m.fragmentsSize[0], size) << "a loop merges nothing and adds no size";
    EXPECT_EQ(m.lastFragmentID, 0);
  }
}

TEST(TombpathMazeJunctions, AMergeRelabelsTheFloorRemapsElevatorsAndLeavesTheSourceEmpty) {
  TP_MazeCore m;
  TwoPassages(m, 0, 2);
  Open(m, 5, 8, 0, 0, kSide);
  Open(m, 5, 9, 0, 0, kSide);
  Open(m, 7, 8, 0, 2, 0);
  Open(m, 10, 10, 1, 1, 0);  // fragment 1 on the floor below
  // Elevators that lead into the source, on both floors.
  m.elevators(5, 9, 0) = 1;
  // Only this link names fragment 0, the one merged away, so it must become 2 although it lies on
  // the other floor. None of the three stands at C or D, where an elevator would keep the wall
  // shut.
  m.elevators(10, 10, 1) = 0;
  m.elevators(7, 8, 0) = 1;
  // These sizes differ from the carved counts, so the merged 70 can only be 30 + 40; the junction
  // cell itself adds nothing.
  m.fragmentsSize = {30, 1, 40};
  ScriptedRandom random;
  Junctions(m, random);

  ASSERT_FALSE(m.ExistWall(6, 7, 0));
  for (TP_Cell c : {TP_Cell{5, 7, 0}, TP_Cell{5, 8, 0}, TP_Cell{5, 9, 0}, TP_Cell{6, 7, 0}})
    EXPECT_EQ(m.fragments(c), 2) << c.x << "," << c.z;
  EXPECT_EQ(m.elevators(10, 10, 1), 2) << "the elevator below now leads into the merged area";
  EXPECT_EQ(m.elevators(5, 9, 0), 1) << "elevators naming another fragment keep it";
  EXPECT_EQ(m.fragmentsSize[2], 70);
  EXPECT_EQ(m.fragmentsSize[0], 0);
  // Fragment 0 keeps its number but has no cell left, hence no floor and no map; the wall and
  // dressing passes below must cope with such an id.
  EXPECT_EQ(m.GetFragmentFloor(0), -1);
  EXPECT_FALSE(m.CreateFragmentMap(0).has_value());

  m.InstantiateWalls();
  m.DressFragments();
  for (const TP_MazePiece& p : m.pieces) EXPECT_NE(p.fragment, 0) << "no piece for the merged-away fragment";
  // Without this the loop above would also pass on an empty piece list.
  EXPECT_GT(CountPieces(m, Kind::Wall, 2), 0);
}

}  // namespace
}  // namespace tf::tptest
