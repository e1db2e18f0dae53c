// The Tombpath maze generator without the scene: it carves a multi-floor maze in a grid of
// cells, gives its four branches their roles, opens junction loops, cuts the cells into
// fragments, works out their wall rings and dresses every cell, and lists the pieces the maze
// is built from. TP_SmartMaze (the scene component on the maze template) derives from it and
// turns the piece list into copies of its templates; tests and benchmarks run it alone.
// Every random draw goes through the TP_MazeRandom given to it.
//
// Sections: random source; cells, grids, enumerations and pieces; TP_MazeCore (model, the whole run, carving,
// junctions and merges, maps and walls, dressing, placements and treasure).
//
// Rules kept where the plain description leaves room:
// - Cells are integer triples (x, z, floor); floor 0 is the top floor.
// - A piece names its fragment by id; the builder puts it under that fragment's object.
// - Log lines the run writes (" Depth ...", "Entry Fragment ...", "Exit Fragment ...") are
//   collected in logLines, in the order written; the component passes them to the engine log.
// - The operations can be called one by one (the tests do); each stays inside the grid also
//   for cells the run itself never hands them (a floor change off the maze, a trap on the
//   bottom floor gets destination -1).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf {

// ------------------------------------------------------------------ random source

// The draws the generator makes. Integer draws exclude the upper bound; float draws and
// Value() may return either bound.
class TP_MazeRandom {
 public:
  virtual ~TP_MazeRandom() = default;
  virtual int Range(int iMin, int iMaxExclusive) = 0;
  virtual float Range(float iMin, float iMax) = 0;
  virtual float Value() = 0;
};

// ------------------------------------------------------------------ cells, grids and pieces

struct TP_Cell {
  int x = 0;
  int z = 0;
  int floor = 0;
  bool operator==(const TP_Cell&) const = default;
};

// A kMaxMazeSize x kMaxMazeSize x kMaxMazeFloors table indexed (x, z, floor).
template <typename T>
class TP_Grid {
 public:
  void Reset(int size, int floors, T value) {
    size_ = size;
    floors_ = floors;
    cells_.assign(static_cast<size_t>(size) * size * floors, value);
  }
  T& operator()(int x, int z, int floor) { return cells_[Index(x, z, floor)]; }
  const T& operator()(int x, int z, int floor) const { return cells_[Index(x, z, floor)]; }
  T& operator()(const TP_Cell& c) { return (*this)(c.x, c.z, c.floor); }
  const T& operator()(const TP_Cell& c) const { return (*this)(c.x, c.z, c.floor); }
  bool Contains(int x, int z, int floor) const {
    return x >= 0 && x < size_ && z >= 0 && z < size_ && floor >= 0 && floor < floors_;
  }
  int size() const { return size_; }
  int floors() const { return floors_; }

 private:
  size_t Index(int x, int z, int floor) const { return (static_cast<size_t>(x) * size_ + z) * floors_ + floor; }
  int size_ = 0;
  int floors_ = 0;
  std::vector<T> cells_;
};

// One floor's picture of a fragment: -1 nothing, 0 a cell of the fragment, 1 wall ring,
// 2 outer ring (blank walls). Indexed (x, z).
struct TP_FragmentMap {
  int size = 0;
  std::vector<int32_t> values;
  int32_t& operator()(int x, int z) { return values[static_cast<size_t>(x) * size + z]; }
  int32_t operator()(int x, int z) const { return values[static_cast<size_t>(x) * size + z]; }
};

// The two enumerations of the maze, shared by the generator and its pieces.
struct TP_MazeKinds {
  // What stands on a cell.
  enum class FragmentElements : int32_t {
    Empty = 0,
    Floor = 1,
    Wall = 2,
    TriggeredTraps = 3,
    PeriodicTraps = 4,
    SecretAmber = 5,
    SecretPeriodicTraps = 6,
    Entrance = 7,
    Exit = 8,
    Elevator = 9,
    ItemPedestal = 10,
    TrapsDisabler = 11,
    MusicChest = 12,
    AnubisStaff = 13,
    AnubisStatue = 14,
  };

  // The pattern class of a cell in the dressing.
  enum class FragmentType : int32_t {
    Crossroad = 0,
    Junction = 1,
    Corridor = 2,
    DeadEnd = 3,
    SingletonDeadEnd = 4,
    Area = 5,
    Corner = 6,
    Entrance = 7,
    Exit = 8,
    SingletonTransitional = 9,
  };
};

// One template copy of the built maze, at local (x, 0, z) of its fragment's object.
struct TP_MazePiece {
  // Which template is copied; one kind per template field of the maze.
  enum class Kind : uint8_t {
    Wall,
    BlankWall,
    Floor,
    TriggeredTraps,
    PeriodicTraps,
    Amber,
    Gold,
    Elevator,
    ItemPedestal,
    TrapsDisabler,
    MusicChest,
    AnubisStatue,
    AnubisStaff,
    FinalExit,
  };
  static constexpr int kKindCount = 14;

  Kind kind = Kind::Floor;
  int fragment = -1;
  int x = 0;
  int z = 0;
  int floor = 0;
  // Walls are turned to world yaw 90 (x + z) degrees; every other piece keeps the rotation the
  // template copy came with.
  bool setsYaw = false;
  float yaw = 0;
  // Elevators and both traps: the fragment they lead to.
  int destinationFragment = -1;
  // Elevators.
  bool directionUp = false;
  bool isEntry = false;
  // The statue looks at the maze centre, in maze cells (the builder adds the maze's own cell).
  int lookAtX = 0;
  int lookAtZ = 0;
  // Pedestals, chests and the statue stand on a floor copy attached under them.
  bool floorBeneath = false;
  // Floors and traps: the class of the dressing that placed them (their treasure odds).
  TP_MazeKinds::FragmentType dressing = TP_MazeKinds::FragmentType::SingletonTransitional;

  // Gold and amber pickups lie on a floor or trap piece of the same cell.
  bool IsPickup() const { return kind == Kind::Amber || kind == Kind::Gold; }
  bool IsWall() const { return kind == Kind::Wall || kind == Kind::BlankWall; }
};

// ------------------------------------------------------------------ the generator

class TP_MazeCore : public TP_MazeKinds {
 public:
  static constexpr float kJunctionChance = 0.25f;
  static constexpr int kMaxFragmentSize = 150;
  static constexpr int kMinFloorSize = 4;
  // The largest maze the game asks for (level 100: 25 x 25 x 3 cells); a larger depth or floor
  // count is refused rather than allocated.
  static constexpr int kLargestDepth = 506;
  static constexpr int kMostFloors = 3;

  // --- sizes and switches (replaced by every run)
  int kMaxMazeSize = 40;
  int kMaxMazeFloors = 6;
  int kMaxBranchLength = 100;
  int kMaxBranchDepth = 100;
  bool trapDisablerEnabled = true;
  bool musicChestEnabled = true;
  bool trapsEnabled = true;
  bool entranceWithElevator = true;
  bool hasExit = true;
  bool anubisEnabled = false;

  // --- grids, indexed (x, z, floor)
  TP_Grid<uint8_t> wallsGrid;  // 1 while solid rock
  TP_Grid<int32_t> isVisited;  // branch that carved or opened the cell, -1 none
  TP_Grid<int32_t> fragments;  // fragment of the cell, -1 none
  TP_Grid<int32_t> elevators;  // fragment an elevator cell leads to, -1 none
  TP_Grid<FragmentElements> elements;

  // --- branches 0 to 3
  std::array<std::vector<TP_Cell>, 4> branchDepth;  // every cell carved, in order
  std::array<std::vector<TP_Cell>, 4> longestPath;  // longest trail, deepest cell first

  // --- fragments
  std::vector<int32_t> fragmentsSize;
  int lastFragmentID = -1;

  // --- roles and positions
  int mazeCenterX = 0;
  int mazeCenterZ = 0;
  int mazeCenterFloor = 0;
  int entranceBranchID = 0;
  int exitBranchID = 0;
  int sideBranch1ID = 0;
  int sideBranch2ID = 0;
  TP_Cell entrancePosition;
  TP_Cell exitPosition;
  TP_Cell anubisStaffPosition;
  TP_Cell anubisStatuePosition;
  int entranceFragmentID = -1;

  // --- totals of the placed pieces
  int totalAmbers = 0;
  int totalGold = 0;
  int totalItemPedestal = 0;
  int totalTrapsDisabler = 0;
  int totalMusicChest = 0;

  // --- output of a run
  std::vector<TP_MazePiece> pieces;
  std::vector<std::string> logLines;

  // The source every draw takes; set by RunMaze, or by a caller of single operations.
  TP_MazeRandom* random = nullptr;

  // --- the whole run

  // Empty when the arguments can be built; else a line naming the bad argument.
  static std::string CheckArguments(int iDepth, int iMaxNumberOfFloors);
  // Everything from the sizes to the dressed bottom-to-top fragments; false (and nothing
  // changed) when CheckArguments refuses the arguments.
  bool RunMaze(int iDepth, int iMaxNumberOfFloors, bool iAnubisEnabled, bool iEntranceWithElevator,
               bool iTrapsDisablerEnabled, bool iMusicChestEnabled, bool iTrapsEnabled, bool iHasExit,
               TP_MazeRandom& iRandom);

  // The steps of a run, in their order.
  void SetSizes(int iDepth, int iMaxNumberOfFloors);
  // Empty grids and lists for the current sizes, fragment 0 and the open centre cross with
  // the four branches' first cells.
  void ResetModel();
  // The branches carve in turn until every trace stack is empty.
  void CarveBranches();
  void ChooseBranchRoles();
  void OpenAnubisGate(bool iAnubisEnabled);
  void DressFragments();

  // --- reads
  int GetFragmentFloor(int iFragmentID) const;
  int GetEntranceFragmentID() const { return entranceFragmentID; }
  int GetEntrancePositionX() const { return entrancePosition.x; }
  int GetEntrancePositionZ() const { return entrancePosition.z; }
  int GetDepth() const;
  int GetTotalGold() const { return totalGold; }
  int GetTotalAmbers() const { return totalAmbers; }
  int GetTotalItemPedestal() const { return totalItemPedestal; }
  int GetFragmentSize(int iFragmentID) const { return fragmentsSize[iFragmentID]; }

  // --- carving
  bool ExistWall(int x, int z, int floor) const { return wallsGrid(x, z, floor) != 0; }
  void RemoveWall(int x, int z, int floor) { wallsGrid(x, z, floor) = 0; }
  bool IsVisited(int x, int z, int floor) const;
  bool ExistElevetor(int x, int z, int floor) const { return elevators(x, z, floor) != -1; }
  int CreateFragment();
  // Direction codes: 1 x - 1, 2 x + 1, 3 z - 1, 4 z + 1, 5 floor + 1, 6 floor - 1.
  bool CanEscavate(int x, int z, int floor, int iDirection) const;
  void EscavateMaze(std::vector<TP_Cell>& ioTraceStack, std::vector<TP_Cell>& ioBranchDepth,
                    std::vector<TP_Cell>& ioLongestPath, int& ioLastDirection, int iBranchID);

  // --- junctions and merges
  void EscavateJunctions(const std::vector<TP_Cell>& iBranchDepth, int iBranchID);
  void MergeFragments(int iFragmentSource, int iFragmentDestination, int iFloor);

  // --- maps and walls
  std::optional<TP_FragmentMap> CreateFragmentMap(int iFragmentID) const;
  std::vector<int> GetFloorFragments(int iFloorID) const;
  void InstantiateWalls();

  // --- dressing
  void CreateMazeFragments(int iFragmentID);

  // --- placements (cell, floor, fragment id) and treasure
  bool CanCreateTraps(int x, int z, int floor) const;
  bool CanCreateItemPedestal(int x, int z, int floor) const;
  bool IsOnBranch(int iBranchID, int x, int z, int floor) const;
  void SpawnTreasure(int x, int z, int floor, FragmentElements iElement, FragmentType iType, int iFragmentID,
                     bool iGatePath);
  void InstantiateFloor(int x, int z, int floor, int iFragmentID, FragmentType iType);
  void InstantiateEntrance(int x, int z, int floor, int iFragmentID);
  void InstantiateFinalExit(int x, int z, int floor, int iFragmentID);
  void InstantiateElevator(int x, int z, int floor, int iFragmentID, int iDestinationFragment, bool iGoingUp);
  void InstantiateAnubisStaff(int x, int z, int floor, int iFragmentID);
  void InstantiateAnubisStatue(int x, int z, int floor, int iFragmentID);
  void InstantiateItemPedestal(int x, int z, int floor, int iFragmentID);
  void InstantiateTrapsDisabler(int x, int z, int floor, int iFragmentID);
  void InstantiateMusicChest(int x, int z, int floor, int iFragmentID);
  void InstantiateTriggeredTraps(int x, int z, int floor, int iFragmentID, FragmentType iType);
  void InstantiatePeriodicTraps(int x, int z, int floor, int iFragmentID, FragmentType iType);
  void InstantiateGold(int x, int z, int floor, int iFragmentID);
  void InstantiateAmber(int x, int z, int floor, int iFragmentID);

  // The amber factor of a dressing class.
  static float TreasureTypeFactor(FragmentType iType);

 private:
  TP_MazePiece& AddPiece(TP_MazePiece::Kind kind, int x, int z, int floor, int fragment);
  // The trap choice of a dressing class's centre cell: a trap where one may stand, else floor.
  void PlaceTrapOrFloor(int x, int z, int floor, int iFragmentID, FragmentType iType);
  bool IsGatePath(int x, int z, int floor) const;
  bool IsWall(int x, int z, int floor) const { return wallsGrid(x, z, floor) != 0; }
};

}  // namespace tf
