// The rules of Gemfall's jewel grid with no scene objects: 6 columns by 8 rows of cells, each
// empty or holding a jewel of a type (0 to 3) and an owner (player 1 or 2); the flood fill that
// finds a touched jewel's group, the score of a group, and the refill that closes the holes
// towards the centre line and brings new jewels in from the outer edges. GemfallView keeps its
// jewel objects in step with one of these grids; the tests and the benchmark use it alone.
//
// Layout: cell (x, y) lies at the local position (x * 0.23 - 0.57, 0, y * 0.23 - 0.81) under the
// playfield's root. Rows 0 to 3 are half 1 (player 1's end of the screen), rows 4 to 7 half 2;
// the centre line lies between rows 3 and 4, and no jewel ever moves across it.
//
// Rules the code keeps where callers could differ:
// - GetLinkedJewels walks with an explicit stack, taking from the jewel on top the first
//   neighbour in the order (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1) that holds an
//   unvisited matching jewel; the group lists the jewels in the order found, without the start.
//   An empty or outside start cell has no group.
// - JewelsToScore is floor(n^1.25), exact for every group a grid can hold (16 jewels score 32).
// - Refill counts the owners once at its start (a for player 1, b for player 2) and then draws,
//   for each new jewel in the order the cells are visited, a uniform value v (owner 2 when
//   v < a / max(1, a + b), else owner 1, and that owner's count grows by one) and then its type.
//   Half 1 is visited row 3 down to row 0, half 2 row 4 up to row 7, each row from x = 0 to 5.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace tf {

// The random numbers the grid draws.
class GF_Random {
 public:
  virtual ~GF_Random() = default;
  // A uniform value in [0, 1], both included.
  virtual float Value() = 0;
  // An integer in [low, high): never high.
  virtual int Range(int low, int high) = 0;
};

class GF_JewelGrid {
 public:
  static constexpr int kGridSizeX = 6;
  static constexpr int kGridSizeY = 8;
  static constexpr int kHalfRows = kGridSizeY / 2;  // rows 0..3 are half 1, rows 4..7 half 2
  static constexpr int kMaxType = 4;
  static constexpr float kGridScaleFactor = 0.23f;
  static constexpr float kGridOffsetX = -0.57f;
  static constexpr float kGridOffsetY = -0.81f;

  struct Jewel {
    int type = 0;
    int player = 1;
    bool operator==(const Jewel&) const = default;
  };
  struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
  };
  // A jewel the refill moved towards the centre line, within its column and half.
  struct Move {
    Cell from;
    Cell to;
  };
  // A new jewel: it starts at spawn row `spawnRow` of column to.x (outside the grid: -1, -2 ...
  // below half 1, 9, 10 ... above half 2) and belongs in cell `to`.
  struct Spawn {
    Cell to;
    int spawnRow = 0;
    Jewel jewel;
  };
  // What one refill did, each list in the order it happened.
  struct Refill {
    std::vector<Move> moves;
    std::vector<Spawn> spawns;
  };

  // --- positions (local to the playfield's root)
  static float CellX(int x) { return static_cast<float>(x) * kGridScaleFactor + kGridOffsetX; }
  // Rows outside 0..7 are the spawn rows.
  static float CellZ(int row) { return static_cast<float>(row) * kGridScaleFactor + kGridOffsetY; }
  // The column and row nearest to a local position (halves to the even neighbour); they may lie
  // outside the grid.
  static int ColumnAt(float px);
  static int RowAt(float pz);
  static bool IsInside(int x, int y) { return x >= 0 && x < kGridSizeX && y >= 0 && y < kGridSizeY; }
  // 1 for rows 0..3, 2 for rows 4..7 (and the spawn rows beyond each).
  static int HalfOf(int row) { return row < kHalfRows ? 1 : 2; }

  // --- scoring
  static int JewelsToScore(int n);
  // The coins a group of n pays before the reward factor: a single jewel pays nothing.
  static int CoinReward(int n) { return n > 1 ? n - 1 : 0; }
  static bool DoesJewelMatch(const Jewel& a, const Jewel& b) { return a.type == b.type && a.player == b.player; }

  // --- cells
  const std::optional<Jewel>& At(int x, int y) const { return cells_[Index(x, y)]; }
  bool IsEmpty(int x, int y) const { return !At(x, y).has_value(); }
  void Set(int x, int y, const Jewel& jewel) { cells_[Index(x, y)] = jewel; }
  void Remove(int x, int y) { cells_[Index(x, y)].reset(); }
  void Clear();
  bool IsFull() const;
  int GetNumberOfJewels(int player) const;

  // The group of the jewel at (x, y), without that jewel (see the rules at the top).
  std::vector<Cell> GetLinkedJewels(int x, int y) const;
  // Closes every hole towards the centre line and fills the grid (see the rules at the top).
  Refill UpdateTargetPositions(GF_Random& random);

 private:
  static int Index(int x, int y) { return x * kGridSizeY + y; }
  // Moves the nearest jewel found from `from` outwards (step -1 or +1, up to and including
  // `last`) into the empty cell (x, y), or spawns one there.
  void FillCell(int x, int y, int step, int last, int& spawnCount, int& a, int& b, GF_Random& random, Refill& out);

  std::array<std::optional<Jewel>, kGridSizeX * kGridSizeY> cells_{};
};

}  // namespace tf
