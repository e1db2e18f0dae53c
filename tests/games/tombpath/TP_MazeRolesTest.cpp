// The branches' roles and the Anubis gate.
#include "tests/games/tombpath/TombpathMazeTestSupport.h"

namespace tf::tptest {
namespace {

// Branch b's longest trail runs from (b, 9) (deepest) to (b, 1) (its first cell).
void Trails(TP_MazeCore& m) {
  // x holds the branch and z the depth, so a position in a test tells which trail, and which end
  // of it, it was taken from. The front entry is the deepest cell.
  for (int b = 0; b < 4; ++b) {
    m.longestPath[b].clear();
    for (int z = 9; z >= 1; --z) m.longestPath[b].push_back({b, z, 0});
  }
}

TEST(TombpathMazeRoles, FourDifferentRolesAreDrawnUntilTheyDiffer) {
  TP_MazeCore m;
  Trails(m);
  ScriptedRandom random;
  // exit 2; entrance 2 again, then 1; side 1: 2, 1, then 3; side 2: 0.
  random.I(2).I(2).I(1).I(2).I(1).I(3).I(0);
  m.random = &random;
  m.ChooseBranchRoles();
  // Seven values serve four roles; a duplicate accepted without a new draw would leave some of
  // them over.
  EXPECT_TRUE(random.UsedUp());
  for (const auto& d : random.draws) EXPECT_EQ(d.high, 4.0f) << "every role is drawn from 0 to 3";
  EXPECT_EQ(m.exitBranchID, 2);
  EXPECT_EQ(m.entranceBranchID, 1);
  EXPECT_EQ(m.sideBranch1ID, 3);
  EXPECT_EQ(m.sideBranch2ID, 0);
  EXPECT_EQ(m.entrancePosition, (TP_Cell{1, 9, 0})) << "the deepest cell of the entrance's longest trail";
  EXPECT_EQ(m.exitPosition, (TP_Cell{2, 9, 0}));
}

TEST(TombpathMazeRoles, TheGateNeedsATenCellSideBranchAndATenCellExitBranch) {
  struct Case {
    size_t side1, side2, exit;
    bool asked;
    bool on;
    // -1 where the gate stays off; it is not read there, since the loop moves on first.
    int staffBranch;
  };
  // Roles: exit 2, side 1 is branch 3, side 2 is branch 0.
  const Case cases[] = {
      {10, 1, 10, true, true, 3},     {9, 9, 10, true, false, -1}, {1, 10, 10, true, true, 0},
      {10, 10, 9, true, false, -1},   {10, 10, 10, true, true, 0}, {11, 10, 10, true, true, 3},
      {30, 30, 30, false, false, -1},
  };
  for (const Case& c : cases) {
    TP_MazeCore m;
    Trails(m);
    m.exitBranchID = 2;
    m.entranceBranchID = 1;
    m.sideBranch1ID = 3;
    m.sideBranch2ID = 0;
    // Only the lengths count here. The cells are fillers, because the staff and statue positions
    // come from the longest trails.
    m.branchDepth[3].assign(c.side1, TP_Cell{});
    m.branchDepth[0].assign(c.side2, TP_Cell{});
    m.branchDepth[2].assign(c.exit, TP_Cell{});
    // No trail holds this cell, so it shows that a gate left off does not move the staff.
    m.anubisStaffPosition = m.anubisStatuePosition = {-1, -1, -1};
    m.OpenAnubisGate(c.asked);
    EXPECT_EQ(m.anubisEnabled, c.on) << c.side1 << " " << c.side2 << " " << c.exit << " " << c.asked;
    if (!c.on) {
      EXPECT_EQ(m.anubisStaffPosition, (TP_Cell{-1, -1, -1}));
      continue;
    }
    // The staff goes to the longer side branch, at its deepest cell: 11 against 10 picks branch 3,
    // while 10 against 10 picks branch 0.
    EXPECT_EQ(m.anubisStaffPosition, (TP_Cell{c.staffBranch, 9, 0})) << "ties go to side 2";
    EXPECT_EQ(m.anubisStatuePosition, (TP_Cell{2, 1, 0})) << "the exit branch's first cell";
  }
}

}  // namespace
}  // namespace tf::tptest
