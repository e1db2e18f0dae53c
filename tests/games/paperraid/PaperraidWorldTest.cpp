// Paperraid's world rules on their own: the layout parser, the tier and building choices, the
// spawn-delay table, the settings, chunk laying and the three streaming queues, with a fake host.
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/games/paperraid/PaperraidTestSupport.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace tf::prtest {
namespace {

constexpr float kEps = 1e-4f;

bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < kEps; }
// A quaternion and its negation describe the same rotation, so the absolute value of the dot
// product is compared with 1.
bool SameTurn(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1 - kEps; }

// A world for plain template objects, the store wiped and the class-wide state at launch.
class PaperraidWorldTest : public test::MainSceneWorld {
 protected:
  // The class-wide state outlives a single test, so it is reset on both sides of each one. The
  // fixed seed makes the random draws below repeatable from run to run.
  void SetUp() override {
    ResetPaperraidState();
    Random::InitState(2468);
    MainSceneWorld::SetUp();
  }
  void TearDown() override {
    ResetPaperraidState();
    // Several tests install a clock that captures a local variable by reference. Putting the
    // engine time back here keeps that lambda from being called after the variable is gone.
    BuildingGroup::Clock() = [] { return Time::time(); };
    MainSceneWorld::TearDown();
  }
  GameObject* Template(const std::string& name) { return world.CreateObject(name); }
  BuildingGroup Group(const std::string& name, std::vector<BuildingGroup::BuildingData> data) {
    BuildingGroup g;
    g.name = name;
    g.buildingData = std::move(data);
    return g;
  }
  // The argument order differs from the struct's: BuildingData takes the locked flag before the
  // delay. Each call also creates a new template object, so two buildings of one name are still
  // two objects.
  BuildingGroup::BuildingData Building(const std::string& name, float delay = 0, bool locked = false) {
    return {name, Template(name), locked, delay};
  }
};

// --- parsing

TEST_F(PaperraidWorldTest, ParsesEntriesIgnoringShortPiecesAndExtraFields) {
  // A piece is a name, three position values and three angles in degrees, separated by single
  // blanks. "abc" and the empty piece are dropped without becoming nodes, and the trailing "9 9"
  // of the Tree is not used. groupID is the index in the name list passed in, so House is 1 and
  // Tree is 0 here.
  const TileData tile = ParseLayoutText("House 1 0 2 0 90 0;abc;;Tree 0 0 0 0 0 0 9 9;", {"Tree", "House"}, "t1");
  ASSERT_EQ(tile.tileNodeData.size(), 2u);
  EXPECT_EQ(tile.tileNodeData[0].groupID, 1);
  EXPECT_TRUE(Near(tile.tileNodeData[0].position, Vector3(1, 0, 2)));
  EXPECT_TRUE(SameTurn(tile.tileNodeData[0].rotation, AngleAxis(90, Vec3::up)));
  EXPECT_EQ(tile.tileNodeData[1].groupID, 0);
  EXPECT_TRUE(Near(tile.tileNodeData[1].position, Vector3(0, 0, 0)));
  EXPECT_TRUE(SameTurn(tile.tileNodeData[1].rotation, Quaternion(1, 0, 0, 0)));
}

TEST_F(PaperraidWorldTest, EulerAnglesTurnZThenXThenY) {
  const TileData tile = ParseLayoutText("House 0 0 0 30 40 50;", {"House"}, "euler");
  ASSERT_EQ(tile.tileNodeData.size(), 1u);
  // Quaternion products apply from right to left: the 50 degrees about forward come first, then 30
  // about right, then 40 about up. Any other order gives a different turn with these three angles.
  const Quaternion expected = AngleAxis(40, Vec3::up) * AngleAxis(30, Vec3::right) * AngleAxis(50, Vec3::forward);
  EXPECT_TRUE(SameTurn(tile.tileNodeData[0].rotation, expected));
}

TEST_F(PaperraidWorldTest, LineBreaksAndPieceLengths) {
  // Before a ";" a line break is part of a number's white space; after one it starts the next name.
  const TileData tile = ParseLayoutText("House 1 0 0 0 0 0\n;\nHouse 2 0 0 0 0 0;", {"House"}, "breaks");
  // The first piece keeps its line break at the end of the last number, where it is harmless. The
  // second piece begins with one, so its name is a line break followed by "House", which matches
  // no group. The node is still kept, with groupID -1, and it is up to the tile laying to skip it.
  ASSERT_EQ(tile.tileNodeData.size(), 2u);
  EXPECT_EQ(tile.tileNodeData[0].groupID, 0);
  EXPECT_EQ(tile.tileNodeData[1].groupID, -1);
  // 5 characters are filler; 6 are an entry (here a malformed one, so it is skipped and logged).
  Log::Clear();
  EXPECT_TRUE(ParseLayoutText("abcde;", {"House"}, "five").tileNodeData.empty());
  EXPECT_FALSE(Log::Contains("five"));
  EXPECT_TRUE(ParseLayoutText("abcdef;", {"House"}, "six").tileNodeData.empty());
  EXPECT_TRUE(Log::Contains("six: entry 'abcdef'"));
}

TEST_F(PaperraidWorldTest, MalformedEntriesAreSkippedAndNamedOnce) {
  struct Case {
    const char* entry;
    const char* why;
  };
  const Case cases[] = {
      {"House 1 0 2 0 90", "fewer than seven fields"},
      {"House 1 0 2 0 90 x", "a field is not a number"},
      {"House 1 0 2 0 90 nan", "a field is not a number"},
      {"House 1 0 2 inf 90 0", "a field is not a number"},
      {"House 1e40 0 2 0 90 0", "a field is not a number"},
      {"House 1,5 0 2 0 90 0", "a field is not a number"},
      {"House  1 0 2 0 90 0", "a field is not a number"},  // two blanks: an empty field
      {"House 0x10 0 2 0 90 0", "a field is not a number"},
  };
  // Each malformed entry is followed by a good one at x = 3, which shows that a bad piece costs
  // only itself and parsing goes on after the next ";". Putting the entry into the layout name
  // keeps the log counts of the cases apart.
  for (const Case& c : cases) {
    Log::Clear();
    const std::string text = std::string(c.entry) + ";House 3 0 0 0 0 0;";
    const std::string name = std::string("bad/") + c.entry;
    std::vector<std::string> problems;
    const TileData tile = ParseLayoutText(text, {"House"}, name, &problems);
    ASSERT_EQ(tile.tileNodeData.size(), 1u) << c.entry;
    EXPECT_TRUE(Near(tile.tileNodeData[0].position, Vector3(3, 0, 0))) << c.entry;
    ASSERT_EQ(problems.size(), 1u) << c.entry;
    EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
    EXPECT_EQ(Log::Count(name), 1) << c.entry;
    // The same text under the same name is parsed again without the problems list. The count stays
    // at 1, so a layout that is read repeatedly does not fill the log.
    ParseLayoutText(text, {"House"}, name);
    EXPECT_EQ(Log::Count(name), 1) << c.entry << ": logged twice";
  }
}

// A decimal-comma locale: an installed one, else one built with localedef into a temporary
// folder (LOCPATH); null when neither works here.
const char* CommaLocale() {
  // setlocale returns null and changes nothing when a locale is not installed. On success the
  // locale stays active for the whole process, so the caller has to restore the earlier one.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) return name;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "twentyfold-locales";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string target = (dir / "de_DE.UTF-8").string();
  // A locale built by an earlier run is reused, so localedef runs only when the target folder is
  // absent.
  if (!std::filesystem::exists(target)) {
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return nullptr;
  }
  // The C library looks for locales in LOCPATH, so it must be set before setlocale is called. It
  // is removed straight afterwards so that later lookups use the normal folders again.
  setenv("LOCPATH", dir.c_str(), 1);
  const char* found = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  unsetenv("LOCPATH");
  return found ? "de_DE.UTF-8" : nullptr;
}

TEST_F(PaperraidWorldTest, NumbersReadTheSameUnderADecimalCommaLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The text returned by setlocale may be overwritten by the next call, so it is copied before
  // CommaLocale changes the locale.
  const std::string saved = previous ? previous : "C";
  const char* comma = CommaLocale();
  if (!comma) GTEST_SKIP() << "no decimal-comma locale here";
  // Under a decimal comma strtof stops at the point and reads "1.5" as 1. This proves that the
  // locale really is in force, without which the parse below would show nothing. It has to be read
  // before the locale is restored.
  const bool commaActive = std::strtof("1.5", nullptr) != 1.5f;
  const TileData tile = ParseLayoutText("House 1.5 -2.25 3e1 0 90 0;", {"House"}, "locale");
  // The locale is restored before the first ASSERT, because a failing ASSERT leaves the function
  // at once and would pass the comma locale on to later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_TRUE(commaActive) << comma << " reads a decimal point";
  ASSERT_EQ(tile.tileNodeData.size(), 1u) << comma;
  EXPECT_TRUE(Near(tile.tileNodeData[0].position, Vector3(1.5f, -2.25f, 30)));
}

TEST_F(PaperraidWorldTest, FloatFormAcceptsSignsExponentsAndSurroundingSpace) {
  const std::pair<const char*, float> good[] = {{"1", 1}, {"-2.5", -2.5f}, {"+3", 3}, {".5", 0.5f},
                                                {"1e2", 100}, {"\n7\n", 7}, {"2.", 2}};
  for (auto [text, value] : good) {
    float v = 0;
    EXPECT_TRUE(ParseLayoutFloat(text, v)) << text;
    EXPECT_FLOAT_EQ(v, value) << text;
  }
  // The whole text has to form one number. A plain strtof would accept the leading part of some of
  // these, such as 1.2 from "1.2.3" or 1 from "1e".
  for (const char* text : {"", "+", "--1", "+-1", "1.2.3", "e5", "1e", "abc"}) {
    float v = 0;
    EXPECT_FALSE(ParseLayoutFloat(text, v)) << text;
  }
}

// --- tiers and tiles

TEST_F(PaperraidWorldTest, TierChoiceByScore) {
  TileManager m;
  // Each tier holds its layouts, its lowest score and its highest score, where a highest score of
  // 0 means no upper limit. The first covers 0 to 100 and the second 50 and up, so they overlap
  // from 50 to 100.
  m.tiersInfo = {{{}, 0, 100}, {{}, 50, 0}};
  struct Case {
    int score;
    std::set<int> drawn;
  };
  // Both limits are inclusive: 50 and 100 can each draw either tier. Collecting 200 draws in a set
  // shows which tiers are possible, and not only which one came up first.
  for (const Case& c : {Case{40, {0}}, Case{75, {0, 1}}, Case{150, {1}}, Case{100, {0, 1}}, Case{50, {0, 1}}}) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(m.ChooseTier(c.score));
    EXPECT_EQ(seen, c.drawn) << "score " << c.score;
  }
  TileManager gap;
  gap.tiersInfo = {{{}, 10, 20}};
  // A score that no tier covers gives -1, so the result must be checked before it is used as an
  // index.
  EXPECT_EQ(gap.ChooseTier(5), -1);
}

TEST_F(PaperraidWorldTest, TileLayingAddsOffsetAndSkipsUnknownGroups) {
  std::vector<BuildingGroup> groups{Group("House", {Building("H1")})};
  TileManager m;
  m.groupData = &groups;
  m.tiersInfo = {{{"x"}, 0, 0}};
  // "Nobody" is not in the name list, so its node carries groupID -1. Laying must skip that node
  // without dropping the House before it.
  m.tierData = {TierData{{ParseLayoutText("House 1 0 2 0 90 0;Nobody 5 0 5 0 0 0;", {"House"}, "lay")}}};
  std::vector<WorldObjectData> out;
  m.GenerateTileList(out, Vector3(0, 0, 300), 0, 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].templateObject.Get(), groups[0].buildingData[0].templateObject.Get());
  // The tile's offset is added to the node's own position: z is 300 + 2 = 302, while x stays 1.
  EXPECT_TRUE(Near(out[0].position, Vector3(1, 0, 302)));
  EXPECT_FLOAT_EQ(out[0].length, 0);
}

TEST_F(PaperraidWorldTest, TierReadsRawScorePlusRoundedZ) {
  std::vector<BuildingGroup> groups{Group("A", {Building("a")}), Group("B", {Building("b")})};
  TileManager m;
  m.groupData = &groups;
  // The first tier ends at 399 and the second starts at 400. There is no gap for a score of 399.5
  // to fall into, because z is rounded to a whole number before the tiers are compared.
  m.tiersInfo = {{{"a"}, 0, 399}, {{"b"}, 400, 0}};
  m.tierData = {TierData{{ParseLayoutText("A 0 0 0 0 0 0;", {"A", "B"}, "ta")}},
                TierData{{ParseLayoutText("B 0 0 0 0 0 0;", {"A", "B"}, "tb")}}};
  auto laid = [&](int raw, float z) {
    std::vector<WorldObjectData> out;
    m.GenerateTileList(out, Vector3(0, 0, z), raw, -1);
    return out.empty() ? std::string("-") : out[0].templateObject->name();
  };
  // 299.4 rounds to 299 and gives 399, still the first tier; 299.6 rounds to 300 and gives 400,
  // the second. The last call reaches 400 with the raw score alone.
  EXPECT_EQ(laid(100, 299.4f), "a");  // 399
  EXPECT_EQ(laid(100, 299.6f), "b");  // 400
  EXPECT_EQ(laid(400, 0), "b");
}

TEST_F(PaperraidWorldTest, MissingTilesAndUncoveredScoresLayNothing) {
  std::vector<BuildingGroup> groups{Group("House", {Building("H1")})};
  TileManager m;
  m.groupData = &groups;
  m.tiersInfo = {{{"x"}, 0, 100}, {{}, 200, 0}};
  TileData unread;
  // This marks a layout without a node list, which is reported differently from a tier that has no
  // tile at the wanted index.
  unread.hasNodeList = false;
  m.tierData = {TierData{{unread}}, TierData{}};
  Log::Clear();
  std::vector<WorldObjectData> out;
  m.GenerateTileList(out, Vector3(0, 0, 0), 50, 0);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Log::Contains("No Tile Node Data"));
  // Index 7 is past the tier's single tile, score 250 picks the tier whose tile list is empty, and
  // score 150 lies between the tiers (0 to 100, and 200 upwards). None of these may add to out,
  // which is shared by all the calls.
  m.GenerateTileList(out, Vector3(0, 0, 0), 50, 7);
  m.GenerateTileList(out, Vector3(0, 0, 0), 250, -1);  // a tier with no layout text
  EXPECT_TRUE(Log::Contains("No Tile Data"));
  m.GenerateTileList(out, Vector3(0, 0, 0), 150, -1);
  EXPECT_TRUE(out.empty());
}

TEST_F(PaperraidWorldTest, UnreadableLayoutTextIsNamedAndLaysNothing) {
  std::vector<BuildingGroup> groups{Group("House", {Building("H1")})};
  TileManager m;
  m.tiersInfo = {{{"layouts/paperraid/no_such_tile.txt"}, 0, 0}};
  Log::Clear();
  // Init reads the layout files named in tiersInfo. A file that cannot be read is named in the
  // log, and the later request for a tile adds nothing instead of failing.
  m.Init(groups);
  EXPECT_TRUE(Log::Contains("layouts/paperraid/no_such_tile.txt"));
  std::vector<WorldObjectData> out;
  m.GenerateTileList(out, Vector3(0, 0, 0), 0, -1);
  EXPECT_TRUE(out.empty());
}

// --- buildings

TEST_F(PaperraidWorldTest, OneBuildingPerGroupAndTileWithoutDelay) {
  std::vector<BuildingGroup> groups{Group("House", {Building("H1"), Building("H2"), Building("H3")})};
  const std::string text = "House 0 0 0 0 0 0;House 10 0 0 0 0 0;House 20 0 0 0 0 0;House 30 0 0 0 0 0;";
  TileManager m;
  m.groupData = &groups;
  m.tiersInfo = {{{"x"}, 0, 0}};
  m.tierData = {TierData{{ParseLayoutText(text, {"House"}, "same")}}};
  std::set<std::string> acrossTiles;
  for (int tile = 0; tile < 30; ++tile) {
    std::vector<WorldObjectData> out;
    m.GenerateTileList(out, Vector3(0, 0, 0), 0, 0);
    ASSERT_EQ(out.size(), 4u);
    // With no delay, the first House node of a tile draws the building and the other nodes reuse
    // that choice. GenerateTileList starts each tile with a new choice, which is why the set fills
    // up over the 30 tiles.
    for (const WorldObjectData& r : out) EXPECT_EQ(r.templateObject.Get(), out[0].templateObject.Get());
    acrossTiles.insert(out[0].templateObject->name());
  }
  EXPECT_EQ(acrossTiles.size(), 3u) << "every tile draws its building afresh";
}

TEST_F(PaperraidWorldTest, DelayedBuildingsAreDrawnForEveryNode) {
  float now = 0;
  BuildingGroup::Clock() = [&] { return now; };
  std::vector<BuildingGroup> groups{Group("House", {Building("D1", 0.001f), Building("D2", 0.001f)})};
  bool mixed = false;
  // The selection is reset once per tile but not between the two calls, so a remembered choice
  // would make first and second equal. The clock moves a full second each time, far beyond the
  // 0.001 delay, so neither building is held back. Two separate draws can still match by chance,
  // hence up to 20 attempts.
  for (int tile = 0; tile < 20 && !mixed; ++tile) {
    now += 1;
    groups[0].ResetSelectedBuilding();
    GameObject* first = groups[0].GetBuildingFromGroup();
    now += 1;
    GameObject* second = groups[0].GetBuildingFromGroup();
    mixed = first && second && first != second;
  }
  EXPECT_TRUE(mixed);
}

TEST_F(PaperraidWorldTest, SpawnDelayHoldsAcrossGroupsAndRounds) {
  float now = 100;
  BuildingGroup::Clock() = [&] { return now; };
  // The two groups hold different template objects that share the name "Rare". The delay applies
  // to both, so a spawn in group A also blocks group B.
  std::vector<BuildingGroup> groups{Group("A", {Building("Rare", 10)}), Group("B", {Building("Rare", 10)})};
  ASSERT_NE(groups[0].GetBuildingFromGroup(), nullptr);
  // The building spawned at 100 with a delay of 10, so it is held up to 109.99 and free again at
  // 110 exactly. The refused draws in between do not restart the wait; otherwise the draw at 110
  // would fail too.
  for (float t : {100.0f, 105.0f, 109.99f}) {
    now = t;
    for (BuildingGroup& g : groups) {
      g.ResetSelectedBuilding();
      EXPECT_EQ(g.GetBuildingFromGroup(), nullptr) << g.name << " at " << t;
    }
  }
  // A new round clears the streamer, never the table.
  WorldStream::numCityTilesCreated = 0;
  now = 110;
  groups[1].ResetSelectedBuilding();
  EXPECT_NE(groups[1].GetBuildingFromGroup(), nullptr);
  ASSERT_NE(BuildingGroup::SpawnTable(), nullptr);
  // Both spawns share one entry, whose time has moved from 100 to 110.
  EXPECT_EQ(BuildingGroup::SpawnTable()->size(), 1u);
  EXPECT_FLOAT_EQ(BuildingGroup::SpawnTable()->front().lastSpawnTime, 110);
}

TEST_F(PaperraidWorldTest, LockedToysShowOnlyOnceUnlocked) {
  std::vector<BuildingGroup> groups{Group("House", {Building("Pumpkin", 0, true)})};
  EXPECT_EQ(groups[0].GetBuildingFromGroup(), nullptr);
  PaperraidSettings::SetToyUnlocked("Pumpkin", true);
  // Without a reset the group could keep its earlier selection, so a new choice is started after
  // the unlock. Unlocking also writes 1 to the store, which the last check reads directly.
  groups[0].ResetSelectedBuilding();
  EXPECT_NE(groups[0].GetBuildingFromGroup(), nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("ToyUnlocked_Pumpkin", 0), 1);
}

// --- settings

TEST_F(PaperraidWorldTest, SettingsLoadLazilyAndWriteOnlyChanges) {
  // The store is filled before the first settings query because that query is what loads it.
  // Values put into the store after loading are not noticed by the settings.
  PlayerPrefs::SetInt("ToyUnlocked_Vault", 1);
  PlayerPrefs::SetInt("ToyUnlocked_Chest", 1);
  PlayerPrefs::SetInt("ToyUnlocked_Mystery", 1);  // not a shop toy: never read back
  PlayerPrefs::SetInt("PR_TutorialEnabled", 2);   // only 1 sets the flag
  EXPECT_FALSE(PaperraidSettings::IsSettingsLoaded());
  EXPECT_TRUE(PaperraidSettings::IsToyUnlocked("Vault"));
  EXPECT_TRUE(PaperraidSettings::IsSettingsLoaded());
  EXPECT_EQ(PaperraidSettings::UnlockedToys(), (std::vector<std::string>{"Chest", "Vault"}));
  EXPECT_FALSE(PaperraidSettings::IsToyUnlocked("Mystery"));
  EXPECT_FALSE(PaperraidSettings::IsTutorialEnabled());

  // The state already held writes nothing.
  PlayerPrefs::DeleteKey("ToyUnlocked_Vault");
  // The key was deleted behind the settings' back, and setting Vault to unlocked does not bring it
  // back. The setter therefore compares with the state in memory and not with the store.
  PaperraidSettings::SetToyUnlocked("Vault", true);
  EXPECT_FALSE(PlayerPrefs::HasKey("ToyUnlocked_Vault"));
  PaperraidSettings::SetToyUnlocked("Pumpkin", false);
  EXPECT_FALSE(PlayerPrefs::HasKey("ToyUnlocked_Pumpkin"));

  PaperraidSettings::SetToyUnlocked("Chest", false);
  // Locking writes 0 and keeps the key. The default of 9 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("ToyUnlocked_Chest", 9), 0);
  PaperraidSettings::SetToyUnlocked("Amber", true);
  EXPECT_EQ(PaperraidSettings::UnlockedToys(), (std::vector<std::string>{"Amber", "Vault"}));

  // The next launch reads the sixteen shop toys only: the unknown one was for that run.
  PaperraidSettings::ResetForTest();
  EXPECT_FALSE(PaperraidSettings::IsToyUnlocked("Amber"));
  EXPECT_FALSE(PaperraidSettings::IsToyUnlocked("Chest"));
  PaperraidSettings::SetTutorialEnabled(true);
  EXPECT_EQ(PlayerPrefs::GetInt("PR_TutorialEnabled", 0), 1);
}

// --- chunks

class PaperraidChunkTest : public PaperraidWorldTest {
 protected:
  void SetUp() override {
    PaperraidWorldTest::SetUp();
    // The buildings need template objects from the world, so the groups can only be made after the
    // base SetUp has created it.
    groups = {Group("House", {Building("H1")}), Group("Tree", {Building("T1")})};
  }
  CityGroup City(const std::string& name, const std::string& firstText, const std::string& otherText) {
    CityGroup c;
    c.name = name;
    // One tier without an upper score limit holds two tiles: firstText is tile 0 and otherText is
    // tile 1. Giving them different contents lets a test see which tile was laid. The manager
    // keeps the address of the fixture's groups, which must outlive the city.
    c.tileManager.tiersInfo = {{{"a", "b"}, 0, 0}};
    c.tileManager.groupData = &groups;
    c.tileManager.tierData = {TierData{{ParseLayoutText(firstText, {"House", "Tree"}, name + "0"),
                                        ParseLayoutText(otherText, {"House", "Tree"}, name + "1")}}};
    return c;
  }
  TerrainInfo Terrain(const std::string& name, std::vector<std::string> cities, std::vector<std::string> next = {},
                      int minScore = 0) {
    TerrainInfo t;
    t.name = name;
    t.model = Template("Ground" + name);
    // A length of 300 with a tile step of 100 gives three steps per chunk, the basis of the counts
    // expected below.
    t.length = 300;
    t.tilesLength = 100;
    t.minScore = minScore;
    t.availableCities = std::move(cities);
    t.availableTerrains = std::move(next);
    return t;
  }
  // Streams are created without the building groups, so Create leaves the hand-made tiers alone.
  std::vector<BuildingGroup> groups;
  std::vector<TerrainInfo> terrains;
  std::vector<DecorationGroup> decorations;
  std::vector<CityGroup> cities;
  FakeHost host;
  // The stream is given the addresses of the lists and the host above. Members are destroyed in
  // reverse order, so being declared last means it goes before anything it points to.
  WorldStream stream;
};

TEST_F(PaperraidChunkTest, ChunkLaysCityTilesAtEveryStepFirstThreeTileZero) {
  cities = {City("Houses", "House 0 0 0 0 0 0;", "Tree 0 0 0 0 0 0;"),
            City("Trees", "House 5 0 0 0 0 0;", "Tree 5 0 0 0 0 0;")};
  terrains = {Terrain("Default", {"Houses", "Trees"}, {"Default"})};
  stream.Create({&terrains, &decorations, &cities, nullptr}, &host, 1000);
  stream.GenerateChunk(terrains[0], 600, 0);
  const auto& q = stream.buildingsManager.queuedObjects;
  // Three steps with two cities each give six tiles, laid step by step with both cities at the
  // same z. The rule of three counts tiles and not steps: the forced tile 0, which holds the H1
  // house, covers both cities at 600 and the first city at 700.
  ASSERT_EQ(q.size(), 6u);
  const float zs[] = {600, 600, 700, 700, 800, 800};
  for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(q[i].position.z, zs[i]) << i;
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(q[i].templateObject->name().find("H1"), std::string::npos) << i;
  EXPECT_EQ(WorldStream::numCityTilesCreated, 6);
  // This is the terrain's length of 300, not the chunk's far end at 600 + 300 = 900.
  EXPECT_EQ(stream.lastTerrainChunk, 300);
  ASSERT_EQ(stream.terrainManager.queuedObjects.size(), 1u);
  EXPECT_FLOAT_EQ(stream.terrainManager.queuedObjects[0].length, 300);
  EXPECT_FLOAT_EQ(stream.terrainManager.queuedObjects[0].position.z, 600);
}

TEST_F(PaperraidChunkTest, StartTerrainFollowsTheTutorialFlag) {
  terrains = {Terrain("Default", {}), Terrain("Tutorial0", {})};
  // With the store wiped the tutorial counts as enabled, so the first start is Tutorial0. Clear
  // chooses the start terrain again, so a changed flag takes effect without another Create.
  stream.Create({&terrains, nullptr, nullptr, nullptr}, &host, 1000);
  EXPECT_EQ(stream.nextTerrainInfo->name, "Tutorial0");
  PaperraidSettings::SetTutorialEnabled(false);
  stream.Clear();
  EXPECT_EQ(stream.nextTerrainInfo->name, "Default");
}

TEST_F(PaperraidChunkTest, NextTerrainChoice) {
  terrains = {Terrain("Default", {}, {"Late"}), Terrain("Late", {}, {}, 5000), Terrain("Pair", {}, {"Late", "Soon"}),
              Terrain("Soon", {}, {}, 100), Terrain("Stuck", {}, {"Late", "Later"}), Terrain("Later", {}, {}, 9000),
              Terrain("Typo", {}, {"Nowhere"})};
  stream.Create({&terrains, nullptr, nullptr, nullptr}, &host, 1000);
  // A single follow-up ignores minScore.
  EXPECT_EQ(stream.GenerateChunk(terrains[0], 0, 0)->name, "Late");
  // Several: only those reached by raw score + z.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(stream.GenerateChunk(terrains[2], 50, 60)->name, "Soon");
  EXPECT_EQ(stream.GenerateChunk(terrains[2], 0, 99)->name, "Pair") << "nothing reached: the terrain stays";
  Log::Clear();
  // Stuck has two follow-ups that are both out of reach, while Typo has a single one whose name
  // matches no terrain. In both cases the current terrain is returned, so the stream still has
  // something to lay.
  EXPECT_EQ(stream.GenerateChunk(terrains[4], 0, 0)->name, "Stuck");
  EXPECT_EQ(stream.GenerateChunk(terrains[6], 0, 0)->name, "Typo");
  EXPECT_TRUE(Log::Contains("Nowhere"));
}

TEST_F(PaperraidChunkTest, MissingGroupsAreLoggedAndNotCounted) {
  cities = {City("Houses", "House 0 0 0 0 0 0;", "House 0 0 0 0 0 0;")};
  TerrainInfo t = Terrain("Default", {"Houses", "Ghost Town"}, {"Default"});
  t.availableDecorations = {"Ghost Park"};
  terrains = {t};
  stream.Create({&terrains, &decorations, &cities, nullptr}, &host, 1000);
  Log::Clear();
  stream.GenerateChunk(terrains[0], 0, 0);
  EXPECT_TRUE(Log::Contains("City group not found: 'Ghost Town'"));
  EXPECT_TRUE(Log::Contains("Decoration group not found: 'Ghost Park'"));
  // Only the three Houses tiles count. If Ghost Town were counted as well, the total would be 6
  // and the forced tile 0 would run out early.
  EXPECT_EQ(WorldStream::numCityTilesCreated, 3);
  EXPECT_EQ(stream.buildingsManager.queuedObjects.size(), 3u);
}

TEST_F(PaperraidChunkTest, NonPositiveTileLengthIsOneStep) {
  cities = {City("Houses", "House 0 0 0 0 0 0;", "House 0 0 0 0 0 0;")};
  // A step of 0 or -100 would never carry a loop to the end of the chunk, so such terrain gets a
  // single tile at its start.
  for (int step : {0, -100}) {
    TerrainInfo t = Terrain("Flat" + std::to_string(step), {"Houses"}, {});
    t.tilesLength = step;
    terrains = {t};
    // A new stream drops the objects queued for the previous step value, which would otherwise be
    // added to the count.
    stream = WorldStream();
    stream.Create({&terrains, nullptr, &cities, nullptr}, &host, 1000);
    stream.GenerateChunk(terrains[0], 0, 0);
    EXPECT_EQ(stream.buildingsManager.queuedObjects.size(), 1u) << step;
  }
}

// --- queues

TEST_F(PaperraidChunkTest, QueueLooksOnlyAtItsHead) {
  WorldObjectManager q(&host, 400);
  GameObject* templ = Template("Far");
  q.Enqueue({templ, Vector3(0, 0, 500), Quaternion(1, 0, 0, 0), 0, nullptr});
  q.Enqueue({templ, Vector3(0, 0, 100), Quaternion(1, 0, 0, 0), 0, nullptr});
  // The head at 500 is created once the camera's z plus 400 is greater than 500. At 100 the two
  // are equal, so it still waits, and it holds back the object at 100 behind it although that one
  // has long been in range.
  for (float z : {0.0f, 50.0f, 100.0f}) {
    host.cameraZ = z;
    q.Update();
    EXPECT_EQ(host.creates, 0) << "camera at " << z;
  }
  host.cameraZ = 100.5f;
  q.Update();
  EXPECT_EQ(host.creates, 1);
  EXPECT_FLOAT_EQ(q.activeObjects.back().position.z, 500);
  // The second object was already due, but each Update creates one at most, so it needs its own
  // call.
  q.Update();
  EXPECT_EQ(host.creates, 2);
  EXPECT_FLOAT_EQ(q.activeObjects.back().position.z, 100);
}

TEST_F(PaperraidChunkTest, GroundGoesOncePassedAndClearLeavesNothing) {
  WorldObjectManager q(&host, 1000);
  q.Enqueue({Template("Ground"), Vector3(0, 0, 600), Quaternion(1, 0, 0, 0), 300, nullptr});
  host.cameraZ = 0;
  q.Update();
  ASSERT_EQ(host.creates, 1);
  for (float z : {700.0f, 900.0f}) {
    host.cameraZ = z;
    q.Update();
    EXPECT_EQ(host.removes, 0) << z;
  }
  // The ground starts at 600 and is 300 long. It is removed only when the camera is beyond its far
  // end at 900, and not while the camera is exactly on it.
  host.cameraZ = 900.5f;
  q.Update();
  EXPECT_EQ(host.removes, 1);

  WorldObjectManager r(&host, 400);
  for (float z : {10.0f, 20.0f, 2000.0f}) r.Enqueue({Template("B"), Vector3(0, 0, z), Quaternion(1, 0, 0, 0), 0, nullptr});
  host.cameraZ = 0;
  // WarmUp creates everything in range in one call, unlike Update. With a range of 400 that is the
  // objects at 10 and 20, while the one at 2000 stays queued until Clear drops it.
  r.WarmUp();
  EXPECT_EQ(r.activeObjects.size(), 2u);
  r.Clear();
  // Both managers use the same host, so this also relies on the first manager's ground having been
  // removed above.
  EXPECT_TRUE(host.live.empty());
  EXPECT_TRUE(r.queuedObjects.empty());
  EXPECT_TRUE(r.activeObjects.empty());
}

TEST_F(PaperraidChunkTest, OneChunkPerStepAndOneCreationAndRemovalPerQueue) {
  cities = {City("Houses", "House 0 0 0 0 0 0;House 0 0 1 0 0 0;House 0 0 2 0 0 0;",
                 "House 0 0 0 0 0 0;House 0 0 1 0 0 0;House 0 0 2 0 0 0;")};
  terrains = {Terrain("Default", {"Houses"}, {"Default"})};
  // There is no Tutorial0 terrain in this list, so the flag is turned off before Create chooses
  // the start.
  PaperraidSettings::SetTutorialEnabled(false);
  stream.Create({&terrains, nullptr, &cities, nullptr}, &host, 1000);
  stream.UpdateChunks(0);
  EXPECT_EQ(stream.chunksGenerated, 1) << "the view distance holds several chunks; one a step";
  EXPECT_EQ(stream.buildingsManager.created, 1);
  EXPECT_EQ(stream.terrainManager.created, 1);
  // The jump makes many creations and removals due at once, which is when the limit of one per
  // queue and step matters: it spreads the work over several steps.
  host.cameraZ = 5000;  // everything so far is behind the camera
  const int before = stream.buildingsManager.created;
  stream.UpdateChunks(0);
  EXPECT_EQ(stream.chunksGenerated, 2);
  EXPECT_LE(stream.buildingsManager.created - before, 1);
  EXPECT_LE(stream.buildingsManager.removed, 1);
  EXPECT_LE(stream.terrainManager.removed, 1);
}

}  // namespace
}  // namespace tf::prtest
