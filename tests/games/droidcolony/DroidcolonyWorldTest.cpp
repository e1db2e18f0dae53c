// The colony's world in the real "Main": the fresh install and its one seed, the map window,
// the work list, the stored colony-wide values, the save (its keys, a round trip, the checks
// on bad stored values), the shipped scene data, and the visit from the menu tile and back.
#include "engine/input/InputScript.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_ColonyRules.h"
#include "tests/games/droidcolony/DroidcolonyTestSupport.h"

#include <cmath>
#include <limits>
#include <set>

namespace tf {
namespace {

using State = MainController::State;

// Checks what the colony's view loads at launch, answers about its map and writes on a save. The
// usual path is to change stored values or live tiles, save where needed, relaunch, and compare
// what the new view holds. Stored values are read at launch, so a change to the store shows only
// after a relaunch, and tiles must then be fetched again because the scene is loaded anew. The
// last test goes through the real transitions in and out instead.
class DroidcolonyWorldTest : public test::ColonySceneTest {
 protected:
  // Takes whole map coordinates and gives null where there is no tile.
  DC_Tile* TileAt(int x, int z) { return view->GetChip(x, z); }
  Vector3 FlagPosition() const { return view->actionFlag->transform().position(); }
};

// The seed is one droid with full health whose dig site is two tiles from the centre of the
// motherbase, just outside its block. The flag starts on the same tile.
TEST_F(DroidcolonyWorldTest, FreshInstallSeedsOneDroidOnce) {
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DC_Droid_0_Health", -1), 100);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DC_Droid_0_DigsiteLocationX", -1), 19998);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DC_Droid_0_DigsiteLocationZ", -1), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("DC_Droid_0_SkinID"));  // the rest of the record reads its defaults
  // The default of 1 tells a missing key from the stored 0 that marks the first launch as done.
  EXPECT_EQ(PlayerPrefs::GetInt(DroidcolonyView::kFirstLaunchKey, 1), 0);
  EXPECT_FLOAT_EQ(view->availableEnergy, 0);
  EXPECT_EQ(view->baseEnergyTime, 14400);
  EXPECT_EQ(FlagPosition(), Vector3(19998, 0, 0));
  ASSERT_NE(view->GetActionFlagTile(), nullptr);
  EXPECT_EQ(view->GetActionFlagTile(), TileAt(19998, 0));

  // Every droid died: the next launch does not seed again.
  PlayerPrefs::SetFloat("DC_Droid_0_Health", -5);
  // The first-launch value is 0 by now, so the dead droid's record stays as it is instead of being
  // seeded afresh.
  ASSERT_NO_FATAL_FAILURE(Relaunch());
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DC_Droid_0_Health", 0), -5);
}

TEST_F(DroidcolonyWorldTest, MapQueries) {
  EXPECT_EQ(view->GetChip(19899, 0), nullptr);
  EXPECT_EQ(view->GetChip(20100, 0), nullptr);
  // Neither NaN nor 1e30 fits an integer, and converting them is undefined in C++, so they have to
  // be turned away before any rounding.
  EXPECT_EQ(view->GetChipAt(std::numeric_limits<float>::quiet_NaN(), 0), nullptr);
  EXPECT_EQ(view->GetChipAt(1e30f, 0), nullptr);
  ASSERT_NE(view->GetChipAt(19998.4f, -0.4f), nullptr);
  // Positions go to the nearest tile: 19998.4 becomes 19998 and -0.4 becomes 0.
  EXPECT_EQ(view->GetChipAt(19998.4f, -0.4f), TileAt(19998, 0));

  // Construction tiles: never the motherbase, finished floor or a tile above -10.
  TileAt(20003, 0)->SetRubble(-10, 1, true, true);
  TileAt(20004, 0)->SetRubble(-60, 1, true, true);
  TileAt(20005, 0)->SetRubble(-9, 1, true, true);
  TileAt(20006, 0)->SetRubble(-59, 1, true, true);
  // The four tiles sit on both sides of each limit: -10 and -59 are work, while -9 and -60 are
  // not. The loop checks the whole list, the counts below check these tiles by name.
  std::set<DC_Tile*> work;
  for (DC_Tile* t : view->GetConstructionTiles()) {
    work.insert(t);
    EXPECT_FALSE(t->IsCentral());
    EXPECT_GT(t->GetRubble(), -60);
    EXPECT_LE(t->GetRubble(), -10);
  }
  EXPECT_TRUE(work.count(TileAt(20003, 0)));
  EXPECT_TRUE(work.count(TileAt(20006, 0)));
  EXPECT_FALSE(work.count(TileAt(20004, 0)));
  EXPECT_FALSE(work.count(TileAt(20005, 0)));
  EXPECT_FALSE(work.count(TileAt(20000, 0)));
}

TEST_F(DroidcolonyWorldTest, ColourCountsAndSkins) {
  PlayerPrefs::SetInt("DC_ColorUnlocked_2", 5);
  // Colours 0 to 2 are free and report -1 whatever is stored, so the 5 written above is ignored.
  EXPECT_EQ(DroidcolonyView::GetColorCount(2), -1);
  EXPECT_EQ(DroidcolonyView::GetColorCount(0), -1);
  // A collectible colour without a stored count has none, which reads as 0.
  EXPECT_EQ(DroidcolonyView::GetColorCount(5), 0);
  DroidcolonyView::SetColorCount(5, -1);
  // For a collectible colour -1 is kept as a count of its own and not raised to 0.
  EXPECT_EQ(DroidcolonyView::GetColorCount(5), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("DC_ColorUnlocked_5", 9), -1);
  EXPECT_FALSE(PlayerPrefs::HasKey("DC_SkinUnlocked_0"));
  // The first skin is unlocked without needing a key.
  EXPECT_TRUE(DroidcolonyView::IsSkinUnlocked(0));
  EXPECT_FALSE(DroidcolonyView::IsSkinUnlocked(4));
  DroidcolonyView::SetIsSkinUnlocked(4, true);
  EXPECT_TRUE(DroidcolonyView::IsSkinUnlocked(4));
  PlayerPrefs::SetInt("DC_SkinUnlocked_6", 2);  // only 1 counts as unlocked
  EXPECT_FALSE(DroidcolonyView::IsSkinUnlocked(6));
}

// The first half compares the keys of a first save with a full list; the second changes values,
// saves, relaunches and reads them back.
TEST_F(DroidcolonyWorldTest, SaveWritesTheColonysKeysAndReadsThemBack) {
  // A fresh install holds none of the colony's keys but the seeded record's: the first save
  // adds exactly the four colony keys, three per tile and the rest of each droid record. The
  // stamp stays unwritten: the menu is current, and only a catch-up or a save while the colony
  // is shown moves it.
  const size_t tiles = view->Tiles().size();
  std::vector<std::string> keys = {DroidcolonyView::kAvailableEnergyKey,
                                   DroidcolonyView::kBaseEnergyTimeKey, DroidcolonyView::kActionFlagXKey,
                                   DroidcolonyView::kActionFlagZKey};
  for (DC_Tile* t : view->Tiles())
    for (const std::string& k : {DC_Tile::RubbleKey(t->GetPositionX(), t->GetPositionZ()),
                                 DC_Tile::CoinsKey(t->GetPositionX(), t->GetPositionZ()),
                                 DC_Tile::ColorPickupKey(t->GetPositionX(), t->GetPositionZ())})
      keys.push_back(k);
  ASSERT_EQ(view->Droids().size(), 1u);  // the seeded droid: its health and site are stored already
  for (const char* suffix : {"_DigsiteLocationX", "_DigsiteLocationZ", "_Health", "_SkinID", "_Color1ID", "_Color2ID",
                             "_Color3ID", "_Experience", "_Level"})
    keys.push_back(DC_AI::RecordKey("Droid", 0, suffix));
  // Guards the list itself: a map of 1000 tiles would give 4 + 3000 + 9 = 3013 keys.
  ASSERT_EQ(keys.size(), 4 + 3 * tiles + 9 * 1);
  size_t held = 0;
  for (const std::string& k : keys) held += PlayerPrefs::HasKey(k);
  // The three already held are the seeded droid's health and the two coordinates of its site.
  EXPECT_EQ(held, 3u);
  const size_t before = KeyValueStore::Current().Count();
  view->SaveData();
  // The store must grow by exactly the listed keys that were absent, which also catches a key
  // written outside the list.
  EXPECT_EQ(KeyValueStore::Current().Count() - before, keys.size() - held);
  for (const std::string& k : keys) EXPECT_TRUE(PlayerPrefs::HasKey(k)) << k;
  EXPECT_FALSE(PlayerPrefs::HasKey(DroidcolonyView::kLastTickTimeKey));
  EXPECT_TRUE(PlayerPrefs::HasKey("DC_WorldTile_Rubble_20001_-7"));  // integers as plain decimals
  EXPECT_TRUE(PlayerPrefs::HasKey("DC_WorldTile_Rubble_20000_0"));   // the motherbase's too

  DC_Tile* a = TileAt(20001, -7);
  DC_Tile* b = TileAt(19990, 5);
  a->SetRubble(-35, 1, true, true);
  a->SetCoins(12.5f);
  b->SetColorPickupID(4);
  b->SetRubble(77, 1, true, true);
  // Both values lie within the limits applied at load, so they must come back unchanged.
  view->availableEnergy = 1234.5f;
  view->baseEnergyTime = 18000;
  // The flag is stored as whole tile coordinates: 20003.4 and 2.6 come back as 20003 and 3.
  view->actionFlag->transform().SetPosition(Vector3(20003.4f, 0, 2.6f));
  view->SaveData();
  ASSERT_NO_FATAL_FAILURE(Relaunch());
  // The relaunch made new tiles, so the earlier pointers must not be used any more.
  a = TileAt(20001, -7);
  b = TileAt(19990, 5);
  EXPECT_FLOAT_EQ(a->GetRubble(), -35);
  EXPECT_FLOAT_EQ(a->GetCoins(), 12.5f);
  EXPECT_EQ(b->GetColorPickupID(), 4);
  EXPECT_FLOAT_EQ(b->GetRubble(), 77);
  EXPECT_FLOAT_EQ(view->availableEnergy, 1234.5f);
  EXPECT_EQ(view->baseEnergyTime, 18000);
  EXPECT_EQ(FlagPosition(), Vector3(20003, 0, 3));
  EXPECT_EQ(view->GetActionFlagTile(), TileAt(20003, 3));
}

TEST_F(DroidcolonyWorldTest, BadStoredValuesReadAsSafeOnes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The capacity is put right first and then limits the energy: a stored 100 becomes 14400, and an
  // energy of 20000 is cut to that. Too much finite energy is capped, but infinity and NaN both
  // read as 0.
  struct Case {
    const char* name;
    int capacity;
    float energy;
    int wantCapacity;
    float wantEnergy;
  } cases[] = {
      {"capacity 0", 0, 50, 14400, 50},
      {"capacity below the first", 100, 20000, 14400, 14400},
      {"energy below 0", 18000, -3, 18000, 0},
      {"energy above the capacity", 18000, 1e9f, 18000, 18000},
      {"energy not a number", 14400, nan, 14400, 0},
      {"energy infinite", 14400, inf, 14400, 0},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetInt(DroidcolonyView::kBaseEnergyTimeKey, c.capacity);
    PlayerPrefs::SetFloat(DroidcolonyView::kAvailableEnergyKey, c.energy);
    // Each case needs its own launch, because that is when the values are read.
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    EXPECT_EQ(view->baseEnergyTime, c.wantCapacity) << c.name;
    EXPECT_FLOAT_EQ(view->availableEnergy, c.wantEnergy) << c.name;
  }

  // Tiles and the flag.
  PlayerPrefs::SetFloat(DC_Tile::RubbleKey(20005, 3), nan);
  PlayerPrefs::SetFloat(DC_Tile::CoinsKey(20005, 3), inf);
  // An ID beyond the palette and a negative one both read as no pickup; the 5 on the third tile is
  // valid and has to survive.
  PlayerPrefs::SetInt(DC_Tile::ColorPickupKey(20005, 3), 99);
  PlayerPrefs::SetInt(DC_Tile::ColorPickupKey(20006, 3), -2);
  PlayerPrefs::SetInt(DC_Tile::ColorPickupKey(20007, 3), 5);
  // There is no tile at this place, so the flag falls back to its first position.
  PlayerPrefs::SetInt(DroidcolonyView::kActionFlagXKey, 30000);
  PlayerPrefs::SetInt(DroidcolonyView::kActionFlagZKey, 500);
  ASSERT_NO_FATAL_FAILURE(Relaunch());
  // Read as absent: drawn when the colony first needs it.
  EXPECT_TRUE(TileAt(20005, 3)->IsFirstRubblePending());
  view->DrawFirstRubble();
  EXPECT_FALSE(TileAt(20005, 3)->IsFirstRubblePending());
  const float drawn = TileAt(20005, 3)->GetRubble();
  // The first draw gives a whole number from 0 to 9.
  EXPECT_TRUE(drawn >= 0 && drawn <= 9 && drawn == std::floor(drawn)) << drawn;
  EXPECT_FLOAT_EQ(TileAt(20005, 3)->GetCoins(), 0);
  EXPECT_EQ(TileAt(20005, 3)->GetColorPickupID(), 0);
  EXPECT_EQ(TileAt(20006, 3)->GetColorPickupID(), 0);
  EXPECT_EQ(TileAt(20007, 3)->GetColorPickupID(), 5);
  EXPECT_EQ(view->GetActionFlagTile(), TileAt(19998, 0));
  EXPECT_EQ(FlagPosition(), Vector3(19998, 0, 0));
}

// Preconditions on the shipped scene data.
TEST_F(DroidcolonyWorldTest, ShippedMapAndPalette) {
  // Stops here on an empty or tiny map, where the loop below would pass with little or nothing
  // checked.
  ASSERT_GT(view->Tiles().size(), 1000u);
  std::set<std::pair<int, int>> central, seen;
  for (DC_Tile* t : view->Tiles()) {
    const std::string path = t->GetRootNode().Path();
    EXPECT_TRUE(DC_ColonyRules::InWindow(t->GetPositionX(), t->GetPositionZ())) << path;
    // insert reports false for a pair already present. Two markers on one place would also share
    // their stored keys, as those are built from the coordinates.
    EXPECT_TRUE(seen.insert({t->GetPositionX(), t->GetPositionZ()}).second) << "two markers at " << path;
    EXPECT_NEAR(t->GetPosition().y, 0, 1e-4f) << path;
    if (t->IsCentral()) central.insert({t->GetPositionX(), t->GetPositionZ()});
  }
  // The motherbase is the block of three by three tiles around (20000, 0), nine in all, with none
  // missing and none extra.
  std::set<std::pair<int, int>> block;
  for (int x = 19999; x <= 20001; ++x)
    for (int z = -1; z <= 1; ++z) block.insert({x, z});
  EXPECT_EQ(central, block);
  ASSERT_NE(TileAt(19998, 0), nullptr);
  // The first dig site and the flag's fallback must be a tile outside the motherbase.
  EXPECT_FALSE(TileAt(19998, 0)->IsCentral());
  // The corners of the camera's pan area are on the map, with the view around them.
  for (auto [x, z] : {std::pair{19988, -12}, {20012, 12}, {19988, 12}, {20012, -12}, {19976, 0}, {20024, 0}})
    EXPECT_NE(TileAt(x, z), nullptr) << x << "," << z;
  const size_t palette = view->colorVariations.size();
  EXPECT_GE(palette, 7u) << "three free and at least four collectible colours";
  std::set<std::tuple<float, float, float>> distinct;
  // Alpha is left out, so two colours that differ only in it count as the same.
  for (const Color& c : view->colorVariations) distinct.insert({c.r, c.g, c.b});
  EXPECT_EQ(distinct.size(), palette) << "palette colours must differ";
}

TEST_F(DroidcolonyWorldTest, TileShowsTheMapAndBackKeyReturnsSaved) {
  controller->TransitionToState(State::Droidcolony);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == State::Droidcolony && !controller->IsInTransition(); }));
  EXPECT_TRUE(view->root->activeInHierarchy());
  EXPECT_TRUE(view->IsTilesInited());
  EXPECT_TRUE(view->mainCamera->gameObject().activeInHierarchy());
  // Rubble models should exist once the colony is shown; one is enough, as the amounts are drawn
  // at random.
  int piles = 0;
  for (DC_Tile* t : view->Tiles()) piles += t->RubbleModel() != nullptr;
  EXPECT_GT(piles, 0);
  // Removes any stamp written so far, so finding one after the return shows that leaving the
  // colony wrote it.
  PlayerPrefs::DeleteKey(DroidcolonyView::kLastTickTimeKey);
  // The key press is scripted for the coming frame, so it passes through the normal input path.
  script->KeyDown(script->NextFrame(), KeyCode::Escape);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == State::MainMenu && !controller->IsInTransition(); }));
  EXPECT_TRUE(PlayerPrefs::HasKey(DroidcolonyView::kLastTickTimeKey));
  // A tile's key shows that the way back saved the map as well as the stamp.
  EXPECT_TRUE(PlayerPrefs::HasKey(DC_Tile::RubbleKey(19998, 0)));
  EXPECT_FALSE(view->root->activeInHierarchy());
  // A visit must leave no log line that names the colony; each one found is reported with its
  // text.
  for (const LogLine& line : Log::Lines())
    if (line.text.find("Droidcolony") != std::string::npos || line.text.find("DC_") != std::string::npos)
      ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace tf
