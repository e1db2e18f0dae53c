// The play counters and the next-game choice: the choice as a table of counters and lists,
// counting, what is stored, and the records and lists of the real scene data.
#include "shell/menu/GamesInformation.h"
#include "tests/shell/endgame/EndGameTestSupport.h"

#include <map>

namespace tf::endgametest {
namespace {

// Both counts default to 0, so {} in the tables stands for a game never played, and {5, 0} for one
// played five times before but not in this run.
struct Counts {
  int allTime = 0;
  int session = 0;
};

// The map sorts by name, so the records come out in alphabetical order however the test writes
// them. Tests that use an index rely on this: Goalbrawl is record 0 and Sumduel record 1.
GamesInformation MakeInfo(const std::map<std::string, Counts>& games) {
  GamesInformation info;
  // Numbering starts at 1 and gives each record a state of its own; the choice under test looks at
  // names and counters, not at these values.
  int state = 1;
  for (const auto& [name, counts] : games) {
    GamesInformation::GameData d;
    d.gameName = name;
    d.nextGameState = static_cast<State>(state++);
    d.timesPlayedAllTime = counts.allTime;
    d.timesPlayedThisSession = counts.session;
    info.gamesInformation.push_back(d);
  }
  return info;
}

// The list is kept apart from the records because its order is what settles ties, and because it
// may name games that have no record.
struct NextGameCase {
  const char* what;
  std::map<std::string, Counts> games;
  std::vector<std::string> list;
  const char* excluded;
  const char* expected;  // null: no suggestion
};

class NextGameTest : public ::testing::TestWithParam<NextGameCase> {};

TEST_P(NextGameTest, PicksFromTheListAsTheCountersSay) {
  const NextGameCase& c = GetParam();
  Log::SetEchoToStderr(false);
  GamesInformation info = MakeInfo(c.games);
  const GamesInformation::GameData* next = info.GetNextGame(c.list, c.excluded);
  // The case without a suggestion needs its own branch: the other one reads the name through the
  // pointer.
  if (!c.expected) {
    EXPECT_EQ(next, nullptr) << c.what;
  } else {
    ASSERT_NE(next, nullptr) << c.what;
    EXPECT_EQ(next->gameName, c.expected) << c.what;
  }
  Log::SetEchoToStderr(true);
}

// Together the rows fix an order of preference. A game never played comes first, then one not
// played in this run, then the most played overall, with ties going to the earlier name in the
// list. In the row with C at 12 and B at 9, both played in this run, C wins; with both at 9 and
// neither played, B wins. In the list A, B, D, C the answer is D, although C's record comes first.
INSTANTIATE_TEST_SUITE_P(
    Table, NextGameTest,
    ::testing::Values(
        NextGameCase{"all never played: the first one but the excluded",
                     {{"A", {}}, {"B", {}}, {"C", {}}}, {"A", "B", "C"}, "A", "B"},
        NextGameCase{"all played before, none now: the most played, the first on a tie",
                     {{"A", {5, 0}}, {"B", {9, 0}}, {"C", {9, 0}}}, {"A", "B", "C"}, "A", "B"},
        NextGameCase{"B played in this run, C not: C whatever the counts",
                     {{"A", {1, 0}}, {"B", {2, 1}}, {"C", {40, 0}}}, {"A", "B", "C"}, "A", "C"},
        NextGameCase{"a never played game beats every played one, in list order",
                     {{"A", {3, 0}}, {"B", {4, 0}}, {"C", {0, 0}}, {"D", {0, 0}}}, {"A", "B", "D", "C"}, "A", "D"},
        NextGameCase{"the excluded game is never suggested, even never played",
                     {{"A", {0, 0}}, {"B", {9, 2}}}, {"A", "B"}, "A", "B"},
        NextGameCase{"everything played in this run: the most played overall",
                     {{"A", {1, 1}}, {"B", {9, 1}}, {"C", {12, 3}}}, {"A", "B", "C"}, "A", "C"},
        NextGameCase{"the other page's list is not looked at",
                     {{"Q", {2, 0}}, {"T", {7, 0}}, {"G", {0, 0}}, {"S", {0, 0}}}, {"Q", "T"}, "Q", "T"},
        NextGameCase{"the two-player page gets its own suggestion",
                     {{"Q", {2, 0}}, {"T", {7, 0}}, {"G", {0, 0}}, {"S", {0, 0}}}, {"G", "S"}, "G", "S"},
        NextGameCase{"a listed name without a record is skipped",
                     {{"A", {1, 0}}, {"C", {2, 0}}}, {"A", "Missing", "C"}, "A", "C"},
        NextGameCase{"only the excluded game listed: no suggestion", {{"A", {}}}, {"A"}, "A", nullptr},
        NextGameCase{"an empty list: no suggestion", {{"A", {}}}, {}, "A", nullptr}));

TEST(GamesInformationTest, FinishingRaisesBothCountersOfTheFirstRecordOnly) {
  GamesInformation info = MakeInfo({{"Goalbrawl", {4, 0}}, {"Sumduel", {}}});
  // The twin is copied before the count is raised, so it holds 4 plays. If both records were
  // counted, record 2 would read 5.
  GamesInformation::GameData twin = info.gamesInformation[0];
  info.gamesInformation.push_back(twin);  // a duplicate record: the first one counts

  info.OnFinishGame("Goalbrawl");
  // Finishing once takes the all-time count from 4 to 5 and the session count from 0 to 1.
  // Sumduel, next to it, must stay at 0.
  EXPECT_EQ(info.gamesInformation[0].timesPlayedAllTime, 5);
  EXPECT_EQ(info.gamesInformation[0].timesPlayedThisSession, 1);
  EXPECT_EQ(info.gamesInformation[2].timesPlayedAllTime, 4);
  EXPECT_EQ(info.gamesInformation[1].timesPlayedAllTime, 0);

  info.OnFinishGame("Nonesuch");  // no record: nothing changes
  EXPECT_EQ(info.gamesInformation[0].timesPlayedAllTime, 5);
  EXPECT_EQ(info.GetGameData("Nonesuch"), nullptr);
}

TEST(GamesInformationTest, TheEggAndTheColonyAreNeverCounted) {
  GamesInformation info = MakeInfo({{"Hatchling", {}}, {"Droidcolony", {}}, {"Quicksum", {}}});
  // The first two have records like any other game, so it is their names that keep them from being
  // counted. Quicksum goes through the same loop to show that counting does work.
  for (const char* name : {"Hatchling", "Droidcolony", "Quicksum"}) info.OnFinishGame(name);
  EXPECT_EQ(info.GetGameData("Hatchling")->timesPlayedAllTime, 0);
  EXPECT_EQ(info.GetGameData("Hatchling")->timesPlayedThisSession, 0);
  EXPECT_EQ(info.GetGameData("Droidcolony")->timesPlayedAllTime, 0);
  EXPECT_EQ(info.GetGameData("Quicksum")->timesPlayedAllTime, 1);
}

TEST(GamesInformationTest, OnlyTheAllTimeCountIsStoredAndReadBack) {
  // The store is shared by the whole test program, so counts left by an earlier test would
  // otherwise be read by Init().
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("TimesPlayed_Sumduel", -7);  // damaged: reads as never played
  GamesInformation info = MakeInfo({{"Goalbrawl", {}}, {"Sumduel", {}}});
  info.Init();
  EXPECT_EQ(info.GetGameData("Sumduel")->timesPlayedAllTime, 0);

  info.OnFinishGame("Goalbrawl");
  info.OnFinishGame("Goalbrawl");
  // The counts are raised in memory first; the stored value is read only after SaveData(), with -1
  // standing for a key that was never written.
  info.SaveData();
  EXPECT_EQ(PlayerPrefs::GetInt("TimesPlayed_Goalbrawl", -1), 2);

  // The second object has nothing in common with the first but the store, so its all-time 2 must
  // have been read back, while its session count starts again at 0.
  GamesInformation next = MakeInfo({{"Goalbrawl", {}}, {"Sumduel", {}}});
  next.Init();  // a new run
  EXPECT_EQ(next.GetGameData("Goalbrawl")->timesPlayedAllTime, 2);
  EXPECT_EQ(next.GetGameData("Goalbrawl")->timesPlayedThisSession, 0);
}

// The records and lists the real scene gives the controller.
using GamesInformationSceneTest = MainSceneFixture;

TEST_F(GamesInformationSceneTest, EveryListedGameHasARecordWithItsOwnStateAndPicture) {
  const GamesInformation& info = controller->gamesInformation;
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(info.gamesInformation.empty());
  for (const GamesInformation::GameData& d : info.gamesInformation) {
    ASSERT_NE(GameBaseView::FindGameNames(d.gameName), nullptr) << d.gameName;
    EXPECT_TRUE(d.nextGameTexture) << d.gameName;
    std::string state = MainController::StateName(d.nextGameState);
    // The game's name must match its state's name, or the next-game button would lead to another
    // game. One pair differs on purpose: the state Cauldronpair belongs to the game named
    // Potiondrag.
    EXPECT_EQ(state == "Cauldronpair" ? std::string("Potiondrag") : state, d.gameName);
  }
  for (const std::vector<std::string>* list : {&info.onePlayerGames, &info.twoPlayerGames}) {
    // Two is the least that works, because the game just played is left out and one must remain to
    // suggest.
    EXPECT_GE(list->size(), 2u);
    for (const std::string& name : *list) {
      EXPECT_NE(info.GetGameData(name), nullptr) << name;
      EXPECT_TRUE(GamesInformation::IsCounted(name)) << name << " is never counted, so it would be offered for ever";
    }
  }
}

}  // namespace
}  // namespace tf::endgametest
