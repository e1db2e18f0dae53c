// The jewel grid's rules on their own: the score of a group, the depth-first flood fill, the
// refill that closes each half towards the centre line and brings new jewels in beyond the
// outer edges, the owner draw that favours the player with fewer jewels, and a long seeded run
// of touches that must leave the grid full with no jewel ever crossing the centre line.
#include "games/gemfall/GF_JewelGrid.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace tf {
namespace {

using Grid = GF_JewelGrid;
using Cell = GF_JewelGrid::Cell;
using Jewel = GF_JewelGrid::Jewel;

// Scripted draws: values in order (then 0.5), types in order (then 0); it records the kinds of
// the draws asked for ("v" for a value, "t" for a type).
class ScriptedRandom : public GF_Random {
 public:
  explicit ScriptedRandom(std::deque<float> values = {}, std::deque<int> types = {})
      : values_(std::move(values)), types_(std::move(types)) {}
  float Value() override {
    calls += "v";
    if (values_.empty()) return 0.5f;
    const float v = values_.front();
    values_.pop_front();
    return v;
  }
  int Range(int low, int high) override {
    calls += "t";
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, Grid::kMaxType);
    if (types_.empty()) return 0;
    const int t = types_.front();
    types_.pop_front();
    return t;
  }
  std::string calls;

 private:
  std::deque<float> values_;
  std::deque<int> types_;
};

class SeededRandom : public GF_Random {
 public:
  explicit SeededRandom(unsigned seed) : engine_(seed) {}
  float Value() override { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
  int Range(int low, int high) override { return std::uniform_int_distribution<int>(low, high - 1)(engine_); }

 private:
  std::mt19937 engine_;
};

// A full grid where no two neighbours match: types 0 and 1 in a checkerboard, all player 1.
Grid Checkerboard() {
  Grid g;
  for (int x = 0; x < Grid::kGridSizeX; ++x)
    for (int y = 0; y < Grid::kGridSizeY; ++y) g.Set(x, y, {(x + y) % 2, 1});
  return g;
}

TEST(GF_JewelGridTest, AGroupScoresTheFloorOfItsSizeToThePowerOneAndAQuarter) {
  const std::pair<int, int> cases[] = {{1, 1},  {2, 2},  {3, 3},  {4, 5},   {5, 7},   {6, 9}, {7, 11},
                                       {8, 13}, {9, 15}, {10, 17}, {12, 22}, {16, 32}, {0, 0}};
  for (const auto& [n, score] : cases) EXPECT_EQ(Grid::JewelsToScore(n), score) << n << " jewels";
}

TEST(GF_JewelGridTest, TheFloodFillListsAnLShapedGroupInDepthFirstOrder) {
  // The L: (1,3), (1,2), (1,1), (2,1), (3,1), type 3 of player 1. Beside it, jewels that match in
  // one way only: (4,1) is type 3 of player 2, (0,1) type 2 of player 1.
  Grid g = Checkerboard();
  for (const Cell& c : {Cell{1, 3}, Cell{1, 2}, Cell{1, 1}, Cell{2, 1}, Cell{3, 1}}) g.Set(c.x, c.y, {3, 1});
  g.Set(4, 1, {3, 2});
  g.Set(0, 1, {2, 1});

  // From the middle of the long arm: down first (-y comes before +y), along the foot, then back
  // up to the top; a breadth-first walk would put (1,3) second.
  EXPECT_EQ(g.GetLinkedJewels(1, 2), (std::vector<Cell>{{1, 1}, {2, 1}, {3, 1}, {1, 3}}));
  // From the end of the foot: -x first.
  EXPECT_EQ(g.GetLinkedJewels(3, 1), (std::vector<Cell>{{2, 1}, {1, 1}, {1, 2}, {1, 3}}));
  // A lone jewel, an empty cell and a cell outside the grid have no group.
  EXPECT_TRUE(g.GetLinkedJewels(4, 1).empty());
  g.Remove(5, 5);
  EXPECT_TRUE(g.GetLinkedJewels(5, 5).empty());
  EXPECT_TRUE(g.GetLinkedJewels(-1, 0).empty());
  EXPECT_TRUE(g.GetLinkedJewels(6, 0).empty());
}

TEST(GF_JewelGridTest, AGroupAcrossTheCentreLineIsRemovedWholeAndEachHalfClosesOnItsOwn) {
  Grid g = Checkerboard();
  for (int y = 2; y <= 5; ++y) g.Set(2, y, {3, 2});
  // Markers to follow through the refill.
  g.Set(2, 0, {2, 1});
  g.Set(2, 1, {2, 2});
  g.Set(2, 6, {0, 2});
  g.Set(2, 7, {1, 2});

  std::vector<Cell> group = g.GetLinkedJewels(2, 3);
  group.push_back({2, 3});
  ASSERT_EQ(group.size(), 4u);
  for (const Cell& c : group) g.Remove(c.x, c.y);

  ScriptedRandom random;
  const Grid::Refill r = g.UpdateTargetPositions(random);
  ASSERT_EQ(r.moves.size(), 4u);
  // Half 1 closes upwards (row 3 first), half 2 downwards (row 4 first).
  const std::pair<Cell, Cell> moves[] = {{{2, 1}, {2, 3}}, {{2, 0}, {2, 2}}, {{2, 6}, {2, 4}}, {{2, 7}, {2, 5}}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.moves[i].from, moves[i].first) << i;
    EXPECT_EQ(r.moves[i].to, moves[i].second) << i;
  }
  EXPECT_EQ(*g.At(2, 3), (Jewel{2, 2}));
  EXPECT_EQ(*g.At(2, 2), (Jewel{2, 1}));
  EXPECT_EQ(*g.At(2, 4), (Jewel{0, 2}));
  EXPECT_EQ(*g.At(2, 5), (Jewel{1, 2}));
  // The new jewels come in at the outer edges: rows -1, -2 below and 9, 10 above.
  ASSERT_EQ(r.spawns.size(), 4u);
  const std::pair<Cell, int> spawns[] = {{{2, 1}, -1}, {{2, 0}, -2}, {{2, 6}, 9}, {{2, 7}, 10}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.spawns[i].to, spawns[i].first) << i;
    EXPECT_EQ(r.spawns[i].spawnRow, spawns[i].second) << i;
  }
  EXPECT_TRUE(g.IsFull());
}

TEST(GF_JewelGridTest, ThreeNewJewelsInOneColumnStartOneCellApartBeyondTheirHalfsEdge) {
  struct Case {
    std::vector<int> rows;  // the column's cells emptied
    float z[3];             // where the three new jewels start, in the order made
  };
  const Case cases[] = {
      {{5, 6, 7}, {1.26f, 1.49f, 1.72f}},
      {{0, 1, 2}, {-1.04f, -1.27f, -1.50f}},
  };
  for (const Case& c : cases) {
    Grid g = Checkerboard();
    for (int row : c.rows) g.Remove(4, row);
    ScriptedRandom random;
    const Grid::Refill r = g.UpdateTargetPositions(random);
    EXPECT_TRUE(r.moves.empty());
    ASSERT_EQ(r.spawns.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(r.spawns[i].to.x, 4);
      EXPECT_NEAR(Grid::CellZ(r.spawns[i].spawnRow), c.z[i], 1e-5f) << "rows from " << c.rows[0] << ", spawn " << i;
      EXPECT_NEAR(Grid::CellX(r.spawns[i].to.x), 4 * 0.23f - 0.57f, 1e-6f);
    }
  }
}

TEST(GF_JewelGridTest, NewJewelsGoMoreOftenToThePlayerWithFewerAndEachDrawSeesTheCountsSoFar) {
  // 30 jewels of player 1 and 10 of player 2; the 8 holes are row 7 and (0, 6), (1, 6), so the
  // first two new jewels fill (0, 6) and (1, 6).
  Grid g;
  int placed = 0;
  for (int y = 0; y < Grid::kGridSizeY; ++y)
    for (int x = 0; x < Grid::kGridSizeX; ++x) {
      if (y == 7 || (y == 6 && x < 2)) continue;
      g.Set(x, y, {(x + y) % 2, placed++ < 30 ? 1 : 2});
    }
  ASSERT_EQ(g.GetNumberOfJewels(1), 30);
  ASSERT_EQ(g.GetNumberOfJewels(2), 10);

  struct Case {
    float first, second;
    int firstOwner, secondOwner;
  };
  // The first threshold is 30 / 40 = 0.75; after a jewel for player 2 it is 30 / 41 (0.7317),
  // after one for player 1 it is 31 / 41 (0.7561).
  const Case cases[] = {
      {0.74f, 0.76f, 2, 1},
      {0.74f, 0.73f, 2, 2},
      {0.75f, 0.755f, 1, 2},  // a value equal to the threshold goes to player 1
      {0.9f, 0.757f, 1, 1},
  };
  for (const Case& c : cases) {
    Grid copy = g;
    ScriptedRandom random({c.first, c.second}, {2, 3});
    const Grid::Refill r = copy.UpdateTargetPositions(random);
    ASSERT_EQ(r.spawns.size(), 8u);
    EXPECT_EQ(r.spawns[0].to, (Cell{0, 6}));
    EXPECT_EQ(r.spawns[0].jewel, (Jewel{2, c.firstOwner})) << c.first;
    EXPECT_EQ(r.spawns[1].jewel, (Jewel{3, c.secondOwner})) << c.first << ", " << c.second;
    // Each new jewel takes its owner's draw, then its type's.
    EXPECT_EQ(random.calls, "vtvtvtvtvtvtvtvt");
  }
  // An empty grid gives its first jewel to player 1 (0 / max(1, 0) is 0), then the next draw
  // sees one jewel of player 1.
  Grid empty;
  ScriptedRandom random({0.0f, 0.99f});
  const Grid::Refill r = empty.UpdateTargetPositions(random);
  ASSERT_EQ(r.spawns.size(), 48u);
  EXPECT_EQ(r.spawns[0].jewel.player, 1);
  EXPECT_EQ(r.spawns[1].jewel.player, 2);
  EXPECT_TRUE(empty.IsFull());
}

TEST(GF_JewelGridTest, TenThousandTouchesLeaveTheGridFullAndNoJewelCrossesTheCentreLine) {
  Grid g;
  SeededRandom random(20261227);
  g.UpdateTargetPositions(random);
  ASSERT_TRUE(g.IsFull());
  std::mt19937 touches(7);
  int biggest = 0;
  for (int touch = 0; touch < 10000; ++touch) {
    const int x = std::uniform_int_distribution<int>(0, Grid::kGridSizeX - 1)(touches);
    const int y = std::uniform_int_distribution<int>(0, Grid::kGridSizeY - 1)(touches);
    std::vector<Cell> group = g.GetLinkedJewels(x, y);
    group.push_back({x, y});
    biggest = std::max(biggest, static_cast<int>(group.size()));
    const Jewel touched = *g.At(x, y);
    for (const Cell& c : group) {
      ASSERT_TRUE(Grid::DoesJewelMatch(*g.At(c.x, c.y), touched)) << "touch " << touch;
      g.Remove(c.x, c.y);
    }
    const Grid::Refill r = g.UpdateTargetPositions(random);
    ASSERT_TRUE(g.IsFull()) << "touch " << touch;
    ASSERT_EQ(r.spawns.size(), group.size()) << "touch " << touch;
    for (const Grid::Move& m : r.moves) {
      ASSERT_EQ(m.from.x, m.to.x) << "touch " << touch;
      ASSERT_EQ(Grid::HalfOf(m.from.y), Grid::HalfOf(m.to.y)) << "touch " << touch << ": a jewel crossed the centre line";
      // Towards the centre line: up in half 1, down in half 2.
      ASSERT_TRUE(Grid::HalfOf(m.to.y) == 1 ? m.from.y < m.to.y : m.from.y > m.to.y) << "touch " << touch;
    }
    for (const Grid::Spawn& s : r.spawns) {
      ASSERT_EQ(Grid::HalfOf(s.spawnRow), Grid::HalfOf(s.to.y)) << "touch " << touch;
      ASSERT_FALSE(Grid::IsInside(s.to.x, s.spawnRow)) << "touch " << touch;
      ASSERT_GE(s.jewel.type, 0);
      ASSERT_LT(s.jewel.type, Grid::kMaxType);
    }
  }
  EXPECT_GT(biggest, 4) << "the run never met a real group";
}

TEST(GF_JewelGridTest, PositionsAndCellsConvertBothWays) {
  for (int x = 0; x < Grid::kGridSizeX; ++x) EXPECT_EQ(Grid::ColumnAt(Grid::CellX(x)), x);
  for (int y = -3; y < Grid::kGridSizeY + 3; ++y) EXPECT_EQ(Grid::RowAt(Grid::CellZ(y)), y);
  // Half-way between two cells (a jewel mid-glide) counts for the nearer one.
  EXPECT_EQ(Grid::RowAt(Grid::CellZ(2) + 0.1f), 2);
  EXPECT_EQ(Grid::RowAt(Grid::CellZ(2) + 0.13f), 3);
}

}  // namespace
}  // namespace tf
