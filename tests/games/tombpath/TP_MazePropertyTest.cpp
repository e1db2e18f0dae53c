// Whole generator runs over many seeds: what every generated maze must hold, whatever the
// draws. Two things the rules allow are counted and printed, not asserted: wall pieces standing
// on an open cell (beside a floor change's x + 1 cell the passages of two fragments may touch,
// and both wall rings cover the other's cell) and traps that drop into the exit branch behind
// the statue.
#include "engine/core/Random.h"
#include "games/tombpath/TP_EngineMazeRandom.h"
#include "tests/games/tombpath/TombpathMazeTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace tf::tptest {
namespace {

struct Config {
  int depth;
  int floors;
};

class TombpathMazeProperties : public ::testing::TestWithParam<Config> {};

using CellKey = std::tuple<int, int, int>;

// Checks one maze; adds what it counts to `seams` and `trapsBehindGate`.
void CheckMaze(const TP_MazeCore& m, uint32_t seed, int& seams, int& trapsBehindGate) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  const int n = m.kMaxMazeSize, floors = m.kMaxMazeFloors;

  std::map<CellKey, int> branchCells;  // cells of the branch lists (junction cells are not)
  for (const auto& list : m.branchDepth)
    for (const TP_Cell& c : list) ++branchCells[{c.x, c.z, c.floor}];
  std::vector<int> cellsPerFragment(m.lastFragmentID + 1, 0);

  for (int x = 0; x < n; ++x)
    for (int z = 0; z < n; ++z)
      for (int f = 0; f < floors; ++f) {
        if (m.ExistWall(x, z, f)) continue;
        const int id = m.fragments(x, z, f);
        ASSERT_GE(id, 0) << "open cell " << x << "," << z << "," << f << " has no fragment";
        ASSERT_TRUE(x >= 3 && x <= n - 3 && z >= 3 && z <= n - 3) << x << "," << z;
        EXPECT_NE(m.elements(x, z, f), Elements::Empty) << "carved cell left undressed";
        if (branchCells.count({x, z, f})) ++cellsPerFragment[id];
        const int to = m.elevators(x, z, f);
        if (to == -1) continue;
        const int toFloor = m.GetFragmentFloor(to);
        ASSERT_TRUE(toFloor == f - 1 || toFloor == f + 1) << "elevator to floor " << toFloor << " from " << f;
        EXPECT_EQ(m.fragments(x, z, toFloor), to);
        EXPECT_EQ(m.elevators(x, z, toFloor), id) << "the linked elevator leads back";
      }
  for (int id = 0; id <= m.lastFragmentID; ++id) {
    EXPECT_LE(m.fragmentsSize[id], 149);
    EXPECT_EQ(m.fragmentsSize[id], cellsPerFragment[id]) << "fragment " << id << " size counts its carved cells";
  }

  // One main piece per carved cell; one pickup per floor and trap cell; totals.
  std::map<CellKey, int> main, pickups;
  int gold = 0, ambers = 0, pedestals = 0, disablers = 0, chests = 0;
  for (const TP_MazePiece& p : m.pieces) {
    const CellKey key{p.x, p.z, p.floor};
    ASSERT_EQ(m.GetFragmentFloor(p.fragment), p.floor);
    if (p.IsWall()) {
      if (p.kind == Kind::Wall && !m.ExistWall(p.x, p.z, p.floor)) ++seams;
      continue;
    }
    EXPECT_EQ(m.fragments(p.x, p.z, p.floor), p.fragment) << "a piece in another fragment's cell";
    if (p.IsPickup()) {
      ++pickups[key];
      (p.kind == Kind::Gold ? gold : ambers) += 1;
      continue;
    }
    ++main[key];
    pedestals += p.kind == Kind::ItemPedestal;
    disablers += p.kind == Kind::TrapsDisabler;
    chests += p.kind == Kind::MusicChest;
    if (p.kind == Kind::TriggeredTraps || p.kind == Kind::PeriodicTraps) {
      ASSERT_LT(p.floor + 1, floors) << "no trap on the bottom floor";
      EXPECT_EQ(m.elements(p.x, p.z, p.floor + 1), Elements::Floor) << "a trap above something but floor";
      EXPECT_EQ(p.destinationFragment, m.fragments(p.x, p.z, p.floor + 1));
      if (m.anubisEnabled && m.IsOnBranch(m.exitBranchID, p.x, p.z, p.floor + 1)) ++trapsBehindGate;
    }
  }
  for (int x = 0; x < n; ++x)
    for (int z = 0; z < n; ++z)
      for (int f = 0; f < floors; ++f) {
        const CellKey key{x, z, f};
        EXPECT_EQ(main[key], m.ExistWall(x, z, f) ? 0 : 1) << x << "," << z << "," << f;
        const Elements e = m.elements(x, z, f);
        const bool rolls = e == Elements::Floor || e == Elements::TriggeredTraps || e == Elements::PeriodicTraps;
        EXPECT_EQ(pickups[key], rolls ? 1 : 0) << x << "," << z << "," << f;
      }
  EXPECT_EQ(m.totalGold, gold);
  EXPECT_EQ(m.totalAmbers, ambers);
  EXPECT_EQ(m.totalItemPedestal, pedestals);
  EXPECT_EQ(m.totalTrapsDisabler, disablers);
  EXPECT_EQ(m.totalMusicChest, chests);

  // Roles and the fixed cells.
  EXPECT_GE(m.GetEntranceFragmentID(), 0);
  EXPECT_EQ(m.fragments(m.entrancePosition), m.GetEntranceFragmentID());
  EXPECT_EQ(m.elements(m.entrancePosition), Elements::Entrance);
  const int roles[] = {m.entranceBranchID, m.exitBranchID, m.sideBranch1ID, m.sideBranch2ID};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(roles[i], roles[j]);
  EXPECT_FALSE(m.ExistElevetor(m.entrancePosition.x, m.entrancePosition.z, m.entrancePosition.floor));
  EXPECT_FALSE(m.ExistElevetor(m.exitPosition.x, m.exitPosition.z, m.exitPosition.floor));
  if (m.hasExit) {
    EXPECT_EQ(m.elements(m.exitPosition), Elements::Exit);
  }
  if (m.anubisEnabled) {
    const TP_Cell staff = m.anubisStaffPosition;
    EXPECT_FALSE(m.ExistElevetor(staff.x, staff.z, staff.floor));
    EXPECT_EQ(m.elements(staff), Elements::AnubisStaff);
    EXPECT_EQ(m.elements(m.anubisStatuePosition), Elements::AnubisStatue);
  }
  EXPECT_EQ(std::count(m.logLines.begin(), m.logLines.end(), "Entry Fragment " + std::to_string(m.entranceFragmentID)),
            1);
}

TEST_P(TombpathMazeProperties, EveryGeneratedMazeHoldsTogether) {
  const Config c = GetParam();
  int seams = 0, mazesWithSeams = 0, trapsBehindGate = 0, gates = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Random::InitState(seed);
    TP_EngineMazeRandom random;
    TP_MazeCore m;
    // Half the mazes ask for the gate, as the view does; every third one also has chests
    // and disablers, which the view leaves off.
    const bool anubis = seed % 2 == 0;
    const bool extras = seed % 3 == 0;
    ASSERT_TRUE(m.RunMaze(c.depth, c.floors, anubis, true, extras, extras, true, true, random));
    ASSERT_EQ(m.logLines.front(), " Depth " + std::to_string(c.depth) + " Floors " + std::to_string(c.floors));
    const int before = seams;
    CheckMaze(m, seed, seams, trapsBehindGate);
    mazesWithSeams += seams > before;
    gates += m.anubisEnabled;
    if (HasFatalFailure()) return;
  }
  std::printf(
      "[ counts   ] depth %d, %d floors: %d of 200 mazes with %d wall pieces on open cells; "
      "%d gates, %d traps dropping into the exit branch behind the statue\n",
      c.depth, c.floors, mazesWithSeams, seams, gates, trapsBehindGate);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TombpathMazeProperties,
                         ::testing::Values(Config{52, 2}, Config{70, 2}, Config{286, 3}, Config{506, 3}),
                         [](const auto& info) {
                           return "Depth" + std::to_string(info.param.depth) + "Floors" +
                                  std::to_string(info.param.floors);
                         });

}  // namespace
}  // namespace tf::tptest
