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

TEST_F(ReplayTest, PaperraidRoundFromTheMenuTileToTheTargetThenTheToyShopBuysTheMushroom) {
  VisitResult r = Play("paperraid_round_and_toy.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // The round reached its target: level 2 on a streak of one, one end-screen visit counted (the
  // return from the shop is not one), and the tutorial terrain is over.
  EXPECT_EQ(ValueOf(r, "PR_Level"), "2");
  EXPECT_EQ(ValueOf(r, "PR_WinStreak"), "1");
  EXPECT_EQ(ValueOf(r, "TimesPlayed_Paperraid"), "1");
  EXPECT_EQ(ValueOf(r, "PR_TutorialEnabled"), "0");
  // The round's coins and the level's gold came to 2 gold: the 2-gold mushroom took them, and
  // the toy was stored with the purse that paid for it.
  EXPECT_EQ(ValueOf(r, "ToyUnlocked_Mushroom"), "1");
  EXPECT_EQ(ValueOf(r, "ToyUnlocked_Pumpkin"), "");
  EXPECT_EQ(ValueOf(r, "CoinsCollected"), "0");
}

}  // namespace
}  // namespace tf::test
