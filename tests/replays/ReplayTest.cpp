// Plays the recordings in tests/replays/ through the twentyfold executable (--replay, a fresh
// --save-dir each) and checks the stored values the visit leaves in store.sqlite3. A replay
// pins a whole path through the game: when a button moves or a screen stops answering, the
// taps land elsewhere and the stored end state tells.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tf::test {
namespace {

namespace fs = std::filesystem;

struct Stored {
  int type = 0;
  std::string value;
};

struct VisitResult {
  int code = -1;
  std::string output;
  std::map<std::string, Stored> store;
};

std::map<std::string, Stored> ReadStore(const fs::path& file) {
  std::map<std::string, Stored> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file << ": " << (db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot read kv: " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      auto text = [stmt](int col) {
        const unsigned char* t = sqlite3_column_text(stmt, col);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
      };
      rows[text(0)] = Stored{sqlite3_column_int(stmt, 1), text(2)};
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tf_replay_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes rows into the save store the next Play opens: (key, type, value) with the store's
  // types (1 int, 2 float, 3 text, 4 64-bit float) and the value as SQL text.
  void Seed(const std::vector<std::tuple<std::string, int, std::string>>& rows) {
    fs::create_directories(dir / "save");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save" / "store.sqlite3").c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE kv (id INTEGER PRIMARY KEY, key TEXT NOT NULL, type INTEGER NOT NULL, value);";
    int id = 1;
    for (const auto& [key, type, value] : rows)
      sql += "INSERT INTO kv VALUES (" + std::to_string(id++) + ", '" + key + "', " + std::to_string(type) + ", " + value + ");";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  VisitResult Play(const std::string& replay) {
    const fs::path file = fs::path(TF_REPLAY_DIR) / replay;
    EXPECT_TRUE(fs::exists(file)) << file;
    const fs::path save = dir / "save";
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + TF_APP_BIN + " --replay " + file.string() +
                      " --save-dir " + save.string() + " 2>&1";
    VisitResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (fs::exists(save / "store.sqlite3"))
      r.store = ReadStore(save / "store.sqlite3");
    else
      ADD_FAILURE() << "the visit left no store\n" << r.output;
    return r;
  }

  fs::path dir;
};

// "" when the key was never written.
std::string ValueOf(const VisitResult& r, const std::string& key) {
  auto it = r.store.find(key);
  return it == r.store.end() ? std::string() : it->second.value;
}

TEST_F(ReplayTest, FirstVisitAcceptsConsentSwitchesPagesAndQuitsGoalbrawlTwice) {
  VisitResult r = Play("menu_pages_and_goalbrawl_visit.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // Ticked box plus "Accept and play".
  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // The tutorial played through to its end, which clears its flag.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Goalbrawl"), "0");
  // The sound button answers only on the menu and the visit taps it four times: off, on, once
  // inside the second game (unheard) and off after the second hold-to-quit. "0" holds only
  // when the page switch went both ways, the second Goalbrawl started from the two-player
  // page and both holds led back to the menu; a missed step leaves "1" or no key at all.
  EXPECT_EQ(ValueOf(r, "OptionsSound"), "0");
  // The purse is saved on the way out; the visit scored no goal.
  ASSERT_TRUE(r.store.count("CoinsCollected")) << r.output;
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "0");
  // Leaving a game by its quit button does not count as a finished round.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Goalbrawl"), "0");
  // No other tutorial was touched.
  EXPECT_FALSE(r.store.count("ShowTutorial_Hopchords"));
  EXPECT_FALSE(r.store.count("ShowTutorial_Quicksum"));
}

TEST_F(ReplayTest, QuicksumRaceFromTheOnePlayerPageRunsOutOfTimeAndPaysItsRightAnswers) {
  VisitResult r = Play("quicksum_race.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // Goalbrawl's finished tutorial is what shows the page switch the visit then uses.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Goalbrawl"), "0");
  // The Quicksum tile was reached on the one-player page and its race was run to the end.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Quicksum"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Quicksum"), "1");
  // The clock ran out before the target score: a lost race, the level stays.
  EXPECT_EQ(ValueOf(r, "QS_WinStreak"), "-1");
  EXPECT_EQ(ValueOf(r, "QS_Level"), "1");
  // With the recording's seed the fixed right-hand answers hit this many coins' worth of
  // streak; a change in the equations, their timing or the pay shows here first.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "9");
  // The default runner and speed, nothing bought.
  EXPECT_EQ(ValueOf(r, "QS_SelectedRunner"), "0");
  EXPECT_EQ(ValueOf(r, "QS_StartingSpeed"), "0");
}

TEST_F(ReplayTest, TilehopRunToTheDestinationShopAndAReplayInTheBoughtEnvironment) {
  VisitResult r = Play("tilehop_run_shop_replay.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // Both runs were played through to their end screens.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Tilehop"), "2");
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Tilehop_Play"), "0");
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Tilehop"), "0");  // the first run went past 150
  // The first run reached the destination (level 2), the replay fell: the streak turned and
  // the level went back.
  EXPECT_EQ(ValueOf(r, "TH_WinStreak"), "-1");
  EXPECT_EQ(ValueOf(r, "TH_Level"), "1");
  // Environment 1 bought and selected, environment 2 not.
  EXPECT_EQ(ValueOf(r, "TH_IsEnvironmentUnlocked_1"), "1");
  EXPECT_EQ(ValueOf(r, "TH_IsEnvironmentUnlocked_2"), "0");
  EXPECT_EQ(ValueOf(r, "TH_SelectedEnvironmentID"), "1");
  // The purse: the first run's coins at 75 and 150 (2 + 3) and the level's gold (200), less the
  // environment (200), then the replay's coin at 75 in environment 1 (2 x 1.5 = 3).
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "8");
}

TEST_F(ReplayTest, SpearkeepTutorialAndTwoRoundsWonByTheBottomPlayerPayEveryHit) {
  VisitResult r = Play("spearkeep_duel.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // The four steps were played to the end (a step missed would leave the flag set).
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Spearkeep"), "0");
  // Two rounds reached the end screen: its replay ran the second, its menu button left.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Spearkeep"), "2");
  // Two coins (round(2.5 x 1) on this Saturday) for each of the 23 hits on the top keep: the
  // tutorial's soldier and spear, and the soldiers of both rounds that got there before it fell.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "46");
  // The duel keeps no level: its stored level and streak stay as they start.
  EXPECT_EQ(ValueOf(r, "SK_Level"), "1");
  EXPECT_EQ(ValueOf(r, "SK_WinStreak"), "0");
}

TEST_F(ReplayTest, BalloonsiegeFromTheDailyTileThroughTwoRoundsAReplayAndASecondShowing) {
  VisitResult r = Play("balloonsiege_daily_siege.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // Three reveals of the two-player tile: Sumduel, Carpetkart, Balloonsiege.
  EXPECT_EQ(ValueOf(r, "MainMenu_DailyGame"), "3");
  // The tutorial played to its end, and both rounds reached the end screen (the quit button's
  // visit counts nothing).
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Balloonsiege"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Balloonsiege"), "2");
  // Every fall and raise pays two coins: the tutorial's balloon, shovel and blast, then the blue
  // castle twice over. A change in the pieces, the towers or the flicks shows here first.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "36");
  // The game keeps nothing of its own: no level, streak or round wins.
  for (const auto& [key, stored] : r.store) EXPECT_NE(key.rfind("BS_", 0), 0u) << key << " was stored";
  EXPECT_FALSE(r.store.count("ShowTutorial_Goalbrawl"));
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(ReplayTest, BubbleburstFromTheDailyTileThroughTheTutorialLevelTheShopAndALevelEndedByABomb) {
  VisitResult r = Play("bubbleburst_daily_colours.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // Two reveals of the one-player tile: Lanedash, then Bubbleburst.
  EXPECT_EQ(ValueOf(r, "MainMenu_SingleDailyGame"), "2");
  // The first level ran the tutorial to its end and was won (level 2, streak 1); the second
  // ended through a bomb, lost: back to level 1 with the streak at -1. Both reached the end
  // screen; its leagues list was seen.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Bubbleburst"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Bubbleburst"), "2");
  EXPECT_EQ(ValueOf(r, "BB_Level"), "1");
  EXPECT_EQ(ValueOf(r, "BB_WinStreak"), "-1");
  EXPECT_EQ(ValueOf(r, "Leagues_Tutorial"), "0");
  // One colour bought in the shop, colour 1, and no other.
  EXPECT_EQ(ValueOf(r, "BB_ColorUnlocked_1"), "1");
  for (const auto& [key, stored] : r.store) {
    if (key.rfind("BB_ColorUnlocked_", 0) == 0) {
      EXPECT_EQ(key, "BB_ColorUnlocked_1") << key << " was stored";
    }
  }
  // Every pop and every blob left at a level's end pays two coins, the won level its gold
  // bonus, and the colour costs a gold coin. With the recording's seed that comes to this; a
  // change in the spawner, the blobs' flight or the pay shows here first.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "166");
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(ReplayTest, CarpetkartFromTheDailyTileThroughTheTutorialARoundAReplayAndTheQuitButton) {
  VisitResult r = Play("carpetkart_daily_race.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // Two reveals of the two-player tile: Sumduel, Carpetkart.
  EXPECT_EQ(ValueOf(r, "MainMenu_DailyGame"), "2");
  // The tutorial played to its end; one round reached the end screen (the replay's round was
  // left through the quit button, which counts nothing).
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Carpetkart"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Carpetkart"), "1");
  // The round paid both cars' coins, adjusted on this Wednesday: round(2 x (50 + 15)).
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "130");
  // The game keeps nothing of its own.
  for (const auto& [key, stored] : r.store) EXPECT_NE(key.rfind("CK_", 0), 0u) << key << " was stored";
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(ReplayTest, GearduelTwoRoundsFromTheMenuTileByTheFireKeyThenBackToTheMenu) {
  VisitResult r = Play("gearduel_duel.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // Both rounds reached the end screen: its replay ran the second, its menu button left.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Gearduel"), "2");
  // The duel's scene saved the framework's keys as it went away, unchanged from their start.
  EXPECT_EQ(ValueOf(r, "GD_Level"), "1");
  EXPECT_EQ(ValueOf(r, "GD_WinStreak"), "0");
  // No coins in the duel; no second listener while it ran; nothing failed to load or start.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "0");
  EXPECT_EQ(r.output.find("audio listeners are enabled"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(ReplayTest, WebcrawlRoundFromTheMenuTileThenTheShopBuysTheOneGoldSpider) {
  VisitResult r = Play("webcrawl_rounds_and_shop.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // The round was played out to its end screen once, which also ends the tutorial.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Webcrawl"), "1");
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Webcrawl"), "0");
  // The shop's green half paged to spider 0 and bought it: unlocked and selected; yellow kept 7.
  EXPECT_EQ(ValueOf(r, "WC_IsSpiderUnlocked_0"), "1");
  EXPECT_EQ(ValueOf(r, "WC_SelectedGreenSpider"), "0");
  EXPECT_EQ(ValueOf(r, "WC_SelectedYellowSpider"), "7");
  // With the recording's seed the round's gold paid 108 coins on the gold-rush day; the spider
  // took one gold, and closing the shop paid nothing again.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "8");
  // The menu button led home: the sound button answered there.
  EXPECT_EQ(ValueOf(r, "OptionsSound"), "0");
  // No level or win streak is kept for the duel.
  EXPECT_FALSE(r.store.count("WC_Level"));
  EXPECT_FALSE(r.store.count("WC_WinStreak"));
}

TEST_F(ReplayTest, GemfallFromTheDailyTileThroughTwoRoundsOfTouchesFromBothEndsAndAReplay) {
  VisitResult r = Play("gemfall_daily_race.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // Four reveals of the two-player tile: Sumduel, Carpetkart, Balloonsiege, Gemfall.
  EXPECT_EQ(ValueOf(r, "MainMenu_DailyGame"), "4");
  // Play began (it clears the flag), and both rounds reached the end screen: the first by the
  // end screen's replay, the second by its menu button.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Gemfall"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Gemfall"), "2");
  // Every group of n jewels pays 2 x (n - 1) coins on this Wednesday, a lone jewel nothing; with
  // the recording's seed the two rounds' groups come to this. A change in the fill, the owner
  // draw, the touch scan or the pay shows here first.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "118");
  // The duel keeps no level: its stored level and streak stay as they start, and it stores
  // nothing else of its own.
  EXPECT_EQ(ValueOf(r, "GF_Level"), "1");
  EXPECT_EQ(ValueOf(r, "GF_WinStreak"), "0");
  for (const auto& [key, stored] : r.store) {
    if (key.rfind("GF_", 0) == 0) {
      EXPECT_TRUE(key == "GF_Level" || key == "GF_WinStreak") << key << " was stored";
    }
  }
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(ReplayTest, TombpathLevelOneWalkedAlongItsCorridorAndLeftByTheExitButton) {
  VisitResult r = Play("tombpath_level1_walk.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "ShowTutorial_Goalbrawl"), "0");
  // The exit button saves the maze's data; leaving a level unfinished wins nothing.
  EXPECT_EQ(ValueOf(r, "TP_Chests"), "0");
  EXPECT_EQ(ValueOf(r, "TP_Level"), "1");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Tombpath"), "0");
  EXPECT_FALSE(r.store.count("ShowTutorial_Tombpath")) << "the tutorial clears only with a won level";
  // The sound button answers only on the menu: the exit button led back there.
  EXPECT_EQ(ValueOf(r, "OptionsSound"), "0");
  // Along the corridor she took 19 of its 20 gold pickups (2 coins each at the reward factor
  // 2) and its amber (20), whose bar was then full (a bonus of 5): a hold that missed its
  // turn would stop her short and leave less.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "63");
}

TEST_F(ReplayTest, TombpathLevelsOneAndTwoWonWithARideEachWayAndAFall) {
  VisitResult r = Play("tombpath_two_levels.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // Two exits reached: two wins in a row, a chest each, the tutorial done, two visits counted.
  EXPECT_EQ(ValueOf(r, "TP_Level"), "3");
  EXPECT_EQ(ValueOf(r, "TP_WinStreak"), "1");
  EXPECT_EQ(ValueOf(r, "TP_Chests"), "2");
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Tombpath"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Tombpath"), "2");
  // The second end screen's menu button led to the menu, where the sound button answers.
  EXPECT_EQ(ValueOf(r, "OptionsSound"), "0");
  // The treasure along both walks, the collect-all bonuses and two level bonuses; the fall
  // cost a tenth of what level 2 had paid by then. Another route or a missed ride shows here.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "556");
}

TEST_F(ReplayTest, LanedashFromTheDailyTileWinsLevelOneWithSwipesThenCrashesAtLevelTwo) {
  VisitResult r = Play("lanedash_daily_run.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  // The run starts from the one-player daily tile, whose first game on the list is not built.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Lanedash"), "0");
  // Two end screens: the won level 1 and the lost level 2.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Lanedash"), "2");
  // Won (level 2, streak 1), then lost: the streak falls to -1 and takes the level back to 1.
  EXPECT_EQ(ValueOf(r, "LD_WinStreak"), "-1");
  EXPECT_EQ(ValueOf(r, "LD_Level"), "1");
  // Coins at 15, 30 and 45 of level 1 (1, 4, 8 at the factor 2.5), its gold bonus (250) and
  // the first payment of level 2 (1).
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "264");
}

TEST_F(ReplayTest, HopchordsDuelOverSeveralChunksTheShopAndAReplayThenBackToTheMenu) {
  VisitResult r = Play("hopchords_duel.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // Both rounds reached the end screen: the first by its runners' hops, the second run out.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Hopchords"), "2");
  // The first round ran past the level's 300: the start platform's sign is gone.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Hopchords"), "0");
  EXPECT_EQ(ValueOf(r, "HC_Level"), "1");
  // One unscaled coin a platform landed on: the runners hopped over several chunks.
  EXPECT_GE(std::stoi(ValueOf(r, "CoinsCollected")), 6);
  // The shop refused the purchase (no 10 gold): the selections and unlocks stay the defaults.
  EXPECT_EQ(ValueOf(r, "HC_TopCharacterID"), "4");
  EXPECT_EQ(ValueOf(r, "HC_BottomCharacterID"), "7");
  EXPECT_EQ(r.store.count("HC_IsCharacterUnlocked_8"), 0u);
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(ReplayTest, TombpathTreasuryChestOpenedByRepeatingItsTuneAfterOneWrongNote) {
  VisitResult r = Play("tombpath_treasury.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // Level 1 won (one chest), the chest opened in the treasury: none left, the level unchanged
  // by the treasury, one end-screen visit counted (the return from the treasury is not one).
  EXPECT_EQ(ValueOf(r, "TP_Level"), "2");
  EXPECT_EQ(ValueOf(r, "TP_Chests"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Tombpath"), "1");
  // The end screen after the treasury led to the menu, where the sound button answers.
  EXPECT_EQ(ValueOf(r, "OptionsSound"), "0");
  // Level 1's treasure, bonuses and level bonus (275), and the three-note chest: 104 gold at
  // the reward factor 2. A chest left unopened (a click that missed its button, the wrong
  // note not sending the tune back) would leave 275 and a chest.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "483");
}

TEST_F(ReplayTest, HatchlingEggRubbedToFullThenThreeDaysAwayPayOneBirthdayOnTheMenu) {
  VisitResult r = Play("hatchling_egg_visit.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Hatchling"), "0");
  // Rubbing filled the egg: the hint is done, and its 34 warm hours all passed while away.
  EXPECT_EQ(ValueOf(r, "HL_Tutorial1Enabled"), "0");
  const double age = std::stod(ValueOf(r, "HL_EggAge"));
  EXPECT_GT(age, 122400.0);
  EXPECT_LT(age, 122400.0 + 120);  // plus the seconds on screen
  EXPECT_EQ(std::stod(ValueOf(r, "HL_EggHeatDuration")), 0.0);
  // Day 2 was celebrated once, on the resume: 1 gold at factor 2 (a Thursday).
  EXPECT_EQ(ValueOf(r, "HL_LastBirthday"), "2");
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "200");
  EXPECT_EQ(ValueOf(r, "HL_LastHeatTime").rfind("12/17/2026 12:0", 0), 0u) << ValueOf(r, "HL_LastHeatTime");
  // The egg has no end screen and is never counted.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Hatchling"), "0");
}

TEST_F(ReplayTest, HatchlingDragonsFullPileCollectedByATap) {
  Seed({{"GDPR_Accepted", 1, "1"},
        {"ShowTutorial_Goalbrawl", 1, "0"},
        {"HL_EggAge", 4, "23328000.0"},
        {"HL_EggHeatDuration", 4, "0.0"},
        {"HL_LastHeatTime", 3, "'12/14/2026 8:00:00 AM'"},
        {"HL_LastBirthday", 1, "270"}});
  VisitResult r = Play("hatchling_dragon_collect.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // Four hours of pile on a Monday: 400 x 2 coins, and the pile starts again at the tap.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "800");
  EXPECT_EQ(ValueOf(r, "HL_LastHeatTime").rfind("12/14/2026 12:00:", 0), 0u) << ValueOf(r, "HL_LastHeatTime");
  EXPECT_EQ(std::stod(ValueOf(r, "HL_EggAge")), 23328000.0);
  EXPECT_EQ(ValueOf(r, "HL_LastBirthday"), "270");
}

TEST_F(ReplayTest, CauldronpairFromTheDailyTileThroughTheTutorialAMatchTheTimeShopAndAReplay) {
  VisitResult r = Play("cauldronpair_daily_match.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // Five reveals of the two-player tile: Sumduel, Carpetkart, Balloonsiege, Gemfall, then
  // Cauldronpair at the head of the list again.
  EXPECT_EQ(ValueOf(r, "MainMenu_DailyGame"), "0");
  // The tutorial played to its end; both matches reached the end screen (the first by the clock,
  // the replay's by the clock too).
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Potiondrag"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Potiondrag"), "2");
  // One second bought in the time shop: the replay ran 21 s.
  EXPECT_EQ(ValueOf(r, "CP_InitialMatchTime"), "21.0");
  // With the recording's seed the tutorial's pair and the match's tries pay these coins on this
  // Tuesday (factor 2), less the 100 of the purchase; a change in the paths, the drag, the
  // multiplier, the tiers or the shop shows here first. The best score and the best end stars
  // (2 for 75 to 149 coins) are stored; the replay's match, left to run out, leaves both.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "52");
  EXPECT_EQ(ValueOf(r, "GameCenter_Highscore_grp.Cauldronpair_Highscore_1"), "525.0");
  EXPECT_EQ(ValueOf(r, "CP_MaxStarsEarned"), "2");
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(ReplayTest, HenrunFromTheDailyTileToTheFinishTheSkinShopAndAReplayEndedByATrap) {
  VisitResult r = Play("henrun_daily_run_shop.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // Two end screens: the finish of level 1, then the replay's trap.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Henrun"), "2");
  // Won (level 2, streak 1), then lost: the streak turns to -1 and takes the level back to 1.
  EXPECT_EQ(ValueOf(r, "HR_WinStreak"), "-1");
  EXPECT_EQ(ValueOf(r, "HR_Level"), "1");
  // The first league was reached; its skin (1) claimed and worn; skin 2 waits for the next
  // league and skin 3 was not sold for want of gold.
  EXPECT_EQ(ValueOf(r, "HR_Leagues_RewardEarned"), "0");
  EXPECT_EQ(ValueOf(r, "HR_IsChickenUnlocked_1"), "1");
  EXPECT_EQ(ValueOf(r, "HR_IsChickenUnlocked_2"), "");
  EXPECT_EQ(ValueOf(r, "HR_IsChickenUnlocked_3"), "");
  EXPECT_EQ(ValueOf(r, "HR_SelectedChicken"), "1");
  // The purse at the reward factor 2: the finish at 10.4 after which the level is 2 (21), the
  // level's gold bonus (200) and the replay's short run (10); the claim cost nothing.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "231");
}

TEST_F(ReplayTest, DroidcolonyFirstVisitThenARelaunchThirtyDaysLater) {
  VisitResult r = Play("droidcolony_first_visit.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  // Recharged past half and let go, the reminder card closed, the colony shown.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_DC_Recharge"), "0");
  EXPECT_EQ(ValueOf(r, "ShowTutorial_DC_Notifications"), "0");
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Droidcolony"), "0");
  // The twelve coins the droid dug up went to the purse; the flag stands where it was held.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "12");
  EXPECT_EQ(ValueOf(r, "DC_ActionFlagX"), "20002");
  EXPECT_EQ(ValueOf(r, "DC_ActionFlagZ"), "2");
  // The back key saved the colony as it left: full energy less the visit, the droid alive,
  // the stamp of the moment it left.
  EXPECT_GT(std::stof(ValueOf(r, "DC_AvailableEnergy")), 14000);
  EXPECT_EQ(ValueOf(r, "DC_Droid_0_Health"), "100.0");
  EXPECT_EQ(ValueOf(r, "DC_LastTickTime"), "12/2/2026 10:01:15 AM");

  // Thirty days on the launch catches up the capped span: the energy is spent, the droid
  // killed by the time without energy, the stamp taken at the launch (the menu's reads keep
  // moving it while the menu shows).
  r = Play("droidcolony_30_days_later.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(ValueOf(r, "DC_AvailableEnergy"), "0.0");
  EXPECT_LE(std::stof(ValueOf(r, "DC_Droid_0_Health")), 0);
  EXPECT_EQ(ValueOf(r, "DC_LastTickTime").substr(0, 16), "1/1/2027 10:00:0");
  int raised = 0;
  for (const auto& [key, stored] : r.store)
    if (key.rfind("DC_WorldTile_Rubble_", 0) == 0 && std::stof(stored.value) >= 50) ++raised;
  EXPECT_GE(raised, 60) << "68 hours without energy bring rubble back on a tile an hour";
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "12");
}

// The workshop from the colony, on the first visit's save given 300 gold and one vial of
// colour 5 (written into the store between the two visits).
TEST_F(ReplayTest, DroidcolonyWorkshopUnlocksASkinBuildsADroidAndRepaintsIt) {
  VisitResult r = Play("droidcolony_first_visit.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save" / "store.sqlite3").c_str(), &db), SQLITE_OK);
    const char* sql =
        "UPDATE kv SET value = 30000 WHERE key = 'CoinsCollected';"
        "INSERT INTO kv(key, type, value) SELECT 'DC_ColorUnlocked_5', type, 1 FROM kv WHERE key = 'DC_BaseEnergyTime';";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  r = Play("droidcolony_workshop.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  // Skin 1 unlocked (100 gold), the droid built (2 gold), its repaint (1 gold): 197 gold left.
  EXPECT_EQ(ValueOf(r, "DC_SkinUnlocked_1"), "1");
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "19700");
  // The new droid's record: skin 1, colour 5 in slot 1, repainted to colour 0 in slot 2.
  EXPECT_EQ(ValueOf(r, "DC_Droid_1_SkinID"), "1");
  EXPECT_EQ(ValueOf(r, "DC_Droid_1_Color1ID"), "5");
  EXPECT_EQ(ValueOf(r, "DC_Droid_1_Color2ID"), "0");
  EXPECT_EQ(ValueOf(r, "DC_Droid_1_Color3ID"), "2");
  EXPECT_EQ(ValueOf(r, "DC_Droid_1_Health"), "100.0");
  // The vial spent once; the workshop's first closing cleared the build card.
  EXPECT_EQ(ValueOf(r, "DC_ColorUnlocked_5"), "0");
  EXPECT_EQ(ValueOf(r, "ShowTutorial_DC_Build"), "0");
}

TEST_F(ReplayTest, DuoblasterFromTheMenuTileALostRoundAWonRoundTheShopAndTheMenu) {
  VisitResult r = Play("duoblaster_rounds_and_shop.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  EXPECT_EQ(ValueOf(r, "GDPR_Accepted"), "1");
  // The merge and the split ran the tutorial to its end; both rounds reached the end screen,
  // whose leagues list was seen.
  EXPECT_EQ(ValueOf(r, "ShowTutorial_Duoblaster"), "0");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Duoblaster"), "2");
  EXPECT_EQ(ValueOf(r, "Leagues_Tutorial"), "0");
  // The first round was lost with both ships (level 1 stays), the second won: level 2, streak 1.
  EXPECT_EQ(ValueOf(r, "DB_Level"), "2");
  EXPECT_EQ(ValueOf(r, "DB_WinStreak"), "1");
  // One health level bought for a gold coin, stored with the purse; the other tracks untouched.
  EXPECT_EQ(ValueOf(r, "DB_HealthUpgrade"), "1");
  for (const char* key : {"DB_RateOfFireUpgrade", "DB_BulletSpeedUpgrade", "DB_BulletDamageUpgrade", "DB_TwinBonusUpgrade"})
    EXPECT_EQ(ValueOf(r, key), "0") << key;
  // Coins taken from the field and the won level's bonus, less the purchase. With the
  // recording's seed that comes to this; a change in the enemies, their pay or the shop shows
  // here first.
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "116");
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(ReplayTest, PaperraidWonRoundTheToyShopACrashOnTheReplayThenARelaunchKeepsTheMushroom) {
  VisitResult r = Play("paperraid_round_and_toy.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // Two end-screen visits counted (the return from the shop is not one). The first round,
  // flown weaving past the cannon balls, reached its target (level 2, streak 1); the replay's,
  // flown straight, was brought down and crashed with no gold for a repair: the streak falls to
  // -1 and takes the level back to 1. The tutorial terrain is over after the first.
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Paperraid"), "2");
  EXPECT_EQ(ValueOf(r, "PR_WinStreak"), "-1");
  EXPECT_EQ(ValueOf(r, "PR_Level"), "1");
  EXPECT_EQ(ValueOf(r, "PR_TutorialEnabled"), "0");
  // The first round's coins and the level's gold came to 2 gold: the 2-gold mushroom took
  // them, and the toy was stored with the purse that paid for it.
  EXPECT_EQ(ValueOf(r, "ToyUnlocked_Mushroom"), "1");
  EXPECT_EQ(ValueOf(r, "ToyUnlocked_Pumpkin"), "");
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "0");
  // The second end screen's MENU led home: the sound button answered there.
  EXPECT_EQ(ValueOf(r, "OptionsSound"), "0");
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;

  // The relaunch on the same save: no consent asked, a third round (brought down and crashed
  // again), the shop, and the mushroom still owned.
  r = Play("paperraid_relaunch.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Paperraid"), "3");
  EXPECT_EQ(ValueOf(r, "PR_WinStreak"), "-2");
  EXPECT_EQ(ValueOf(r, "PR_Level"), "1");
  EXPECT_EQ(ValueOf(r, "ToyUnlocked_Mushroom"), "1");
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "0");
  // The menu at the end: the sound button turned back on.
  EXPECT_EQ(ValueOf(r, "OptionsSound"), "1");
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tf::test
