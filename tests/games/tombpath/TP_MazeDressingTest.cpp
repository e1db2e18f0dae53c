// Fragment maps and wall rings, the dressing's shape classes and fixed pieces, the placements'
// pieces and the treasure roll.
#include "tests/games/tombpath/TombpathMazeTestSupport.h"

#include <algorithm>

namespace tf::tptest {
namespace {

const std::vector<std::string> kRock(11, "###########");

// An 11 x 11 maze on `floors` floors with `rows` drawn on `floor` (rows not given are rock).
void Plan(TP_MazeCore& m, int floors, int floor, std::vector<std::string> rows) {
  // Rows are indexed by z and characters by x, so "#####0#####" as row 6 opens (5, 6). The vector
  // is taken by value, and the resize pads it to 11 rows of rock without touching the caller's.
  MakeSolid(m, 11, floors);
  rows.resize(11, kRock[0]);
  DrawPlan(m, floor, rows);
}

// ------------------------------------------------------------------ maps and walls

TEST(TombpathMazeWalls, ASingleCellGetsEightWallsAndSixteenBlankWalls) {
  TP_MazeCore m;
  MakeSolid(m, 9, 1);
  Open(m, 4, 4, 0, 0);
  // The map covers 5 x 5 cells around (4, 4): the open cell is 0, the eight cells touching it are
  // 1 and the sixteen in the next ring are 2, which makes 1 + 8 + 16 = 25.
  const auto map = m.CreateFragmentMap(0);
  ASSERT_TRUE(map.has_value());
  for (int value : {0, 1, 2})
    EXPECT_EQ(std::count(map->values.begin(), map->values.end(), value), value == 0 ? 1 : value == 1 ? 8 : 16);
  m.InstantiateWalls();
  EXPECT_EQ(CountPieces(m, Kind::Wall), 8);
  EXPECT_EQ(CountPieces(m, Kind::BlankWall), 16);
  for (const TP_MazePiece& p : m.pieces) {
    EXPECT_EQ(p.setsYaw, p.kind == Kind::Wall) << "blank walls keep their rotation";
    if (p.kind == Kind::Wall) {
      // The yaw is not brought back into 0 to 360: the wall at (3, 4) gets 90 x 7 = 630.
      EXPECT_EQ(p.yaw, 90.0f * (p.x + p.z));
    }
  }
  auto at34 = std::find_if(m.pieces.begin(), m.pieces.end(), [](auto& p) { return p.x == 3 && p.z == 4; });
  ASSERT_NE(at34, m.pieces.end());
  EXPECT_EQ(at34->yaw, 630.0f);
}

// The cell (4, 4) touches both (3, 4) and (5, 4), so it lies in the wall ring of both fragments.
// Walls are not merged between fragments: the shared cell carries two pieces, fragment 0's before
// fragment 1's.
TEST(TombpathMazeWalls, TwoFragmentsOneWallApartBothPlaceAWallOnIt) {
  TP_MazeCore m;
  MakeSolid(m, 9, 1);
  Open(m, 3, 4, 0, 0);
  Open(m, 5, 4, 0, 1);
  m.InstantiateWalls();
  std::vector<int> owners;
  for (const TP_MazePiece& p : m.pieces)
    if (p.kind == Kind::Wall && p.x == 4 && p.z == 4) owners.push_back(p.fragment);
  EXPECT_EQ(owners, (std::vector<int>{0, 1}));
  EXPECT_EQ(m.GetFloorFragments(0), (std::vector<int>{0, 1}));
}

// ------------------------------------------------------------------ shape classes

Type DressingAt(const TP_MazeCore& m, int x, int z, int floor = 0) {
  // A missing piece is reported here and then returned as Area, a type no test in this file
  // expects, so the caller's check fails as well instead of reading through null.
  const TP_MazePiece* p = MainPieceAt(m, x, z, floor);
  EXPECT_NE(p, nullptr) << "one main piece at " << x << "," << z;
  return p ? p->dressing : Type::Area;
}

TEST(TombpathMazeDressing, ACrossingIsACrossroadOnlyWhenItsArmsGoOn) {
  // The arms reach two cells from (5, 5), from 3 to 7 on both axes. The centre and its four
  // neighbours are then dressed together as one crossroad.
  TP_MazeCore longArms;
  Plan(longArms, 1, 0,
       {"###########", "###########", "###########", "#####0#####", "#####0#####", "###00000###", "#####0#####",
        "#####0#####"});
  ScriptedRandom random;
  longArms.random = &random;
  longArms.CreateMazeFragments(0);
  EXPECT_EQ(DressingAt(longArms, 5, 5), Type::Crossroad);
  for (auto [x, z] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}}) EXPECT_EQ(DressingAt(longArms, x, z), Type::Crossroad);

  // With arms of one cell nothing lies beyond the neighbours, so the centre falls back to a
  // transitional singleton and the four arm cells become single dead ends.
  TP_MazeCore shortArms;
  Plan(shortArms, 1, 0,
       {"###########", "###########", "###########", "###########", "#####0#####", "####000####", "#####0#####"});
  shortArms.random = &random;
  shortArms.CreateMazeFragments(0);
  EXPECT_EQ(DressingAt(shortArms, 5, 5), Type::SingletonTransitional);
  for (auto [x, z] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}})
    EXPECT_EQ(DressingAt(shortArms, x, z), Type::SingletonDeadEnd);
}

TEST(TombpathMazeDressing, ATJunctionNeedsItsStemAndBarToGoOn) {
  // The T at (5, 5): bar along x, stem towards +z, rock at z - 1.
  TP_MazeCore m;
  Plan(m, 1, 0,
       {"###########", "###########", "###########", "###########", "###########", "###00000###", "#####0#####",
        "#####0#####"});
  ScriptedRandom random;
  m.random = &random;
  m.CreateMazeFragments(0);
  EXPECT_EQ(DressingAt(m, 5, 5), Type::Junction);
  EXPECT_EQ(DressingAt(m, 4, 5), Type::Junction);
  EXPECT_EQ(DressingAt(m, 6, 5), Type::Junction);
  EXPECT_EQ(DressingAt(m, 5, 6), Type::Junction);
  // Bar cells first (+x, then -x), the stem last.
  std::vector<std::pair<int, int>> order;
  // The pieces keep their placing order, so this list shows the junction's centre first and then
  // the cells it claims. Filtering on Floor drops the pickups that lie on the same cells.
  for (const TP_MazePiece& p : m.pieces)
    if (p.kind == Kind::Floor && p.dressing == Type::Junction) order.push_back({p.x, p.z});
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{5, 5}, {6, 5}, {4, 5}, {5, 6}}));
}

TEST(TombpathMazeDressing, ACorridorCellBesideADeadEndTipIsADeadEndRun) {
  // A corridor along z = 5 from x = 3 (a dead-end tip) to x = 7.
  struct Case {
    bool chest, disabler;
    float v;
    Kind tip;
  };
  // The chest is taken at v = 0.1 and the disabler at 0.3, even with both enabled, so the two
  // share one roll. At 0.5 the tip stays floor, as it does at 0.1 with both switched off.
  const Case cases[] = {{true, false, 0.1f, Kind::MusicChest},
                        {false, true, 0.3f, Kind::TrapsDisabler},
                        {true, true, 0.3f, Kind::TrapsDisabler},
                        {true, true, 0.5f, Kind::Floor},
                        {false, false, 0.1f, Kind::Floor}};
  for (const Case& c : cases) {
    TP_MazeCore m;
    Plan(m, 1, 0, {"###########", "###########", "###########", "###########", "###########", "###00000###"});
    m.musicChestEnabled = c.chest;
    m.trapDisablerEnabled = c.disabler;
    ScriptedRandom random;
    random.V(c.v);
    m.random = &random;
    m.CreateMazeFragments(0);
    EXPECT_EQ(DressingAt(m, 4, 5), Type::DeadEnd) << "not a corridor";
    EXPECT_EQ(DressingAt(m, 5, 5), Type::DeadEnd);
    const TP_MazePiece* tip = MainPieceAt(m, 3, 5, 0);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->kind, c.tip) << "v " << c.v;
    EXPECT_EQ(tip->floorBeneath, c.tip == Kind::MusicChest);
    // The v of the run comes first, even with both switches off; then C's treasure roll.
    ASSERT_GE(random.draws.size(), 2u);
    EXPECT_EQ(random.draws[0].kind, ScriptedRandom::DrawKind::Value);
    EXPECT_EQ(random.draws[1].kind, ScriptedRandom::DrawKind::Float);
    // The corridor has a second end at x = 7, yet the total must not pass 1: that end gets no
    // chest or disabler of its own here.
    EXPECT_EQ(m.totalMusicChest, c.tip == Kind::MusicChest ? 1 : 0);
    EXPECT_EQ(m.totalTrapsDisabler, c.tip == Kind::TrapsDisabler ? 1 : 0);
  }
}

TEST(TombpathMazeDressing, ASingleDeadEndBesideAnElevatorGetsFloorAndDrawsNothingForAPedestal) {
  for (bool elevator : {true, false}) {
    TP_MazeCore m;
    MakeSolid(m, 11, 2);
    // Fragment 0 lies on floor 1 here, so the 0 passed to CreateMazeFragments is not a floor
    // index. The cell at (4, 5, 0) gives the elevator a fragment 1 to lead to.
    Open(m, 4, 5, 1, 0);
    Open(m, 5, 5, 1, 0);
    Open(m, 4, 5, 0, 1);
    if (elevator) m.elevators(4, 5, 1) = 1;
    ScriptedRandom random;
    random.fallbackValue = 0.05f;  // a pedestal wherever one is drawn for
    m.random = &random;
    m.CreateMazeFragments(0);
    const TP_MazePiece* dead = MainPieceAt(m, 5, 5, 1);
    ASSERT_NE(dead, nullptr);
    if (elevator) {
      const TP_MazePiece* lift = MainPieceAt(m, 4, 5, 1);
      ASSERT_NE(lift, nullptr);
      EXPECT_EQ(lift->kind, Kind::Elevator);
      EXPECT_EQ(lift->destinationFragment, 1);
      EXPECT_TRUE(lift->directionUp) << "fragment 1 lies on a smaller floor index";
      EXPECT_EQ(dead->kind, Kind::Floor);
      // The two draws are the range and the value of the treasure roll on the dead end's floor. A
      // pedestal roll would add a draw, and the fallback of 0.05 would win it. The elevator cell
      // itself draws nothing.
      EXPECT_EQ(random.draws.size(), 2u) << "only the floor's treasure roll";
      EXPECT_EQ(random.draws[0].kind, ScriptedRandom::DrawKind::Float);
    } else {
      EXPECT_EQ(MainPieceAt(m, 4, 5, 1)->kind, Kind::ItemPedestal);
      EXPECT_EQ(dead->kind, Kind::ItemPedestal) << "a pedestal beside a pedestal is fine";
      EXPECT_EQ(m.totalItemPedestal, 2);
    }
  }
}

TEST(TombpathMazeDressing, TrapsStandOnlyAbovePlainFloorAndNeverOnTheBottomFloor) {
  // Of these elements only Floor accepts a trap above it. Empty is refused too, so a cell that has
  // not been dressed yet allows no trap on the floor above.
  const Elements below[] = {Elements::Floor,        Elements::Empty,          Elements::Elevator,
                            Elements::Entrance,     Elements::TriggeredTraps, Elements::PeriodicTraps,
                            Elements::ItemPedestal, Elements::AnubisStatue,   Elements::MusicChest};
  for (Elements e : below) {
    TP_MazeCore m;
    MakeSolid(m, 11, 3);
    m.elements(5, 5, 1) = e;
    // The cell on floor 2 is plain floor itself, so the refusal there comes from having no floor
    // underneath and not from its own element.
    m.elements(5, 5, 2) = Elements::Floor;
    EXPECT_EQ(m.CanCreateTraps(5, 5, 0), e == Elements::Floor) << static_cast<int>(e);
    EXPECT_FALSE(m.CanCreateTraps(5, 5, 2)) << "bottom floor";
  }

  // A single dead end above plain floor takes a trap: periodic below 0.25, else triggered.
  for (float v : {0.2f, 0.25f}) {
    TP_MazeCore m;
    MakeSolid(m, 11, 2);
    Open(m, 5, 5, 0, 0);
    Open(m, 5, 5, 1, 4);
    // Set by hand, because this cell belongs to fragment 4 and only fragment 0 is dressed here.
    // The trap check reads the element, so an open cell alone is not enough.
    m.elements(5, 5, 1) = Elements::Floor;
    m.trapsEnabled = true;
    ScriptedRandom random;
    random.V(v);
    m.random = &random;
    m.CreateMazeFragments(0);
    const TP_MazePiece* trap = MainPieceAt(m, 5, 5, 0);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->kind, v < 0.25f ? Kind::PeriodicTraps : Kind::TriggeredTraps);
    EXPECT_EQ(trap->destinationFragment, 4) << "the fall lands in the fragment below";
    EXPECT_EQ(trap->dressing, Type::SingletonDeadEnd);
    EXPECT_EQ(m.elements(5, 5, 0), v < 0.25f ? Elements::PeriodicTraps : Elements::TriggeredTraps);
    // With traps switched off the same cell is floor.
    TP_MazeCore off = m;
    // The copy carries over the placed trap, its element and the pointer to the first script. All
    // three are reset, so the cell is free again and the trap switch is the one difference left.
    off.pieces.clear();
    off.elements(5, 5, 0) = Elements::Empty;
    off.trapsEnabled = false;
    ScriptedRandom r2;
    off.random = &r2;
    off.CreateMazeFragments(0);
    EXPECT_EQ(MainPieceAt(off, 5, 5, 0)->kind, Kind::Floor);
  }
}

// ------------------------------------------------------------------ fixed pieces

TEST(TombpathMazeDressing, FixedPiecesTakeTheirCellsFirstAndLogTheEntranceAndExit) {
  for (bool hasExit : {true, false}) {
    TP_MazeCore m;
    Plan(m, 1, 0, {"###########", "###########", "###########", "###########", "###########", "##0000000##"});
    m.hasExit = hasExit;
    m.anubisEnabled = true;
    m.mazeCenterX = m.mazeCenterZ = 5;
    m.entrancePosition = {2, 5, 0};
    m.exitPosition = {8, 5, 0};
    m.anubisStaffPosition = {4, 5, 0};
    m.anubisStatuePosition = {6, 5, 0};
    ScriptedRandom random;
    m.random = &random;
    m.logLines.clear();
    m.CreateMazeFragments(0);
    EXPECT_EQ(m.entranceFragmentID, 0);
    const TP_MazePiece* entrance = MainPieceAt(m, 2, 5, 0);
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->kind, Kind::Elevator);
    EXPECT_TRUE(entrance->isEntry);
    EXPECT_TRUE(entrance->directionUp);
    EXPECT_EQ(entrance->destinationFragment, -1);
    // exitPosition is set in both rounds, so hasExit alone decides. Without it the end cell is
    // dressed as floor and the exit line is missing from the log.
    EXPECT_EQ(MainPieceAt(m, 8, 5, 0)->kind, hasExit ? Kind::FinalExit : Kind::Floor);
    EXPECT_EQ(MainPieceAt(m, 4, 5, 0)->kind, Kind::AnubisStaff);
    const TP_MazePiece* statue = MainPieceAt(m, 6, 5, 0);
    EXPECT_EQ(statue->kind, Kind::AnubisStatue);
    EXPECT_TRUE(statue->floorBeneath);
    EXPECT_EQ(statue->lookAtX, 5);
    const std::vector<std::string> expected = hasExit ? std::vector<std::string>{"Entry Fragment 0", "Exit Fragment 0"}
                                                      : std::vector<std::string>{"Entry Fragment 0"};
    EXPECT_EQ(m.logLines, expected);
    // The fixed pieces carry no pickup of their own.
    for (int x : {2, 4, 6})
      for (const TP_MazePiece& p : m.pieces)
        if (p.IsPickup()) {
          // x = 8 is not among the cells looked at, because without an exit it is plain floor and
          // may carry a pickup.
          EXPECT_FALSE(p.x == x && p.z == 5) << x;
        }
  }
}

// ------------------------------------------------------------------ placements and treasure

TEST(TombpathMazePieces, EachPlacementMakesItsPieceElementAndTotal) {
  using Place = void (*)(TP_MazeCore&);
  struct Case {
    const char* what;
    Place place;
    Kind kind;
    Elements element;
    bool floorBeneath;
    int pickups;
  };
  const Case cases[] = {
      {"floor", [](TP_MazeCore& m) { m.InstantiateFloor(5, 5, 0, 0, Type::Corridor); }, Kind::Floor, Elements::Floor,
       false, 1},
      {"entrance on floor",
       [](TP_MazeCore& m) {
         // Without an elevator the entrance is a plain floor piece. The Entrance element still
         // tells it from ordinary floor, and it gets no pickup.
         m.entranceWithElevator = false;
         m.InstantiateEntrance(5, 5, 0, 0);
       },
       Kind::Floor, Elements::Entrance, false, 0},
      {"exit", [](TP_MazeCore& m) { m.InstantiateFinalExit(5, 5, 0, 0); }, Kind::FinalExit, Elements::Exit, false, 0},
      {"elevator", [](TP_MazeCore& m) { m.InstantiateElevator(5, 5, 0, 0, 1, false); }, Kind::Elevator,
       Elements::Elevator, false, 0},
      {"staff", [](TP_MazeCore& m) { m.InstantiateAnubisStaff(5, 5, 0, 0); }, Kind::AnubisStaff, Elements::AnubisStaff,
       false, 0},
      {"pedestal", [](TP_MazeCore& m) { m.InstantiateItemPedestal(5, 5, 0, 0); }, Kind::ItemPedestal,
       Elements::ItemPedestal, true, 0},
      {"disabler", [](TP_MazeCore& m) { m.InstantiateTrapsDisabler(5, 5, 0, 0); }, Kind::TrapsDisabler,
       Elements::TrapsDisabler, false, 0},
      {"chest", [](TP_MazeCore& m) { m.InstantiateMusicChest(5, 5, 0, 0); }, Kind::MusicChest, Elements::MusicChest,
       true, 0},
      {"triggered trap", [](TP_MazeCore& m) { m.InstantiateTriggeredTraps(5, 5, 0, 0, Type::DeadEnd); },
       Kind::TriggeredTraps, Elements::TriggeredTraps, false, 1},
      {"periodic trap", [](TP_MazeCore& m) { m.InstantiatePeriodicTraps(5, 5, 0, 0, Type::DeadEnd); },
       Kind::PeriodicTraps, Elements::PeriodicTraps, false, 1},
  };
  for (const Case& c : cases) {
    TP_MazeCore m;
    // The trap rows need a second floor: a trap takes its destination from the fragment beneath
    // (5, 5), which is opened as 3.
    MakeSolid(m, 11, 2);
    Open(m, 5, 5, 0, 0);
    Open(m, 5, 5, 1, 3);
    ScriptedRandom random;
    m.random = &random;
    c.place(m);
    ASSERT_FALSE(m.pieces.empty()) << c.what;
    // The main piece goes in before its pickup, so front() is the piece placed and the rest of the
    // list is the pickups.
    EXPECT_EQ(m.pieces.front().kind, c.kind) << c.what;
    EXPECT_EQ(m.pieces.front().floorBeneath, c.floorBeneath) << c.what;
    EXPECT_EQ(m.elements(5, 5, 0), c.element) << c.what;
    EXPECT_EQ(static_cast<int>(m.pieces.size()) - 1, c.pickups) << c.what;
    // Nothing is scripted, and a row does not say whether its pickup is gold or amber, so the sum
    // covers both.
    EXPECT_EQ(m.totalGold + m.totalAmbers, c.pickups) << c.what;
    EXPECT_EQ(m.totalItemPedestal, c.kind == Kind::ItemPedestal ? 1 : 0) << c.what;
    if (c.kind == Kind::TriggeredTraps || c.kind == Kind::PeriodicTraps) {
      EXPECT_EQ(m.pieces.front().destinationFragment, 3) << c.what;
    }
  }
}

TEST(TombpathMazePieces, TheTreasureRollDrawsARangeOnlyWhereOneIsNamed) {
  struct Case {
    const char* what;
    Elements element;
    Type type;
    bool gate;
    float low, high;  // the amber range drawn; high < 0 for none
    float a;          // its answer
    float v;
    Kind pickup;
  };
  // The first two rows lie on either side of 0.05 x 0.05 = 0.0025: a value of 0.0024 gives amber
  // and 0.0026 gives gold. In the rows with high = -1 the value does not matter: the dead-end trap
  // on the gate path is amber even at 1, and the last row is gold even at 0.001.
  const Case cases[] = {
      {"leftover off the gate path, at most 0.05 x 0.05", Elements::Empty, Type::SingletonTransitional, false, 0.0f,
       0.05f, 0.05f, 0.0024f, Kind::Amber},
      {"leftover off the gate path, just above", Elements::Empty, Type::SingletonTransitional, false, 0.0f, 0.05f,
       0.05f, 0.0026f, Kind::Gold},
      {"floor on the gate path", Elements::Empty, Type::Corridor, true, 0.2f, 0.5f, 0.5f, 0.25f, Kind::Amber},
      {"dead-end trap on the gate path always", Elements::TriggeredTraps, Type::DeadEnd, true, 0, -1, 0, 1.0f,
       Kind::Amber},
      {"triggered trap elsewhere", Elements::TriggeredTraps, Type::DeadEnd, false, 0.75f, 1.0f, 0.75f, 0.76f,
       Kind::Gold},
      {"periodic trap elsewhere", Elements::PeriodicTraps, Type::Crossroad, false, 0.9f, 1.0f, 1.0f, 0.1f, Kind::Amber},
      {"any other element", Elements::Floor, Type::DeadEnd, true, 0, -1, 0, 0.001f, Kind::Gold},
  };
  for (const Case& c : cases) {
    TP_MazeCore m;
    MakeSolid(m, 11, 1);
    ScriptedRandom random;
    // A range is scripted only where one should be drawn. UsedUp then catches a missing draw and
    // the count below an extra one, while the value is drawn in both cases.
    if (c.high >= 0) random.F(c.a);
    random.V(c.v);
    m.random = &random;
    m.SpawnTreasure(5, 5, 0, c.element, c.type, 0, c.gate);
    EXPECT_TRUE(random.UsedUp()) << c.what;
    EXPECT_EQ(random.Count(ScriptedRandom::DrawKind::Float), c.high >= 0 ? 1 : 0) << c.what;
    if (c.high >= 0) {
      EXPECT_FLOAT_EQ(random.draws[0].low, c.low) << c.what;
      EXPECT_FLOAT_EQ(random.draws[0].high, c.high) << c.what;
    }
    ASSERT_EQ(m.pieces.size(), 1u);
    EXPECT_EQ(m.pieces[0].kind, c.pickup) << c.what;
  }
}

TEST(TombpathMazePieces, TheGatePathIsTheExitBranchListBehindAnActiveGate) {
  struct Case {
    bool gate;
    bool onList;
    int rangeDraws;
  };
  for (const Case c : {Case{true, true, 0}, Case{false, true, 1}, Case{true, false, 1}}) {
    TP_MazeCore m;
    MakeSolid(m, 11, 2);
    // The cell is opened for branch 2, the exit branch, in all three rows. IsOnBranch still
    // answers from the branchDepth list, so a cell that is not listed counts as off the path.
    Open(m, 5, 5, 0, 0, 2);
    m.exitBranchID = 2;
    m.anubisEnabled = c.gate;
    if (c.onList) m.branchDepth[2] = {{4, 5, 0}, {5, 5, 0}};  // else a junction cell of branch 2
    EXPECT_EQ(m.IsOnBranch(2, 5, 5, 0), c.onList);
    ScriptedRandom random;
    m.random = &random;
    // On the gate path a dead-end trap gives amber without drawing a range. In the other two rows
    // a range is drawn, and the value of 1 is too high for its answer, which leaves gold.
    m.InstantiateTriggeredTraps(5, 5, 0, 0, Type::DeadEnd);
    EXPECT_EQ(random.Count(ScriptedRandom::DrawKind::Float), c.rangeDraws) << c.gate << c.onList;
    EXPECT_EQ(m.pieces.back().kind, c.rangeDraws == 0 ? Kind::Amber : Kind::Gold) << "v = 1 is amber only at a = 1";
  }
}

}  // namespace
}  // namespace tf::tptest
