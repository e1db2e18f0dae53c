// The colony's tile rules alone: what digging pays, how a level and a coin count are shown,
// the checks on stored values, and the map queries (the selection sort's order with its ties,
// the window, the work and neighbourhood lists).
#include "games/droidcolony/DC_ColonyRules.h"
#include "games/droidcolony/DC_TileQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tf {
namespace {

using namespace DC_ColonyRules;

// One SetRubble call and what it should leave. The damped rows fit drop x multiplier x factor x
// (before + 60) / 128, so a lower start pays less per unit. From 0 to -10 at multiplier 1.5 and
// factor 2 that is 10 x 1.5 x 2 x 60 / 128 = 14.0625. The undamped row pays 3 for its single unit
// at factor 2.
struct RubbleCase {
  const char* name;
  bool central;
  float before, value;
  bool initial, damping;
  float factor, multiplier;
  float after, coins;
};

TEST(DC_ColonyRules, SetRubblePaysOnlyForTheClampedDrop) {
  const RubbleCase cases[] = {
      {"top unit, damping", false, 100, 99, false, true, 2, 1, 99, 2.5f},
      {"top unit, no damping", false, 100, 99, false, false, 2, 1, 99, 3.0f},
      {"gold rush", false, 100, 99, false, true, 2.5f, 1, 99, 3.125f},
      {"clamped at -60", false, -50, -70, false, true, 2, 1, -60, 1.5625f},
      {"multiplier 1.5", false, 0, -10, false, true, 2, 1.5f, -10, 14.0625f},
      {"raising pays nothing", false, 20, 30, false, true, 2, 1, 30, 0},
      {"initial set pays nothing", false, 50, 20, true, true, 2, 1, 20, 0},
      {"clamped at 100", false, 90, 140, false, true, 2, 1, 100, 0},
  };
  for (const RubbleCase& c : cases) {
    TileState t;
    t.isCentral = c.central;
    // The start level is written straight to the field, so the setup itself is neither clamped nor
    // paid.
    t.rubble = c.before;
    // The argument order differs from the order of the fields in RubbleCase: the multiplier comes
    // before the two flags and the factor last. Numbers and bools convert into each other
    // silently, so a swapped pair would still compile.
    t.SetRubble(c.value, c.multiplier, c.initial, c.damping, c.factor);
    EXPECT_FLOAT_EQ(t.GetRubble(), c.after) << c.name;
    EXPECT_FLOAT_EQ(t.coins, c.coins) << c.name;
  }
}

// For a central tile GetRubble answers -60 without looking at the stored field, so code that needs
// the real stored value has to read rubble itself. A refused change returns false and pays no
// coins.
TEST(DC_ColonyRules, MotherbaseTileIgnoresRubbleAndReadsFinished) {
  TileState t;
  t.isCentral = true;
  EXPECT_FALSE(t.SetRubble(-20, 1, false, true, 2));
  EXPECT_FLOAT_EQ(t.GetRubble(), -60);
  EXPECT_FLOAT_EQ(t.rubble, kFirstRubble);  // stored as it was
  EXPECT_FLOAT_EQ(t.coins, 0);
  // A value that is not a number changes no tile.
  TileState u;
  u.rubble = 10;
  EXPECT_FALSE(u.SetRubble(std::nanf(""), 1, false, true, 2));
  EXPECT_FLOAT_EQ(u.rubble, 10);
}

// Above 0 is a pile, 0 down to just above -10 is clear, -10 down to just above -60 is under
// construction, and -60 is finished. The bar offset is (rubble + 10) / 100: -35 gives -0.25 and
// -59 gives -0.49.
TEST(DC_ColonyRules, LevelsShowAsTheirTier) {
  struct Case {
    float rubble;
    TileLook look;
    int list;  // pile list for piles
    float offset;  // bar offset under construction
  } cases[] = {
      {9.9f, TileLook::Pile, 0, 0},        {10, TileLook::Pile, 1, 0},     {29, TileLook::Pile, 2, 0},
      {31, TileLook::Pile, 2, 0},          {100, TileLook::Pile, 2, 0},    {0.01f, TileLook::Pile, 0, 0},
      {0, TileLook::Clear, 0, 0},          {-5, TileLook::Clear, 0, 0},    {-10, TileLook::Construction, 0, 0},
      {-35, TileLook::Construction, 0, -0.25f}, {-59, TileLook::Construction, 0, -0.49f},
      {-60, TileLook::Finished, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookOf(c.rubble), c.look) << c.rubble;
    if (c.look == TileLook::Pile) {
      // Tiers 2 and 3 share pile list 2, which is why 29 and 31 expect the same list although
      // their tiers differ.
      EXPECT_EQ(PileList(PileTier(c.rubble)), c.list) << c.rubble;
    }
    if (c.look == TileLook::Construction) {
      EXPECT_NEAR(ProgressOffsetY(c.rubble), c.offset, 1e-6f) << c.rubble;
    }
  }
  EXPECT_EQ(PileTier(29), 2);
  EXPECT_EQ(PileTier(31), 3);  // a tier of its own: crossing 30 draws a fresh large pile
}

// Halves round to the even neighbour, so 1.5 and 2.5 both count as 2 and 0.5 counts as 0. The
// second digit starts at a count of 10, and the shown number stops at 99 while the count itself
// stays 150.
TEST(DC_ColonyRules, CoinMarkerShowsTheRoundedCount) {
  struct Case {
    float coins;
    int count;
    bool two;
    int shown;
  } cases[] = {{0.5f, 0, false, 0}, {1.5f, 2, false, 2}, {2.5f, 2, false, 2}, {9.4f, 9, false, 9},
               {9.6f, 10, true, 10}, {42, 42, true, 42},  {150, 150, true, 99}, {-3, -3, false, -3}};
  for (const Case& c : cases) {
    EXPECT_EQ(CoinCount(c.coins), c.count) << c.coins;
    // The board is asked for positive counts alone; for 0.5 and -3 the last two columns are not
    // checked.
    if (c.count > 0) {
      EXPECT_EQ(CoinBoardOf(c.count).twoDigits, c.two) << c.coins;
      EXPECT_EQ(CoinBoardOf(c.count).shown, c.shown) << c.coins;
    }
  }
}

TEST(DC_ColonyRules, StoredValuesAreCheckedOnLoad) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The second argument is the fallback for a value that is not finite; a finite level in range
  // comes back unchanged.
  EXPECT_FLOAT_EQ(CheckedRubble(nan, 7), 7);
  EXPECT_FLOAT_EQ(CheckedRubble(inf, 0), 0);
  EXPECT_FLOAT_EQ(CheckedRubble(-60, 7), -60);
  EXPECT_FLOAT_EQ(CheckedCoins(-inf), 0);
  EXPECT_FLOAT_EQ(CheckedCoins(12.5f), 12.5f);
  // With a palette of 9 the valid indices are 0 to 8. A bad index becomes 0 instead of the nearest
  // valid one, so 9 gives 0 and not 8.
  struct Vial {
    int stored, expected;
  } vials[] = {{0, 0}, {4, 4}, {8, 8}, {9, 0}, {-3, 0}, {1000, 0}};
  for (const Vial& v : vials) EXPECT_EQ(CheckedColorPickup(v.stored, 9), v.expected) << v.stored;
  struct Capacity {
    int stored, expected;
  } capacities[] = {{0, 14400}, {-60, 14400}, {14399, 14400}, {14400, 14400}, {18000, 18000}};
  for (const Capacity& c : capacities) EXPECT_EQ(CheckedBaseEnergyTime(c.stored), c.expected) << c.stored;
  // Finite energy is clamped between 0 and the capacity, so 20000 becomes 14400. Infinity is
  // treated as unreadable and gives 0, not a full store.
  struct Energy {
    float stored, expected;
  } energies[] = {{-5, 0}, {100, 100}, {20000, 14400}, {nan, 0}, {inf, 0}};
  for (const Energy& e : energies) EXPECT_FLOAT_EQ(CheckedAvailableEnergy(e.stored, 14400), e.expected) << e.stored;
}

// --- the map queries, over plain test tiles

struct TestTile {
  std::string name;
  int x = 0, z = 0;
  float rubble = 0;
  bool central = false;
  int GetPositionX() const { return x; }
  int GetPositionZ() const { return z; }
  // A central tile reads as finished whatever its rubble says, as TileState does, so the "base"
  // tile with 25 counts as finished in the list test.
  float GetRubble() const { return central ? -60 : rubble; }
  bool IsCentral() const { return central; }
};

std::vector<std::string> Names(const std::vector<TestTile*>& list) {
  std::vector<std::string> out;
  for (const TestTile* t : list) out.push_back(t->name);
  return out;
}

// In [A, C, B] the nearest tile B swaps places with A, giving [B, C, A]; C and A then tie and stay
// put. A stable sort would give B, A, C, so replacing the algorithm with one would change which of
// two equally near tiles comes first.
TEST(DC_TileQueries, NearestFirstKeepsTheSelectionSortsOrder) {
  // Distances 3, 1, 2 from the origin; then [A 1, C 1, B 0], whose tie the swap reorders.
  TestTile d3{"3", 3, 0}, d1{"1", 0, 1}, d2{"2", -2, 0};
  TestTile a{"A", 1, 0}, c{"C", 0, -1}, b{"B", 0, 0};
  std::vector<std::vector<TestTile*>> inputs = {{&d3, &d1, &d2}, {&a, &c, &b}};
  std::vector<std::vector<std::string>> expected = {{"1", "2", "3"}, {"B", "C", "A"}};
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::vector<TestTile*> plain = inputs[i], fast = inputs[i];
    DC_TileQueries::SelectionSortByDistance(plain, 0, 0);
    DC_TileQueries::SortByDistance(fast, 0, 0);
    EXPECT_EQ(Names(plain), expected[i]);
    EXPECT_EQ(Names(fast), expected[i]);
  }
}

// The plain selection sort serves as the reference for the two faster queries. The fixed seed
// makes a failing round repeatable, and pools grow from 5 to 122 tiles over 25 possible positions.
TEST(DC_TileQueries, FastSortAndFirstFreeMatchThePlainSortOnTies) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    // Few distinct positions: most distances tie.
    std::vector<TestTile> pool(static_cast<size_t>(5 + round * 3));
    for (size_t i = 0; i < pool.size(); ++i)
      pool[i] = {std::to_string(i), static_cast<int>(rng() % 5) - 2, static_cast<int>(rng() % 5) - 2};
    std::vector<TestTile*> plain, fast;
    for (TestTile& t : pool) plain.push_back(&t);
    fast = plain;
    // Copied before the sorts run, so the lazy query starts from the same unsorted order; a
    // different start would change how ties fall.
    std::vector<TestTile*> lazy = plain;
    const float x = static_cast<float>(rng() % 3) - 1, z = static_cast<float>(rng() % 3) - 1;
    DC_TileQueries::SelectionSortByDistance(plain, x, z);
    DC_TileQueries::SortByDistance(fast, x, z);
    ASSERT_EQ(Names(fast), Names(plain)) << "round " << round;
    // The first tile whose name is a multiple of 3 after skipping the first few.
    const size_t skip = pool.size() / 2;
    // Stays null when no tile qualifies, and the lazy query must then answer null too.
    TestTile* wanted = nullptr;
    for (size_t i = skip; i < plain.size() && !wanted; ++i)
      if (std::stoi(plain[i]->name) % 3 == 0) wanted = plain[i];
    size_t seen = 0;
    // The predicate counts its own calls, so this also checks that tiles are offered once each and
    // in distance order. With 5 tiles the first two calls are refused whatever the name; a second
    // call for the same tile would use up the skip too early.
    TestTile* got = DC_TileQueries::FirstInDistanceOrder(lazy, x, z, [&](const TestTile& t) {
      return seen++ >= skip && std::stoi(t.name) % 3 == 0;
    });
    EXPECT_EQ(got, wanted) << "round " << round;
  }
}

// The window holds x from 19900 to 20099 and z from -100 to 99. Put reports false outside it and
// Get answers null, both for cells outside and for coordinates near the lowest int, where
// subtracting the window's origin would overflow.
TEST(DC_TileQueries, GridAnswersNoneOutsideTheWindow) {
  DC_TileQueries::Grid<TestTile> grid;
  TestTile corner{"corner", 19900, -100}, far{"far", 20099, 99};
  EXPECT_TRUE(grid.Put(corner.x, corner.z, &corner));
  EXPECT_TRUE(grid.Put(far.x, far.z, &far));
  TestTile outside{"out", 20100, 0};
  EXPECT_FALSE(grid.Put(outside.x, outside.z, &outside));
  EXPECT_EQ(grid.Get(19900, -100), &corner);
  EXPECT_EQ(grid.Get(20099, 99), &far);
  for (auto [x, z] : {std::pair{19899, 0}, {20100, 0}, {20000, -101}, {20000, 100}, {0, 0}, {-2147483647, 5}})
    EXPECT_EQ(grid.Get(x, z), nullptr) << x << "," << z;
  // Infinity and 3e9 do not fit an int, so the conversion reports false. The result is read just
  // after a successful call, hence the ASSERT on those.
  int ix = 0;
  EXPECT_FALSE(MapCoordinate(std::numeric_limits<float>::infinity(), &ix));
  EXPECT_FALSE(MapCoordinate(3e9f, &ix));
  ASSERT_TRUE(MapCoordinate(19998.5f, &ix));
  EXPECT_EQ(ix, 19998);  // halves to even
  ASSERT_TRUE(MapCoordinate(-0.5f, &ix));
  EXPECT_EQ(ix, 0);
}

// The cells a view volume can show, for a box-shaped volume and a slanted one.
TEST(DC_TileQueries, CellsInViewCoverTheVolumeBetweenTheHeights) {
  using DC_TileQueries::CellRange;
  auto box = [](Vector3 lo, Vector3 hi) {
    std::array<Vector3, 8> c;
    // Bit 0 of the index picks x, bit 1 y and bit 2 z, so corners 0 to 3 form the low z face and
    // corner i + 4 lies opposite corner i. The slanted volume below relies on this pairing.
    for (int i = 0; i < 8; ++i) c[i] = Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    return c;
  };
  // A slanted volume: its near face (clip z 0) stands at z -1, x -2 to 2, y 5 to 6; its far face
  // is the near face moved down 10 and along z by 10.
  std::array<Vector3, 8> slanted = box(Vector3(-2, 5, -1), Vector3(2, 6, 1));
  for (int i = 4; i < 8; ++i) slanted[i] = slanted[i - 4] + Vector3(0, -10, 10);
  struct Case {
    const char* what;
    std::array<Vector3, 8> corners;
    int margin;
    CellRange expected;
  };
  // Cell n reaches from n - 0.5 to n + 0.5, and ranges read x0, x1, z0, z1. In the first row x
  // from -1.2 to 3.6 gives cells -1 to 4, and z from 2.4 to 4.5 gives 2 to 5, since 4.5 touches
  // cell 5.
  const Case cases[] = {
      {"a box through the slab", box(Vector3(-1.2f, -5, 2.4f), Vector3(3.6f, 5, 4.5f)), 0, {-1, 4, 2, 5}},
      {"cell edges count as touching", box(Vector3(-0.5f, -5, -0.5f), Vector3(0.5f, 5, 0.5f)), 0, {-1, 1, -1, 1}},
      {"the margin widens each side", box(Vector3(0.1f, 0, 0.1f), Vector3(0.2f, 1, 0.2f)), 2, {-2, 2, -2, 2}},
      {"wholly above the slab", box(Vector3(-1, 3, -1), Vector3(1, 4, 1)), 0, CellRange{}},
      // Its edges cross y = 1 at z 3 and 4, and y = 0 at z 4 and 5; no corner lies between.
      {"a slanted volume", slanted, 0, {-2, 2, 3, 5}},
  };
  for (const Case& c : cases) {
    const CellRange r = DC_TileQueries::CellsInView(c.corners, 0, 1, c.margin);
    // Emptiness is compared apart from the bounds, so the bounds an empty range happens to hold do
    // not matter.
    EXPECT_EQ(r.Empty(), c.expected.Empty()) << c.what;
    if (!c.expected.Empty()) {
      EXPECT_EQ(r, c.expected) << c.what << ": " << r.x0 << ".." << r.x1 << " x " << r.z0 << ".." << r.z1;
    }
  }
}

TEST(DC_TileQueries, WorkAndNeighbourhoodLists) {
  // Around (20000, 0) two of the nine cells, (19999, 0) and (20000, -1), have no tile, so the
  // neighbourhood query must also step over empty cells.
  std::vector<TestTile> pool = {
      {"base", 20000, 0, 25, true}, {"finished", 20001, 1, -60}, {"start", 20001, 0, -10},
      {"mid", 19999, 1, -35},       {"clear", 20000, 1, -9.5f},  {"rubble", 19999, -1, 40},
      {"almost", 20001, -1, -59.9f},
  };
  std::vector<TestTile*> tiles;
  DC_TileQueries::Grid<TestTile> grid;
  for (TestTile& t : pool) {
    tiles.push_back(&t);
    grid.Put(t.x, t.z, &t);
  }
  // The list keeps the input order and takes levels from -10 down to just above -60: -59.9 is in,
  // -9.5 and -60 are out.
  EXPECT_EQ(Names(DC_TileQueries::ConstructionTiles(tiles)), (std::vector<std::string>{"start", "mid", "almost"}));
  // x outer, z inner; motherbase and finished tiles left out.
  EXPECT_EQ(Names(DC_TileQueries::AdjacentCorrupted(grid, 20000, 0, 1)),
            (std::vector<std::string>{"rubble", "mid", "clear", "almost", "start"}));
}

}  // namespace
}  // namespace tf
