// Sections: helpers; the whole run; carving; junctions and merges; maps and walls; dressing;
// placements and treasure.
#include "games/tombpath/TP_MazeCore.h"

#include <algorithm>
#include <cmath>

namespace tf {
namespace {

// ------------------------------------------------------------------ helpers

struct Offset {
  int dx;
  int dz;
  // +1 goes down a floor: an elevator counts as going up when its destination has the smaller
  // floor index.
  int df;
};

// By direction code: 1 x - 1, 2 x + 1, 3 z - 1, 4 z + 1, 5 floor + 1, 6 floor - 1.
constexpr Offset kDirection[7] = {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};

float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// A step on the floor plan, for the dressing's shape tests.
struct Side {
  int dx;
  int dz;
  constexpr Side operator-() const { return {-dx, -dz}; }
};
constexpr Side kPlusX{1, 0};
constexpr Side kMinusX{-1, 0};
constexpr Side kPlusZ{0, 1};
constexpr Side kMinusZ{0, -1};
// The order matters for seeded runs: EscavateJunctions makes one draw per side in this order, so
// reordering gives another maze from the same seed.
constexpr Side kSides[4] = {kPlusX, kMinusX, kPlusZ, kMinusZ};

constexpr bool SameSide(Side a, Side b) { return a.dx == b.dx && a.dz == b.dz; }

}  // namespace

// ------------------------------------------------------------------ the whole run

std::string TP_MazeCore::CheckArguments(int iDepth, int iMaxNumberOfFloors) {
  if (iDepth < 0 || iDepth > kLargestDepth)
    return "iDepth " + std::to_string(iDepth) + " is outside 0 to " + std::to_string(kLargestDepth);
  if (iMaxNumberOfFloors < 1 || iMaxNumberOfFloors > kMostFloors)
    return "iMaxNumberOfFloors " + std::to_string(iMaxNumberOfFloors) + " is outside 1 to " +
           std::to_string(kMostFloors);
  return {};
}

// Each stage reads what the earlier ones left: sizes, cleared grids, carved branches, branch
// roles, junctions, then pieces. Roles need the longest paths, junctions need the roles to spare
// the exit branch, and the walls need the final fragments.
bool TP_MazeCore::RunMaze(int iDepth, int iMaxNumberOfFloors, bool iAnubisEnabled, bool iEntranceWithElevator,
                          bool iTrapsDisablerEnabled, bool iMusicChestEnabled, bool iTrapsEnabled, bool iHasExit,
                          TP_MazeRandom& iRandom) {
  // Tested before anything is changed, so a refused call keeps the last maze.
  if (!CheckArguments(iDepth, iMaxNumberOfFloors).empty()) return false;
  random = &iRandom;
  logLines.clear();
  hasExit = iHasExit;
  SetSizes(iDepth, iMaxNumberOfFloors);
  entranceWithElevator = iEntranceWithElevator;
  trapDisablerEnabled = iTrapsDisablerEnabled;
  musicChestEnabled = iMusicChestEnabled;
  trapsEnabled = iTrapsEnabled;
  logLines.push_back(" Depth " + std::to_string(iDepth) + " Floors " + std::to_string(kMaxMazeFloors));
  ResetModel();
  CarveBranches();
  ChooseBranchRoles();
  EscavateJunctions(branchDepth[sideBranch1ID], sideBranch1ID);
  EscavateJunctions(branchDepth[sideBranch2ID], sideBranch2ID);
  OpenAnubisGate(iAnubisEnabled);
  InstantiateWalls();
  DressFragments();
  // The source is borrowed from the caller for this run only; methods that draw must not be called
  // once it is cleared.
  random = nullptr;
  return true;
}

// The plan grows with the square root of the depth but is at least 15 wide. Depth 400 gives root
// 20, size 22, a branch depth of 100 and a branch length of 133 (100 * 4 / 3 in whole numbers);
// depth 100 gives 15, 25 and 33.
void TP_MazeCore::SetSizes(int iDepth, int iMaxNumberOfFloors) {
  const int root = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(iDepth))));
  kMaxMazeSize = std::max(15, root + 2);
  kMaxMazeFloors = iMaxNumberOfFloors;
  kMaxBranchDepth = std::max(iDepth / 4, 2);
  kMaxBranchLength = std::max(kMaxBranchDepth * 4 / 3, 2);
}

// Clears the results of the last run and opens the starting plus: the centre and its four
// neighbours, all in fragment 0. Each neighbour is the root of one branch.
void TP_MazeCore::ResetModel() {
  const int n = kMaxMazeSize;
  mazeCenterX = n / 2;
  mazeCenterZ = n / 2;
  mazeCenterFloor = kMaxMazeFloors / 2;

  wallsGrid.Reset(n, kMaxMazeFloors, 1);
  isVisited.Reset(n, kMaxMazeFloors, -1);
  fragments.Reset(n, kMaxMazeFloors, -1);
  elevators.Reset(n, kMaxMazeFloors, -1);
  elements.Reset(n, kMaxMazeFloors, FragmentElements::Empty);
  for (auto& list : longestPath) list.clear();
  for (auto& list : branchDepth) list.clear();
  fragmentsSize.clear();
  lastFragmentID = -1;
  entranceFragmentID = -1;
  anubisEnabled = false;
  totalAmbers = totalGold = totalItemPedestal = totalTrapsDisabler = totalMusicChest = 0;
  pieces.clear();

  CreateFragment();

  const int cx = mazeCenterX, cz = mazeCenterZ, cf = mazeCenterFloor;
  const TP_Cell centre{cx, cz, cf};
  const TP_Cell first[4] = {{cx + 1, cz, cf}, {cx - 1, cz, cf}, {cx, cz + 1, cf}, {cx, cz - 1, cf}};
  RemoveWall(cx, cz, cf);
  isVisited(centre) = 0;
  fragments(centre) = 0;
  for (int b = 0; b < 4; ++b) {
    RemoveWall(first[b].x, first[b].z, cf);
    isVisited(first[b]) = b;
    fragments(first[b]) = 0;
    longestPath[b] = {first[b]};
    branchDepth[b] = {first[b]};
  }
  // The centre is counted to branch 0, matching its isVisited value, so that branch's list starts
  // one cell longer than the others.
  branchDepth[0].insert(branchDepth[0].begin(), centre);
  fragmentsSize[0] = 5;
}

// Gives every unfinished branch one step per round, so the four grow side by side and none takes
// the rock first. A step either opens cells or drops one from the stack, and the branch depth
// limits the opening, so each stack empties in the end.
void TP_MazeCore::CarveBranches() {
  const int cx = mazeCenterX, cz = mazeCenterZ, cf = mazeCenterFloor;
  std::array<std::vector<TP_Cell>, 4> stacks;
  stacks[0] = {{cx + 1, cz, cf}};
  stacks[1] = {{cx - 1, cz, cf}};
  stacks[2] = {{cx, cz + 1, cf}};
  stacks[3] = {{cx, cz - 1, cf}};
  // Each branch starts as if it had just walked out from the centre, so its outward direction
  // already weighs double.
  int lastDirection[4] = {2, 1, 4, 3};
  auto anyLeft = [&] { return std::any_of(stacks.begin(), stacks.end(), [](const auto& s) { return !s.empty(); }); };
  while (anyLeft()) {
    for (int b = 0; b < 4; ++b)
      if (!stacks[b].empty()) EscavateMaze(stacks[b], branchDepth[b], longestPath[b], lastDirection[b], b);
  }
}

// All four IDs end up different. The first draw fixes the exit branch, and the others redraw while
// they clash: draws 2, 2, 0, 3, 1 give exit 2, entrance 0 and sides 3 and 1.
void TP_MazeCore::ChooseBranchRoles() {
  const int r = random->Range(0, 4);
  entranceBranchID = exitBranchID = sideBranch1ID = sideBranch2ID = r;
  while (entranceBranchID == exitBranchID) entranceBranchID = random->Range(0, 4);
  while (sideBranch1ID == exitBranchID || sideBranch1ID == entranceBranchID) sideBranch1ID = random->Range(0, 4);
  while (sideBranch2ID == exitBranchID || sideBranch2ID == entranceBranchID || sideBranch2ID == sideBranch1ID)
    sideBranch2ID = random->Range(0, 4);
  // front() is the far tip of the trail, as the longest paths are stored from tip to root.
  entrancePosition = longestPath[entranceBranchID].front();
  exitPosition = longestPath[exitBranchID].front();
}

void TP_MazeCore::OpenAnubisGate(bool iAnubisEnabled) {
  const size_t side1 = branchDepth[sideBranch1ID].size();
  const size_t side2 = branchDepth[sideBranch2ID].size();
  const size_t exit = branchDepth[exitBranchID].size();
  // With side branches of 12 and 6 cells and an exit branch of 10 the gate is allowed; with 9 in
  // the exit branch it isn't, whatever the caller asks.
  anubisEnabled = (side1 >= 10 || side2 >= 10) && exit >= 10 ? iAnubisEnabled : false;
  if (!anubisEnabled) return;
  anubisStaffPosition = longestPath[side1 > side2 ? sideBranch1ID : sideBranch2ID].front();
  // back() is the root cell beside the centre, so the statue stands at the mouth of the exit
  // branch. The staff lies at the far tip of the larger side branch, or of the second one when
  // they are equal.
  anubisStatuePosition = longestPath[exitBranchID].back();
}

// Goes from the largest floor index to the smallest, because CanCreateTraps asks what was placed
// on the next larger one; the other way round it would find Empty there and allow no trap.
void TP_MazeCore::DressFragments() {
  for (int f = kMaxMazeFloors - 1; f >= 0; --f)
    for (int id : GetFloorFragments(f)) CreateMazeFragments(id);
}

// One matching cell is enough, since a fragment stays on a single floor: floor changes create a
// new one and merges join cells of one floor. An ID emptied by a merge gives -1.
int TP_MazeCore::GetFragmentFloor(int iFragmentID) const {
  for (int x = 0; x < kMaxMazeSize; ++x)
    for (int z = 0; z < kMaxMazeSize; ++z)
      for (int f = 0; f < kMaxMazeFloors; ++f)
        if (fragments(x, z, f) == iFragmentID) return f;
  return -1;
}

int TP_MazeCore::GetDepth() const {
  int depth = 0;
  for (const auto& list : branchDepth) depth += static_cast<int>(list.size());
  return depth;
}

// ------------------------------------------------------------------ carving

bool TP_MazeCore::IsVisited(int x, int z, int floor) const {
  if (floor < 0 || floor >= kMaxMazeFloors) return true;
  return isVisited(x, z, floor) != -1;
}

int TP_MazeCore::CreateFragment() {
  ++lastFragmentID;
  fragmentsSize.push_back(0);
  return lastFragmentID;
}

// Tells whether a step may open its target without running into another passage. Targets keep to 3
// up to size - 4: in a maze of 15, that is 3 to 11.
bool TP_MazeCore::CanEscavate(int x, int z, int floor, int iDirection) const {
  if (iDirection < 1 || iDirection > 6) return false;
  const Offset d = kDirection[iDirection];
  const int tx = x + d.dx, tz = z + d.dz, tf = floor + d.df;
  const int high = kMaxMazeSize - 4;
  if (tx < 3 || tx > high || tz < 3 || tz > high) return false;
  if (tf < 0 || tf >= kMaxMazeFloors) return false;
  if (!IsWall(tx, tz, tf)) return true;
  // The target's own neighbours are rock, but for the cell the passage comes from.
  for (int nx : {tx - 1, tx + 1})
    if (nx != x && !IsWall(nx, tz, tf)) return false;
  for (int nz : {tz - 1, tz + 1})
    if (nz != z && !IsWall(tx, nz, tf)) return false;
  switch (iDirection) {
    case 1:
      // The target is at x - 1, so these are the two diagonal cells beyond it; if one were open,
      // two passages would meet at a corner.
      return IsWall(x - 2, z - 1, floor) && IsWall(x - 2, z + 1, floor);
    case 2:
      return IsWall(x + 2, z - 1, floor) && IsWall(x + 2, z + 1, floor);
    case 3:
      return IsWall(x - 1, z - 2, floor) && IsWall(x + 1, z - 2, floor);
    case 4:
      return IsWall(x - 1, z + 2, floor) && IsWall(x + 1, z + 2, floor);
    default:
      break;
  }
  // A floor change opens the arrival cell and the one at x + 1: the block around both must be
  // solid rock inside the grid.
  for (int bx = x - 2; bx <= x + 1; ++bx)
    for (int bz = z - 2; bz <= z + 2; ++bz)
      if (!wallsGrid.Contains(bx, bz, tf) || !IsWall(bx, bz, tf)) return false;
  return true;
}

// One step of one branch from the top of its stack: open a neighbour, open a floor change, or go
// back one cell. The stack is the current trail, ioBranchDepth gathers every cell the branch has
// opened, and ioLongestPath is replaced only by a strictly longer trail.
void TP_MazeCore::EscavateMaze(std::vector<TP_Cell>& ioTraceStack, std::vector<TP_Cell>& ioBranchDepth,
                               std::vector<TP_Cell>& ioLongestPath, int& ioLastDirection, int iBranchID) {
  const TP_Cell c = ioTraceStack.back();
  const int fragment = fragments(c);
  const int size = GetFragmentSize(fragment);
  const int stackCount = static_cast<int>(ioTraceStack.size());
  const int listCount = static_cast<int>(ioBranchDepth.size());

  // The chance to turn back grows with the trail: 9 cells of a maximum of 36 give 3 / 6 of 0.25,
  // which is 0.125.
  const float pBack =
      Lerp01(0.0f, 0.25f, std::sqrt(static_cast<float>(stackCount)) / std::sqrt(static_cast<float>(kMaxBranchLength)));
  const float rA = random->Value();
  // A small fragment tends to stay on its floor: at a quarter of the maximum size the chance is
  // 0.75 * (1 - 0.5) = 0.375, at the full size 0.
  const float pStay =
      Lerp01(0.0f, 0.75f, 1.0f - std::sqrt(static_cast<float>(size)) / std::sqrt(static_cast<float>(kMaxFragmentSize)));
  // Drawn even when the step goes back; moving it into the later condition would shift all
  // following draws of a seeded run.
  const float rB = random->Value();
  const bool stepBack = pBack > rA;

  struct Candidate {
    TP_Cell cell;
    int direction;
  };
  // At most seven are filled: four directions, one of them twice, and two floor changes.
  Candidate candidates[10];
  int count = 0;

  if (size + 1 <= kMaxFragmentSize - 1 && !stepBack) {
    for (int d = 1; d <= 4; ++d) {
      const TP_Cell t{c.x + kDirection[d].dx, c.z + kDirection[d].dz, c.floor};
      if (IsVisited(t.x, t.z, t.floor) || !CanEscavate(c.x, c.z, c.floor, d)) continue;
      candidates[count++] = {t, d};
      if (d == ioLastDirection) candidates[count++] = {t, d};  // straight on weighs double
    }
  }

  // Counts the cell itself too, so open <= 2 means at most one open cell around it, as at the end
  // of a passage.
  int open = 0;
  for (int x = c.x - 1; x <= c.x + 1; ++x)
    for (int z = c.z - 1; z <= c.z + 1; ++z)
      if (!IsWall(x, z, c.floor)) ++open;

  if (!stepBack && !(pStay > rB) && open <= 2) {
    for (int d = 5; d <= 6; ++d) {
      const int other = c.floor + kDirection[d].df;
      // The trail and the branch both need room for kMinFloorSize more cells, so a new floor isn't
      // opened just before a limit stops the branch.
      if (stackCount + kMinFloorSize < kMaxBranchLength && listCount + kMinFloorSize < kMaxBranchDepth &&
          !IsVisited(c.x, c.z, other) && CanEscavate(c.x, c.z, c.floor, d))
        candidates[count++] = {{c.x, c.z, other}, 0};
    }
  }

  // An elevator cell is not extended: on the way back the trail drops it at once, so no second
  // passage leads off it.
  if (count == 0 || stackCount >= kMaxBranchLength || listCount >= kMaxBranchDepth ||
      ExistElevetor(c.x, c.z, c.floor)) {
    ioLastDirection = 0;
    ioTraceStack.pop_back();
    return;
  }

  const Candidate pick = candidates[random->Range(0, count)];
  ioLastDirection = pick.direction;
  auto open_cell = [&](const TP_Cell& n, int fragmentID) {
    RemoveWall(n.x, n.z, n.floor);
    ioTraceStack.push_back(n);
    isVisited(n) = iBranchID;
    ioBranchDepth.push_back(n);
    fragments(n) = fragmentID;
  };
  if (pick.cell.floor == c.floor) {
    open_cell(pick.cell, fragment);
    ++fragmentsSize[fragment];
  } else {
    // Each elevator leads to the other side's fragment; the new floor's trail leaves its
    // elevator towards x + 1.
    const int g = CreateFragment();
    elevators(c) = g;
    elevators(pick.cell) = fragment;
    open_cell(pick.cell, g);
    open_cell({pick.cell.x + 1, pick.cell.z, pick.cell.floor}, g);
    fragmentsSize[g] = 2;
    ioLastDirection = 0;
  }

  if (ioTraceStack.size() > ioLongestPath.size()) ioLongestPath.assign(ioTraceStack.rbegin(), ioTraceStack.rend());
}

// ------------------------------------------------------------------ junctions and merges

void TP_MazeCore::EscavateJunctions(const std::vector<TP_Cell>& iBranchDepth, int iBranchID) {
  // Adds loops and shortcuts: by chance, the single wall between a cell of this branch and an open
  // cell two steps away is knocked out. The cells opened here aren't added to the branch's list,
  // so the loop doesn't start from them.
  const int n = kMaxMazeSize;
  for (const TP_Cell& c : iBranchDepth) {
    for (Side s : kSides) {
      // Drawn before the other tests, so each cell uses four draws whatever its surroundings.
      if (!(random->Value() < kJunctionChance)) continue;
      const TP_Cell w{c.x + s.dx, c.z + s.dz, c.floor};
      const TP_Cell d{c.x + 2 * s.dx, c.z + 2 * s.dz, c.floor};
      const int reach = s.dx != 0 ? d.x : d.z;
      if ((s.dx > 0 || s.dz > 0) ? reach >= n : reach < 1) continue;
      if (ExistElevetor(c.x, c.z, c.floor) || ExistElevetor(d.x, d.z, d.floor)) continue;
      // The wall and its two neighbours across the direction.
      const int ax = s.dz != 0 ? 1 : 0, az = s.dx != 0 ? 1 : 0;
      if (!IsWall(w.x, w.z, w.floor) || !IsWall(w.x - ax, w.z - az, w.floor) || !IsWall(w.x + ax, w.z + az, w.floor))
        continue;
      // Passages into the exit branch are refused; with the gate in use, one would lead around the
      // statue at its mouth.
      if (IsWall(d.x, d.z, d.floor) || isVisited(d) == exitBranchID) continue;
      const int from = fragments(c), to = fragments(d);
      if (GetFragmentSize(from) + GetFragmentSize(to) > kMaxFragmentSize - 1) continue;
      RemoveWall(w.x, w.z, w.floor);
      isVisited(w) = iBranchID;
      // Given the source's ID before the merge, so that MergeFragments renames the opened wall
      // along with the rest.
      fragments(w) = from;
      if (from != to) MergeFragments(from, to, c.floor);
    }
  }
}

// Source and destination must differ, or the size would end as 0. Cells are renamed on the one
// floor that holds them, but elevators on every floor, because those leading to the source stand
// elsewhere. Sizes 8 and 5 give 13 for the destination; the source ID stays in the numbering
// without cells.
void TP_MazeCore::MergeFragments(int iFragmentSource, int iFragmentDestination, int iFloor) {
  for (int x = 0; x < kMaxMazeSize; ++x)
    for (int z = 0; z < kMaxMazeSize; ++z)
      if (fragments(x, z, iFloor) == iFragmentSource) fragments(x, z, iFloor) = iFragmentDestination;
  for (int x = 0; x < kMaxMazeSize; ++x)
    for (int z = 0; z < kMaxMazeSize; ++z)
      for (int f = 0; f < kMaxMazeFloors; ++f)
        if (elevators(x, z, f) == iFragmentSource) elevators(x, z, f) = iFragmentDestination;
  fragmentsSize[iFragmentDestination] = fragmentsSize[iFragmentSource] + fragmentsSize[iFragmentDestination];
  fragmentsSize[iFragmentSource] = 0;
}

// ------------------------------------------------------------------ maps and walls

std::optional<TP_FragmentMap> TP_MazeCore::CreateFragmentMap(int iFragmentID) const {
  const int f = GetFragmentFloor(iFragmentID);
  if (f == -1) return std::nullopt;
  const int n = kMaxMazeSize;
  TP_FragmentMap map;
  map.size = n;
  // The map's values: -1 untouched, 0 a cell of the fragment, 1 its wall ring, 2 the blank walls.
  map.values.assign(static_cast<size_t>(n) * n, -1);
  for (int x = 0; x < n; ++x)
    for (int z = 0; z < n; ++z)
      if (fragments(x, z, f) == iFragmentID) map(x, z) = 0;
  // Each neighbour (diagonals too) of a cell holding `from` that `replace` accepts becomes `to`.
  auto ring = [&](int from, auto replace, int to) {
    for (int x = 1; x <= n - 2; ++x)
      for (int z = 1; z <= n - 2; ++z) {
        if (map(x, z) != from) continue;
        for (int dx = -1; dx <= 1; ++dx)
          for (int dz = -1; dz <= 1; ++dz)
            if (replace(map(x + dx, z + dz))) map(x + dx, z + dz) = to;
      }
  };
  ring(
      0, [](int v) { return v != 0; }, 1);  // the wall ring
  // Has to come second: it grows from the 1s of the first pass and takes only -1, so neither cells
  // nor walls are overwritten.
  ring(
      1, [](int v) { return v == -1; }, 2);  // the blank walls around it
  return map;
}

std::vector<int> TP_MazeCore::GetFloorFragments(int iFloorID) const {
  // IDs come in the order in which their first cell is met, x before z; the dressing makes its
  // draws in that order.
  std::vector<int> ids;
  std::vector<uint8_t> seen(static_cast<size_t>(lastFragmentID + 1), 0);
  for (int x = 0; x < kMaxMazeSize; ++x)
    for (int z = 0; z < kMaxMazeSize; ++z) {
      const int id = fragments(x, z, iFloorID);
      if (id < 0 || seen[id]) continue;
      seen[id] = 1;
      ids.push_back(id);
    }
  return ids;
}

void TP_MazeCore::InstantiateWalls() {
  for (int id = 0; id <= lastFragmentID; ++id) {
    const auto map = CreateFragmentMap(id);
    if (!map) continue;
    const int f = GetFragmentFloor(id);
    for (int x = 0; x < kMaxMazeSize; ++x)
      for (int z = 0; z < kMaxMazeSize; ++z) {
        // A rock cell beside two fragments gets a wall for each of them, carrying that fragment's
        // ID.
        if ((*map)(x, z) == 1) {
          TP_MazePiece& p = AddPiece(TP_MazePiece::Kind::Wall, x, z, f, id);
          p.setsYaw = true;
          // Neighbouring walls differ by a quarter turn: at (3, 4) the yaw is 630 degrees, the
          // same as 270.
          p.yaw = 90.0f * static_cast<float>(x + z);
        } else if ((*map)(x, z) == 2) {
          AddPiece(TP_MazePiece::Kind::BlankWall, x, z, f, id);
        }
      }
  }
}

// ------------------------------------------------------------------ dressing

void TP_MazeCore::CreateMazeFragments(int iFragmentID) {
  // Gives each cell of one fragment its floor, trap or object. freeMap holds the cells still to be
  // dressed, and every pass clears what it takes. So the passes run from the most particular shape
  // to the plainest, with the fixed pieces first so that no pattern covers them.
  const auto map = CreateFragmentMap(iFragmentID);
  if (!map) return;
  const int n = kMaxMazeSize;
  const int f = GetFragmentFloor(iFragmentID);
  const int id = iFragmentID;
  std::vector<uint8_t> freeMap(static_cast<size_t>(n) * n, 0);
  // Copied by index, so the map's storage has to be ordered x * n + z like the two lambdas below.
  for (size_t i = 0; i < freeMap.size(); ++i) freeMap[i] = map->values[i] == 0;

  auto isFree = [&](int x, int z) { return freeMap[static_cast<size_t>(x) * n + z] != 0; };
  auto clear = [&](int x, int z) { freeMap[static_cast<size_t>(x) * n + z] = 0; };
  auto wall = [&](int x, int z) { return IsWall(x, z, f); };
  auto takeFixed = [&](const TP_Cell& c) {
    // Only this fragment's cells are free, so a piece is placed by the one fragment that holds its
    // position, and not where an earlier fixed piece stands.
    if (c.floor != f || !isFree(c.x, c.z)) return false;
    clear(c.x, c.z);
    return true;
  };

  // Fixed pieces.
  if (takeFixed(entrancePosition)) {
    InstantiateEntrance(entrancePosition.x, entrancePosition.z, f, id);
    entranceFragmentID = id;
    logLines.push_back("Entry Fragment " + std::to_string(id));
  }
  if (hasExit && takeFixed(exitPosition)) {
    InstantiateFinalExit(exitPosition.x, exitPosition.z, f, id);
    logLines.push_back("Exit Fragment " + std::to_string(id));
  }
  for (int x = 0; x < n; ++x)
    for (int z = 0; z < n; ++z) {
      const int destination = elevators(x, z, f);
      if (!isFree(x, z) || destination == -1) continue;
      clear(x, z);
      InstantiateElevator(x, z, f, id, destination, GetFragmentFloor(destination) < f);
    }
  if (anubisEnabled) {
    if (takeFixed(anubisStaffPosition)) InstantiateAnubisStaff(anubisStaffPosition.x, anubisStaffPosition.z, f, id);
    if (takeFixed(anubisStatuePosition)) InstantiateAnubisStatue(anubisStatuePosition.x, anubisStatuePosition.z, f, id);
  }

  auto trapAllowed = [&](int x, int z) { return CanCreateTraps(x, z, f) && trapsEnabled; };
  auto floorAt = [&](int x, int z, Side s, FragmentType type) { InstantiateFloor(x + s.dx, z + s.dz, f, id, type); };
  // isFree is asked again at each cell, so a cell claimed by an earlier match of the same pass
  // isn't offered.
  auto scan = [&](auto&& tryCell) {
    for (int x = 0; x < n; ++x)
      for (int z = 0; z < n; ++z)
        if (isFree(x, z)) tryCell(x, z);
  };
  auto freeAt = [&](int x, int z, Side s) { return isFree(x + s.dx, z + s.dz); };
  auto wallAt = [&](int x, int z, Side s, int k = 1) { return wall(x + k * s.dx, z + k * s.dz); };
  auto clearAt = [&](int x, int z, Side s) { clear(x + s.dx, z + s.dz); };

  // Crossroads: a plus whose four arms go on, with rock in the four corners.
  scan([&](int x, int z) {
    for (Side s : kSides)
      if (!freeAt(x, z, s) || wallAt(x, z, s, 2)) return;
    for (int dx : {-1, 1})
      for (int dz : {-1, 1})
        if (!wall(x + dx, z + dz)) return;
    clear(x, z);
    for (Side s : kSides) clearAt(x, z, s);
    // Only the middle cell may become a trap; the four arms are plain floor.
    PlaceTrapOrFloor(x, z, f, id, FragmentType::Crossroad);
    for (Side s : kSides) floorAt(x, z, s, FragmentType::Crossroad);
  });

  // Junctions: a T with the missing side m, the stem s opposite it and the bar b1, b2.
  scan([&](int x, int z) {
    for (Side m : {kMinusZ, kPlusZ, kPlusX, kMinusX}) {
      // With m = kMinusZ at (5, 5), the bar is (6, 5) and (4, 5) and the stem (5, 6), with (5, 7)
      // open beyond it; (5, 4), (6, 6) and (4, 6) are rock.
      const Side s = -m;
      const Side b1 = m.dx == 0 ? kPlusX : kPlusZ;
      const Side b2 = -b1;
      if (!freeAt(x, z, b1) || !freeAt(x, z, b2) || !freeAt(x, z, s)) continue;
      if (!wallAt(x, z, m)) continue;
      if (!wall(x + s.dx + b1.dx, z + s.dz + b1.dz) || !wall(x + s.dx + b2.dx, z + s.dz + b2.dz)) continue;
      if (wallAt(x, z, s, 2)) continue;
      // A bar cell goes on straight ahead or turns towards the missing side: in that example (6,
      // 5) needs (7, 5) or (6, 4) open.
      auto barGoesOn = [&](Side b) { return !wallAt(x, z, b, 2) || !wall(x + b.dx + m.dx, z + b.dz + m.dz); };
      if (!barGoesOn(b1) || !barGoesOn(b2)) continue;
      clear(x, z);
      clearAt(x, z, b1);
      clearAt(x, z, b2);
      clearAt(x, z, s);
      PlaceTrapOrFloor(x, z, f, id, FragmentType::Junction);
      floorAt(x, z, b1, FragmentType::Junction);
      floorAt(x, z, b2, FragmentType::Junction);
      floorAt(x, z, s, FragmentType::Junction);
      return;
    }
  });

  // The two neighbours of C that are not e1 or e2.
  auto othersAreWalls = [&](int x, int z, Side e1, Side e2) {
    for (Side s : kSides)
      if (!SameSide(s, e1) && !SameSide(s, e2) && !wallAt(x, z, s)) return false;
    return true;
  };

  // Dead-end runs: C between a dead-end tip E and one more cell O.
  scan([&](int x, int z) {
    static constexpr Side kTips[12][2] = {
        {kMinusX, kPlusX},  {kPlusX, kMinusX},  {kMinusZ, kPlusZ}, {kPlusZ, kMinusZ},
        {kPlusX, kPlusZ},   {kPlusZ, kPlusX},   {kPlusX, kMinusZ}, {kMinusZ, kPlusX},
        {kMinusX, kMinusZ}, {kMinusZ, kMinusX}, {kMinusX, kPlusZ}, {kPlusZ, kMinusX},
    };
    for (const auto& tip : kTips) {
      const Side e = tip[0], o = tip[1];
      if (!freeAt(x, z, e) || !freeAt(x, z, o) || !othersAreWalls(x, z, e, o)) continue;
      const int ex = x + e.dx, ez = z + e.dz;
      bool deadEnd = true;
      for (Side s : kSides)
        if (!SameSide(s, -e) && !wallAt(ex, ez, s)) deadEnd = false;
      if (!deadEnd) continue;
      clear(x, z);
      clearAt(x, z, e);
      clearAt(x, z, o);
      if (trapAllowed(x, z)) {
        PlaceTrapOrFloor(x, z, f, id, FragmentType::DeadEnd);
        floorAt(x, z, o, FragmentType::DeadEnd);
        floorAt(x, z, e, FragmentType::DeadEnd);
        return;
      }
      // Drawn ahead of the two floors, which draw for their own treasure. With both kinds enabled
      // the tip is a music chest or a trap disabler at 0.2 each; with music chests off, the
      // disabler takes the whole 0.4.
      const float v = random->Value();
      InstantiateFloor(x, z, f, id, FragmentType::DeadEnd);
      floorAt(x, z, o, FragmentType::DeadEnd);
      if (v < 0.2f && musicChestEnabled)
        InstantiateMusicChest(ex, ez, f, id);
      else if (v < 0.4f && trapDisablerEnabled)
        InstantiateTrapsDisabler(ex, ez, f, id);
      else
        InstantiateFloor(ex, ez, f, id, FragmentType::DeadEnd);
      return;
    }
  });

  // Corridors: C between two cells that both lead on.
  scan([&](int x, int z) {
    static constexpr Side kRuns[6][2] = {
        {kPlusX, kMinusX}, {kPlusZ, kMinusZ}, {kPlusX, kPlusZ},
        {kPlusX, kMinusZ}, {kMinusX, kPlusZ}, {kMinusX, kMinusZ},
    };
    for (const auto& run : kRuns) {
      const Side e1 = run[0], e2 = run[1];
      if (!freeAt(x, z, e1) || !freeAt(x, z, e2) || !othersAreWalls(x, z, e1, e2)) continue;
      const bool straight = SameSide(e1, -e2);
      if (straight) {
        auto leadsOn = [&](Side e) {
          const int ex = x + e.dx, ez = z + e.dz;
          for (Side s : kSides)
            if (!SameSide(s, -e) && !wallAt(ex, ez, s)) return true;
          return false;
        };
        if (!leadsOn(e1) || !leadsOn(e2)) continue;
      } else {
        // In a bend the cell between the arms has to be rock, or the shape would be part of an
        // open area. For C at (5, 5) with arms +x and +z that is (6, 6), and the +x arm leads on
        // through (7, 5) or (6, 4).
        if (!wall(x + e1.dx + e2.dx, z + e1.dz + e2.dz)) continue;
        auto leadsOn = [&](Side e, Side other) {
          return !wallAt(x, z, e, 2) || !wall(x + e.dx - other.dx, z + e.dz - other.dz);
        };
        if (!leadsOn(e1, e2) || !leadsOn(e2, e1)) continue;
      }
      clear(x, z);
      clearAt(x, z, e1);
      clearAt(x, z, e2);
      PlaceTrapOrFloor(x, z, f, id, FragmentType::Corridor);
      floorAt(x, z, e1, FragmentType::Corridor);
      floorAt(x, z, e2, FragmentType::Corridor);
      return;
    }
  });

  // Single dead ends: rock on three sides or more.
  scan([&](int x, int z) {
    int walls = 0;
    for (Side s : kSides) walls += wallAt(x, z, s) ? 1 : 0;
    if (walls < 3) return;
    clear(x, z);
    if (trapAllowed(x, z)) {
      PlaceTrapOrFloor(x, z, f, id, FragmentType::SingletonDeadEnd);
    } else if (CanCreateItemPedestal(x, z, f)) {
      if (random->Value() < 0.1f)
        InstantiateItemPedestal(x, z, f, id);
      else
        InstantiateFloor(x, z, f, id, FragmentType::SingletonDeadEnd);
    } else {
      InstantiateFloor(x, z, f, id, FragmentType::SingletonDeadEnd);
    }
  });

  // Whatever is left is plain floor.
  scan([&](int x, int z) {
    clear(x, z);
    InstantiateFloor(x, z, f, id, FragmentType::SingletonTransitional);
  });
}

void TP_MazeCore::PlaceTrapOrFloor(int x, int z, int floor, int iFragmentID, FragmentType iType) {
  // Three of four traps are triggered ones. The dead-end passes have made the same test before
  // they call, so for them the result is a trap.
  if (CanCreateTraps(x, z, floor) && trapsEnabled) {
    if (random->Value() < 0.25f)
      InstantiatePeriodicTraps(x, z, floor, iFragmentID, iType);
    else
      InstantiateTriggeredTraps(x, z, floor, iFragmentID, iType);
  } else {
    InstantiateFloor(x, z, floor, iFragmentID, iType);
  }
}

// ------------------------------------------------------------------ placements and treasure

bool TP_MazeCore::CanCreateTraps(int x, int z, int floor) const {
  // A trap needs plain floor right beneath it, at floor + 1: over an elevator, the entrance, a
  // chest or another trap it is refused, and the last floor gets none.
  return floor >= 0 && floor + 1 < kMaxMazeFloors && elements(x, z, floor + 1) == FragmentElements::Floor;
}

bool TP_MazeCore::CanCreateItemPedestal(int x, int z, int floor) const {
  for (Side s : kSides) {
    const int nx = x + s.dx, nz = z + s.dz;
    // The entrance elevator is marked Entrance, not Elevator, so it doesn't prevent a pedestal
    // beside it.
    if (elements.Contains(nx, nz, floor) && elements(nx, nz, floor) == FragmentElements::Elevator) return false;
  }
  return true;
}

bool TP_MazeCore::IsOnBranch(int iBranchID, int x, int z, int floor) const {
  const TP_Cell cell{x, z, floor};
  const auto& list = branchDepth[iBranchID];
  return std::find(list.begin(), list.end(), cell) != list.end();
}

bool TP_MazeCore::IsGatePath(int x, int z, int floor) const {
  return anubisEnabled && IsOnBranch(exitBranchID, x, z, floor);
}

float TP_MazeCore::TreasureTypeFactor(FragmentType iType) {
  switch (iType) {
    case FragmentType::Crossroad:
      return 0.1f;
    case FragmentType::Junction:
      return 0.25f;
    case FragmentType::Corridor:
      return 0.5f;
    case FragmentType::DeadEnd:
      return 1.0f;
    case FragmentType::SingletonDeadEnd:
      return 0.9f;
    case FragmentType::Area:
      return 1.0f;
    case FragmentType::Corner:
      return 0.75f;
    case FragmentType::Entrance:
      return 1.0f;
    case FragmentType::Exit:
      return 1.0f;
    case FragmentType::SingletonTransitional:
      return 0.05f;
  }
  return 0.0f;
}

// Adds exactly one treasure: an amber with chance a, gold otherwise. A triggered trap in a
// corridor of the gate path has 1.0 * 0.5 = 0.5; plain corridor floor off that path has at most
// 0.05 * 0.5 = 0.025.
void TP_MazeCore::SpawnTreasure(int x, int z, int floor, FragmentElements iElement, FragmentType iType, int iFragmentID,
                                bool iGatePath) {
  float a = 0;
  switch (iElement) {
    case FragmentElements::Empty:
      a = iGatePath ? random->Range(0.2f, 0.5f) : random->Range(0.0f, 0.05f);
      break;
    case FragmentElements::TriggeredTraps:
      a = iGatePath ? 1.0f : random->Range(0.75f, 1.0f);
      break;
    case FragmentElements::PeriodicTraps:
      a = iGatePath ? 1.0f : random->Range(0.9f, 1.0f);
      break;
    default:
      break;
  }
  a *= TreasureTypeFactor(iType);
  if (random->Value() <= a)
    InstantiateAmber(x, z, floor, iFragmentID);
  else
    InstantiateGold(x, z, floor, iFragmentID);
}

// The reference is for filling in the piece right away; callers finish with it before they call
// SpawnTreasure, which adds another piece.
TP_MazePiece& TP_MazeCore::AddPiece(TP_MazePiece::Kind kind, int x, int z, int floor, int fragment) {
  TP_MazePiece& p = pieces.emplace_back();
  p.kind = kind;
  p.fragment = fragment;
  p.x = x;
  p.z = z;
  p.floor = floor;
  return p;
}

void TP_MazeCore::InstantiateFloor(int x, int z, int floor, int iFragmentID, FragmentType iType) {
  AddPiece(TP_MazePiece::Kind::Floor, x, z, floor, iFragmentID).dressing = iType;
  SpawnTreasure(x, z, floor, FragmentElements::Empty, iType, iFragmentID, IsGatePath(x, z, floor));
  // This mark is what lets the floor with the next smaller index put a trap over this cell.
  elements(x, z, floor) = FragmentElements::Floor;
}

void TP_MazeCore::InstantiateEntrance(int x, int z, int floor, int iFragmentID) {
  if (entranceWithElevator) {
    TP_MazePiece& p = AddPiece(TP_MazePiece::Kind::Elevator, x, z, floor, iFragmentID);
    p.destinationFragment = -1;
    p.directionUp = true;
    p.isEntry = true;
  } else {
    AddPiece(TP_MazePiece::Kind::Floor, x, z, floor, iFragmentID);
  }
  // Marked Entrance even when the piece is plain floor, so no trap is put above the spot.
  elements(x, z, floor) = FragmentElements::Entrance;
}

void TP_MazeCore::InstantiateFinalExit(int x, int z, int floor, int iFragmentID) {
  AddPiece(TP_MazePiece::Kind::FinalExit, x, z, floor, iFragmentID);
  elements(x, z, floor) = FragmentElements::Exit;
}

void TP_MazeCore::InstantiateElevator(int x, int z, int floor, int iFragmentID, int iDestinationFragment,
                                      bool iGoingUp) {
  TP_MazePiece& p = AddPiece(TP_MazePiece::Kind::Elevator, x, z, floor, iFragmentID);
  p.destinationFragment = iDestinationFragment;
  p.directionUp = iGoingUp;
  p.isEntry = false;
  elements(x, z, floor) = FragmentElements::Elevator;
}

void TP_MazeCore::InstantiateAnubisStaff(int x, int z, int floor, int iFragmentID) {
  AddPiece(TP_MazePiece::Kind::AnubisStaff, x, z, floor, iFragmentID);
  elements(x, z, floor) = FragmentElements::AnubisStaff;
}

void TP_MazeCore::InstantiateAnubisStatue(int x, int z, int floor, int iFragmentID) {
  TP_MazePiece& p = AddPiece(TP_MazePiece::Kind::AnubisStatue, x, z, floor, iFragmentID);
  p.lookAtX = mazeCenterX;
  p.lookAtZ = mazeCenterZ;
  p.floorBeneath = true;
  elements(x, z, floor) = FragmentElements::AnubisStatue;
}

void TP_MazeCore::InstantiateItemPedestal(int x, int z, int floor, int iFragmentID) {
  AddPiece(TP_MazePiece::Kind::ItemPedestal, x, z, floor, iFragmentID).floorBeneath = true;
  elements(x, z, floor) = FragmentElements::ItemPedestal;
  ++totalItemPedestal;
}

void TP_MazeCore::InstantiateTrapsDisabler(int x, int z, int floor, int iFragmentID) {
  AddPiece(TP_MazePiece::Kind::TrapsDisabler, x, z, floor, iFragmentID);
  elements(x, z, floor) = FragmentElements::TrapsDisabler;
  ++totalTrapsDisabler;
}

void TP_MazeCore::InstantiateMusicChest(int x, int z, int floor, int iFragmentID) {
  AddPiece(TP_MazePiece::Kind::MusicChest, x, z, floor, iFragmentID).floorBeneath = true;
  elements(x, z, floor) = FragmentElements::MusicChest;
  ++totalMusicChest;
}

void TP_MazeCore::InstantiateTriggeredTraps(int x, int z, int floor, int iFragmentID, FragmentType iType) {
  TP_MazePiece& p = AddPiece(TP_MazePiece::Kind::TriggeredTraps, x, z, floor, iFragmentID);
  p.dressing = iType;
  // The fragment directly beneath the trap. PlaceTrapOrFloor comes here only after CanCreateTraps,
  // so that floor exists; -1 covers a call without that test.
  p.destinationFragment = floor + 1 < kMaxMazeFloors ? fragments(x, z, floor + 1) : -1;
  SpawnTreasure(x, z, floor, FragmentElements::TriggeredTraps, iType, iFragmentID, IsGatePath(x, z, floor));
  elements(x, z, floor) = FragmentElements::TriggeredTraps;
}

void TP_MazeCore::InstantiatePeriodicTraps(int x, int z, int floor, int iFragmentID, FragmentType iType) {
  TP_MazePiece& p = AddPiece(TP_MazePiece::Kind::PeriodicTraps, x, z, floor, iFragmentID);
  p.dressing = iType;
  p.destinationFragment = floor + 1 < kMaxMazeFloors ? fragments(x, z, floor + 1) : -1;
  SpawnTreasure(x, z, floor, FragmentElements::PeriodicTraps, iType, iFragmentID, IsGatePath(x, z, floor));
  elements(x, z, floor) = FragmentElements::PeriodicTraps;
}

void TP_MazeCore::InstantiateGold(int x, int z, int floor, int iFragmentID) {
  AddPiece(TP_MazePiece::Kind::Gold, x, z, floor, iFragmentID);
  ++totalGold;
}

void TP_MazeCore::InstantiateAmber(int x, int z, int floor, int iFragmentID) {
  AddPiece(TP_MazePiece::Kind::Amber, x, z, floor, iFragmentID);
  ++totalAmbers;
}

}  // namespace tf
