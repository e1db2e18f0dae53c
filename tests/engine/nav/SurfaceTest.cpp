// The surface alone: exactly the union of its cells, its tiles, and what it does with bad input.
#include "tests/engine/nav/NavTestUtil.h"

#include <limits>

namespace tf::test {
namespace {

// gtest builds a new fixture, and so a new world and surface, for each test. Loops over cases
// inside one test share that surface, so a case either builds it again or starts from what the
// case before left.
class SurfaceTest : public NavWorldTest {};

// Sampling the plane off the cell borders: a point is on the surface exactly when the cell it
// lies in is listed. The map has a hole, an inner corner, a lone cell and two cells that touch
// only at a corner, over more than one tile.
TEST_F(SurfaceTest, SurfaceIsExactlyTheUnionOfItsCells) {
  // The offsets put this map at x -5..34 and z -3..4, so it also covers negative cell numbers.
  std::vector<std::string> rows = {
      "########################################",
      "#######.....############################",
      "#######.....###########.################",
      "#######.....#######.....################",
      "########################################",
      "##########                              ",
      "##########  #   #                       ",
      "##########   #                          ",
  };
  ASSERT_TRUE(surface().Build(CellsFromRows(rows, -5, -3)));
  ASSERT_GT(surface().tileCount(), 1);
  int wrong = 0;
  for (int j = 0; j < 100; ++j)
    for (int i = 0; i < 430; ++i) {
      // Samples end in .x5 while cell borders lie at .5, so no sample is closer than about 0.05 to
      // a border and rounding can't pick the wrong cell: -5.55 rounds to the missing cell -6,
      // -5.45 to the listed cell -5.
      const float x = -6.45f + 0.1f * static_cast<float>(i), z = -4.45f + 0.1f * static_cast<float>(j);
      bool listed = surface().HasCell(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z)));
      // Reach 0 turns the search into a plain "is this point on the surface".
      bool found = surface().NearestPoint({x, 0, z}, 0, nullptr);
      // Prints the first four mismatches only, but goes on counting.
      if (listed != found && ++wrong < 5) ADD_FAILURE() << "at (" << x << ", " << z << ") listed " << listed;
    }
  EXPECT_EQ(wrong, 0);
}

// The reach is a straight-line distance in the xz plane, not a box: from (6.2, 1.8) the corner
// (4.5, 0.5) is 1.7 and 1.3 away on the axes, yet 2.14 in all, so reach 2 misses it.
TEST_F(SurfaceTest, NearestPointReachesOnlyAsFarAsAsked) {
  ASSERT_TRUE(surface().Build(CellsFromRows({"#####"})));  // x 0..4, z 0: the square -0.5..4.5 x -0.5..0.5
  struct Case {
    Vector3 at;
    float reach;
    bool found;
    Vector3 nearest;
  } cases[] = {
      {{2, 0, 0}, 0, true, {2, 0, 0}},
      {{6, 0, 0}, 2, true, {4.5f, 0, 0}},
      {{6, 7, 0}, 2, true, {4.5f, 0, 0}},            // height does not count
      {{5.5f, 0, 1.5f}, 2, true, {4.5f, 0, 0.5f}},   // the corner, 1.41 away
      {{6.2f, 0, 1.8f}, 2, false, {}},               // inside the 2-unit box, 2.14 away
      {{2, 0, 3}, 2, false, {}},
      {{2, 0, 3}, 5, true, {2, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.z << " reach " << c.reach);
    Vector3 p;
    ASSERT_EQ(surface().NearestPoint(c.at, c.reach, &p), c.found);
    if (!c.found) continue;
    EXPECT_NEAR(p.x, c.nearest.x, 1e-4f);
    // The answer lies on the surface at y 0, also for the query made from height 7.
    EXPECT_NEAR(p.y, c.nearest.y, 1e-4f);
    EXPECT_NEAR(p.z, c.nearest.z, 1e-4f);
  }
}

TEST_F(SurfaceTest, DuplicateAndNearlyEqualCellsCountOnce) {
  // The fourth entry rounds to cell (1, 0), so five entries make three cells.
  ASSERT_TRUE(surface().Build({{0, 0}, {1, 0}, {0, 0}, {1.0001f, -0.0002f}, {2, 0}}));
  EXPECT_EQ(surface().cellCount(), 3);
  // One cell goes and one comes: (2, 0) is already there, and the repeats of (3, 0) and (0, 0)
  // count once. The total stays 3, so the two HasCell checks are what prove the change.
  ASSERT_TRUE(surface().SetCells({{2, 0}, {3, 0}, {3, 0}}, {{0, 0}, {0, 0}}));
  EXPECT_EQ(surface().cellCount(), 3);
  EXPECT_FALSE(surface().HasCell(0, 0));
  EXPECT_TRUE(surface().HasCell(3, 0));
}

TEST_F(SurfaceTest, BadCellsAreRefusedWithOneLineAndTheSurfaceStaysAsItWas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<NavCell> good = CellsFromRows({"###", "###"});
  struct Case {
    const char* name;
    NavCell bad;
  } cases[] = {
      {"nan x", {nan, 0}}, {"nan z", {0, nan}}, {"infinite", {-inf, 1}}, {"beyond 1e6", {1000001, 0}},
      {"far below", {0, -2e6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(surface().Build(good));
    const uint64_t version = surface().version();
    // The bad cell sits between valid ones, with a second bad one at the end. The log must name
    // just the first, by its zero-based index, and (7, 7), which comes before it, must not have
    // been taken in.
    std::vector<NavCell> cells = {{7, 7}, c.bad, {8, 8}, {nan, nan}};
    for (int call = 0; call < 2; ++call) {
      Log::Clear();
      bool accepted = call == 0 ? surface().Build(cells) : surface().SetCells(cells, {});
      EXPECT_FALSE(accepted);
      ASSERT_EQ(Log::Lines().size(), 1u);
      EXPECT_NE(Log::Lines()[0].text.find("cell 1 at"), std::string::npos) << Log::Lines()[0].text;
      EXPECT_EQ(surface().version(), version);
      EXPECT_EQ(surface().cellCount(), 6);
      EXPECT_FALSE(surface().HasCell(7, 7));
      EXPECT_TRUE(surface().NearestPoint({1, 0, 1}, 0, nullptr));
    }
    Log::Clear();
    // A bad entry in the removal list refuses the whole call too, so (1, 1), listed ahead of it,
    // stays.
    EXPECT_FALSE(surface().SetCells({}, {{1, 1}, c.bad}));
    EXPECT_TRUE(surface().HasCell(1, 1));
  }
}

TEST_F(SurfaceTest, AnEmptyCellListGivesNoSurface) {
  ASSERT_TRUE(surface().Build(CellsFromRows({"###"})));
  ASSERT_TRUE(surface().Build({}));
  EXPECT_TRUE(surface().IsEmpty());
  // This point was on the old surface, so any leftover of it would be found here.
  EXPECT_FALSE(surface().NearestPoint({1, 0, 0}, 5, nullptr));
  // SetCells on no surface starts one.
  ASSERT_TRUE(surface().SetCells({{4, 4}}, {}));
  EXPECT_FALSE(surface().IsEmpty());
  EXPECT_TRUE(surface().NearestPoint({4, 0, 4}, 0, nullptr));
  // Removing the last cell empties it again.
  ASSERT_TRUE(surface().SetCells({}, {{4, 4}}));
  EXPECT_TRUE(surface().IsEmpty());
}

TEST_F(SurfaceTest, ChangingCellsRebuildsOnlyTheirTiles) {
  // 100 x 3 cells: four tiles along x.
  std::vector<NavCell> cells;
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 100; ++x) cells.push_back({static_cast<float>(x), static_cast<float>(z)});
  ASSERT_TRUE(surface().Build(cells));
  ASSERT_GE(surface().tileCount(), 4);

  // The cases run in order on one surface: the third puts back what the first removed, and (60, 3)
  // in the last is absent beforehand.
  struct Case {
    const char* name;
    std::vector<NavCell> added, removed;
  } cases[] = {
      {"one cell removed", {}, {{40, 1}}},
      {"one cell added", {{40, 3}}, {}},
      {"the cell put back", {{40, 1}}, {}},
      {"a cell added and removed in one call", {{60, 3}}, {{60, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t version = surface().version();
    ASSERT_TRUE(surface().SetCells(c.added, c.removed));
    std::vector<NavTileCoord> expected;
    for (const NavCell& cell : c.added.empty() ? c.removed : c.added)
      expected.push_back(surface().TileOf(static_cast<int>(cell.x), static_cast<int>(cell.z)));
    if (!c.added.empty() && !c.removed.empty()) expected.clear();  // no net change
    // The list describes the latest call only: the third case names a tile, the fourth must leave
    // the list empty.
    EXPECT_EQ(surface().lastRebuiltTiles(), expected);
    // The version moves exactly when a tile was rebuilt.
    EXPECT_EQ(surface().version() != version, !expected.empty());
  }
  // Cells that change nothing rebuild nothing.
  const uint64_t version = surface().version();
  // (5, 0) is already listed and (5, 10) never was; the call still succeeds.
  ASSERT_TRUE(surface().SetCells({{5, 0}}, {{5, 10}}));
  EXPECT_TRUE(surface().lastRebuiltTiles().empty());
  EXPECT_EQ(surface().version(), version);
}

}  // namespace
}  // namespace tf::test
