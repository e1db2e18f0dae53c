// The controller around views built in code: launch order and failures, the per-frame passes
// with the consent gate, saving on pause and quit, the purse and the gold-rush days.
#include "engine/ui/Image.h"
#include "tests/shell/controller/ShellTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tf::shelltest {
namespace {

// Builds a controller around recording views that write each hook they run into one shared
// journal, so the tests can compare order as well as counts. Prefs are stored before Build,
// because launch reads them. Build's callback is the last chance to alter the views or the
// controller before activation launches it. After that a test steps frames and reads the view
// counters, the prefs and the log. The purse tests need no world, and the gold-rush tests pin the
// wall clock. The array below is the expected launch order; MainMenu and Gearduel are absent
// because they have no recording view.
const State kLaunchOrder[] = {State::Cauldronpair, State::Goalbrawl,  State::Balloonsiege, State::Bubbleburst,
                              State::Carpetkart,   State::Sumduel,    State::Hatchling,    State::Lanedash,
                              State::Tilehop,      State::Paperraid,  State::Quicksum,     State::Droidcolony,
                              State::Webcrawl,     State::Duoblaster, State::Gemfall,      State::Hopchords,
                              State::Spearkeep,    State::Tombpath,   State::Henrun};

using LaunchTest = BuiltControllerTest;

// The two failures happen at different stages: Balloonsiege throws while loading, Tombpath while
// initializing. Neither may stop the games that come after it in the launch order.
TEST_F(LaunchTest, LoadsThenInitsEveryGameInOrderAndAFailedGameIsLoggedOnceAndLeftOut) {
  PlayerPrefs::SetInt("CoinsCollected", 1234);
  PlayerPrefs::SetInt("BS_Level", 37);  // the failing game's stored level
  // Switched on beforehand so the check after launch shows that the launch clears them, not that
  // they were false all along.
  Screen::autorotateToPortrait = Screen::autorotateToLandscapeLeft = true;
  Build([&](MainController&) {
    View(State::Balloonsiege)->throwInLoad = true;
    View(State::Tombpath)->throwInInit = true;
  });

  // LoadData then Init per game in the fixed order; a failing LoadData skips that Init.
  std::vector<std::string> expected;
  for (State s : kLaunchOrder) {
    std::string code = NamesOf(s).shortGameName;
    expected.push_back("LoadData:" + code);
    // Tombpath's Init stays in the expected list although it throws, since the recording view
    // writes to the journal before throwing.
    if (s != State::Balloonsiege) expected.push_back("Init:" + code);
  }
  // Then every game is hidden in the same order; failed ones without their hide hook.
  for (State s : kLaunchOrder)
    if (s != State::Balloonsiege && s != State::Tombpath) expected.push_back("Hide:" + std::string(NamesOf(s).shortGameName));
  // Comparing the whole journal also rules out extra hooks: a Show or SaveData during launch would
  // make the lists differ.
  EXPECT_EQ(*journal, expected);

  // The log line ends with the exception's own text. One view throws a runtime_error and the other
  // a logic_error, so launch has to handle both types.
  EXPECT_EQ(Log::Count("Could not initialize Balloonsiege: the store said no"), 1);
  EXPECT_EQ(Log::Count("Could not initialize Tombpath: no scene data"), 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Could not initialize Balloonsiege"));
  EXPECT_TRUE(View(State::Balloonsiege)->IsFailed());
  EXPECT_TRUE(View(State::Tombpath)->IsFailed());
  EXPECT_FALSE(View(State::Goalbrawl)->IsFailed());
  // A failed view's camera is still switched off, so it never draws over the menu.
  EXPECT_FALSE(View(State::Balloonsiege)->mainCamera->gameObject().activeSelf());

  EXPECT_EQ(controller->coinsCollected, 1234);
  EXPECT_EQ(controller->gameCenterWrapper.Get(), wrapper);
  EXPECT_EQ(View(State::Goalbrawl)->bestScores(), wrapper);
  EXPECT_EQ(View(State::Goalbrawl)->controller(), controller);
  EXPECT_FALSE(Screen::autorotateToPortrait || Screen::autorotateToPortraitUpsideDown ||
               Screen::autorotateToLandscapeLeft || Screen::autorotateToLandscapeRight);
  EXPECT_EQ(controller->state, State::MainMenu);

  // The failed game is never entered, saved or given a pause: its stored level survives.
  controller->TransitionToState(State::Balloonsiege);
  EXPECT_FALSE(controller->IsInTransition());
  EXPECT_TRUE(Log::Contains("TransitionToState(Balloonsiege) refused"));
  controller->SaveAllData();
  // The view threw before reaching GameBaseView::LoadData, so it never read the 37. Whatever level
  // it holds must not be written over the stored one.
  EXPECT_EQ(PlayerPrefs::GetInt("BS_Level", 0), 37);
  EXPECT_EQ(View(State::Balloonsiege)->saves, 0);
}

// The keys are the short game name plus a suffix. Quicksum has both stored and gets them back
// unchanged, with the streak of -3 not raised to 0; Goalbrawl has neither and shows the defaults.
TEST_F(LaunchTest, GamesStartAtLevelOneWithNoStreakAndReadTheirStoredKeys) {
  PlayerPrefs::SetInt("QS_Level", 42);
  PlayerPrefs::SetInt("QS_WinStreak", -3);
  Build();
  EXPECT_EQ(View(State::Quicksum)->Level(), 42);
  EXPECT_EQ(View(State::Quicksum)->WinStreak(), -3);
  EXPECT_EQ(View(State::Goalbrawl)->Level(), 1);
  EXPECT_EQ(View(State::Goalbrawl)->WinStreak(), 0);
}

TEST_F(LaunchTest, ViewsTakeNoEnginePassesOfTheirOwn) {
  Build();
  RecordingView* gb = View(State::Goalbrawl);
  Frames(5);
  EXPECT_EQ(gb->updates + gb->lateUpdates + gb->guis, 0);  // not current: nothing at all
  // Setting the state directly skips the transition, so the passes can be counted without an
  // animation or a show hook in between.
  controller->state = State::Goalbrawl;
  Frames(5);
  // Exactly one call per frame: a view that was also driven by the engine itself would count 10
  // here.
  EXPECT_EQ(gb->updates, 5);
  EXPECT_EQ(gb->lateUpdates, 5);
  EXPECT_EQ(gb->guis, 5);
  EXPECT_EQ(View(State::Sumduel)->updates, 0);
}

TEST_F(LaunchTest, ConsentPopupStopsTheUpdateAndLatePassesButNotTheGuiPass) {
  GameObject* consent = nullptr;
  Build([&](MainController& c) {
    consent = world.CreateObject("GDPR");
    // The popup object is active when the controller launches, so the gate is closed from the
    // first frame on.
    c.GDPR = consent;
  });
  RecordingView* gb = View(State::Goalbrawl);
  controller->state = State::Goalbrawl;
  Frames(3);
  EXPECT_EQ(gb->updates, 0);
  EXPECT_EQ(gb->lateUpdates, 0);
  EXPECT_EQ(gb->guis, 3);
  // Deactivating the popup is enough to open the gate. The missed updates are not made up: after
  // two more frames the updates stand at 2, while the GUI count goes from 3 to 5.
  consent->SetActive(false);
  Frames(2);
  EXPECT_EQ(gb->updates, 2);
  EXPECT_EQ(gb->lateUpdates, 2);
  EXPECT_EQ(gb->guis, 5);
}

TEST_F(LaunchTest, GuiPassWaitsForTheTransitionAndTheDuelStateRunsNoPass) {
  Build();
  RecordingView* gb = View(State::Goalbrawl);
  controller->state = State::Goalbrawl;
  // Goalbrawl stays the current state until the transition is covered, so it is Goalbrawl's
  // counters that show which passes run meanwhile.
  controller->TransitionToState(State::Sumduel);
  ASSERT_TRUE(controller->IsInTransition());
  Frames(3);
  EXPECT_EQ(gb->guis, 0);
  EXPECT_EQ(gb->updates, 3);  // the update pass goes on while the transition plays

  RecordingView* sd = View(State::Sumduel);
  ASSERT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
  // The wait can end in the very frame the transition does, so one more frame gives the GUI pass a
  // chance to run before it is counted.
  Frames(1);
  EXPECT_EQ(controller->state, State::Sumduel);
  EXPECT_GT(sd->guis, 0);

  controller->state = State::Gearduel;
  // Both views have counted updates by now, so the check compares with this sum instead of with
  // zero.
  int before = sd->updates + gb->updates;
  Frames(3);
  EXPECT_EQ(sd->updates + gb->updates, before);
}

TEST_F(LaunchTest, TheNewViewIsShownWhileTheOldStateIsStillCurrent) {
  Build();
  controller->TransitionToState(State::Goalbrawl);
  RecordingView* gb = View(State::Goalbrawl);
  ASSERT_GE(FramesUntil([&] { return gb->shows > 0; }), 0);
  // The recorded value starts as Gearduel, so reading MainMenu here proves that the show hook ran
  // and saw the old state.
  EXPECT_EQ(gb->controllerStateDuringShow, State::MainMenu);
  EXPECT_EQ(controller->state, State::Goalbrawl);
  EXPECT_TRUE(gb->mainCamera->gameObject().activeSelf());

  // Leaving hides it; going straight on to another game shows that one, once each.
  int hides = gb->hides;
  // Launch has already hidden each view once, which is why the hides are compared with a count
  // taken just before.
  controller->TransitionToState(State::Henrun);
  ASSERT_GE(FramesUntil([&] { return controller->state == State::Henrun; }), 0);
  EXPECT_EQ(gb->hides, hides + 1);
  EXPECT_EQ(View(State::Henrun)->shows, 1);
  EXPECT_EQ(View(State::Henrun)->controllerStateDuringShow, State::Goalbrawl);
  EXPECT_FALSE(gb->mainCamera->gameObject().activeSelf());
}

TEST_F(LaunchTest, ARepeatedTransitionDoesNothingAndANewTargetReplacesTheOld) {
  Build();
  controller->TransitionToState(State::Goalbrawl);
  Frames(3);
  // The three frames move the clip off its start. If the repeated call restarted the animation,
  // this time would jump back and the comparison below would fail.
  float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  controller->TransitionToState(State::Goalbrawl);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);

  // The new target is taken while the first transition is still under way. Goalbrawl is dropped
  // before the change completes, so it is never shown.
  controller->TransitionToState(State::Sumduel);
  EXPECT_EQ(controller->nextState, State::Sumduel);
  ASSERT_GE(FramesUntil([&] { return controller->state != State::MainMenu; }), 0);
  EXPECT_EQ(controller->state, State::Sumduel);
  EXPECT_EQ(View(State::Goalbrawl)->shows, 0);
  EXPECT_EQ(View(State::Sumduel)->shows, 1);
  // The callback is reached once per transition: nothing more happens while it plays out.
  ASSERT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
  EXPECT_EQ(View(State::Sumduel)->shows, 1);
  // With no transition running there is no change left to complete, so the call must neither show
  // a view again nor alter the state.
  controller->CompleteStateTransition();  // a stray call changes nothing
  EXPECT_EQ(controller->state, State::Sumduel);
  EXPECT_EQ(View(State::Sumduel)->hides, 1);  // only the launch's
}

TEST_F(LaunchTest, SavesEverythingOnPauseAndQuitButNotOnResume) {
  Build();
  auto setAll = [&](int level) {
    for (State s : kLaunchOrder) View(s)->SetLevel(level, 0);
  };
  // All nineteen views get level 9, including those outside the save list. That makes the missing
  // GB_Level below meaningful: Goalbrawl had a level to save but was not asked to.
  setAll(9);
  controller->coinsCollected = 777;
  world.SendApplicationPause(true);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsCollected", 0), 777);
  // The thirteen games of the save list, in order; the others keep their data themselves.
  const char* saveOrder[] = {"TH", "DC", "DB", "LD", "QS", "PR", "GF", "WC", "HC", "SK", "TP", "HR", "BB"};
  std::vector<std::string> saves;
  // Launch entries are still in the journal, so the saves are picked out by prefix. The prefix is
  // 9 characters long, which turns "SaveData:TH" into "TH".
  for (const std::string& e : *journal)
    if (e.rfind("SaveData:", 0) == 0) saves.push_back(e.substr(9));
  EXPECT_EQ(saves, std::vector<std::string>(std::begin(saveOrder), std::end(saveOrder)));
  EXPECT_EQ(PlayerPrefs::GetInt("TH_Level", 0), 9);
  EXPECT_EQ(PlayerPrefs::GetInt("GB_Level", 0), 0);

  journal->clear();
  // A value different from the stored 777 shows whether a save took place: resuming must leave
  // 777, and quitting must then store 5.
  controller->coinsCollected = 5;
  world.SendApplicationPause(false);
  EXPECT_TRUE(journal->empty());
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsCollected", 0), 777);

  world.SendApplicationQuit();
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsCollected", 0), 5);
  // The journal was emptied after the pause, so 13 entries mean one save per listed game and no
  // other hook on quitting.
  EXPECT_EQ(journal->size(), 13u);
}

// --- purse

TEST(PurseTest, GoldAndSilverSplitFloorsTowardsMinusInfinity) {
  struct Case {
    int coins, gold, silver;
  };
  const int kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  // In each row gold * 100 + silver equals the coins, with silver from 0 to 99. So -101 is -2 gold
  // and 99 silver, not -1 and -1. The lowest int32 gives -21474837 gold, and that times 100 is
  // -2147483700, which no longer fits in 32 bits; code that multiplies back needs a wider type.
  const Case cases[] = {{0, 0, 0},       {99, 0, 99},      {100, 1, 0},         {250, 2, 50},
                        {-50, -1, 50},   {-100, -1, 0},    {-101, -2, 99},      {-1, -1, 99},
                        {kMax, 21474836, 47}, {kMin, -21474837, 52}, {kMin + 48, -21474836, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MainController::GetGoldCollected(c.coins), c.gold) << c.coins;
    EXPECT_EQ(MainController::GetSilverCollected(c.coins), c.silver) << c.coins;
  }
}

TEST(PurseTest, IntegerSplitMatchesTheFloatDivisionBelowTwoToThe24) {
  // A float holds every integer below 2^24 exactly, so the samples stay under that bound. 16777199
  // and 16777200 lie on either side of a whole gold piece: the first must give 167771 and the
  // second 167772.
  std::vector<int> samples = {16777215, -16777215, 16777199, 16777200, -16777199, 16777100, 8388607, 123456789 % 16777216};
  // A step of 7 shares no factor with 100, so these samples pass through every possible silver
  // remainder on both sides of zero.
  for (int c = -20000; c <= 20000; c += 7) samples.push_back(c);
  for (int c = 16777216 - 3000; c < 16777216; ++c) samples.push_back(c);
  for (int c : samples) {
    int floatGold = static_cast<int>(std::floor(static_cast<float>(c) / 100.0f));
    ASSERT_EQ(MainController::GetGoldCollected(c), floatGold) << c;
  }
  // Above 2^24 the float division could give a silver of -1; the integer one never does.
  for (int c = 16777216; c < 16777216 + 5000; ++c) {
    // For example, 16777299 becomes 16777300 as a float, which gives 167773 gold and a silver of
    // -1. The integer split gives 167772 and 99.
    int silver = MainController::GetSilverCollected(c);
    ASSERT_TRUE(silver >= 0 && silver <= 99) << c;
  }
}

TEST(PurseTest, GiveCoinsAddsAndSaturatesAtTheInt32Limits) {
  MainController c;
  const int kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  c.GiveCoins(250);
  // The purse may go below zero: 250 - 300 is kept as -50 and not stopped at 0.
  c.GiveCoins(-300);
  EXPECT_EQ(c.coinsCollected, -50);
  c.coinsCollected = kMax - 5;
  c.GiveCoins(10);
  EXPECT_EQ(c.coinsCollected, kMax);
  // The true sum is about twice the int32 maximum, so the addition has to be checked or widened
  // before it is stored.
  c.GiveCoins(kMax);
  EXPECT_EQ(c.coinsCollected, kMax);
  // Coins above the limit are lost, not remembered, so taking one away shows at once.
  c.GiveCoins(-1);
  EXPECT_EQ(c.coinsCollected, kMax - 1);
  c.coinsCollected = kMin + 5;
  c.GiveCoins(-10);
  EXPECT_EQ(c.coinsCollected, kMin);
  c.GiveCoins(kMin);
  EXPECT_EQ(c.coinsCollected, kMin);
}

// --- gold-rush days

class GoldRushTest : public ::testing::Test {
 protected:
  // The fixed clock is static state that outlives the fixture, so without this later tests would
  // still see the pinned day.
  void TearDown() override { WallClock::UseSystem(); }
  // Local noon of that day.
  static void At(int y, int m, int d) { WallClock::SetFixed(*DateTime::FromParts(y, m, d, 12, 0, 0, DateTimeKind::Local)); }
};

TEST_F(GoldRushTest, DayTable) {
  struct Case {
    int y, m, d;
    bool saturday, newYear, halloween, christmas, valentines;
  };
  // The 31 December rows cover both year lengths: it is day 366 in 2024 but day 365 in 2025. 30
  // December 2024 is day 365 as well and must not count, so a test on the day of the year alone
  // would fail.
  const Case cases[] = {
      {2024, 12, 31, false, true, false, false, false},   // leap year, Tuesday
      {2025, 12, 31, false, true, false, false, false},   // Wednesday
      {2023, 12, 31, false, true, false, false, false},   // Sunday
      {2025, 12, 30, false, false, false, false, false},  // Tuesday
      {2024, 12, 30, false, false, false, false, false},  // leap year, Monday
      {2026, 1, 1, false, true, false, false, false},     // Thursday
      {2026, 1, 2, false, false, false, false, false},
      {2025, 10, 31, false, false, true, false, false},
      {2025, 12, 25, false, false, false, true, false},
      {2025, 2, 14, false, false, false, false, true},    // Friday
      {2026, 2, 14, true, false, false, false, true},     // Saturday as well
      {2025, 3, 15, true, false, false, false, false},    // any Saturday
      {2025, 3, 14, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    At(c.y, c.m, c.d);
    std::string day = std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d);
    EXPECT_EQ(MainController::IsSaturday(), c.saturday) << day;
    EXPECT_EQ(MainController::IsNewYear(), c.newYear) << day;
    EXPECT_EQ(MainController::IsHalloween(), c.halloween) << day;
    EXPECT_EQ(MainController::IsChristmas(), c.christmas) << day;
    EXPECT_EQ(MainController::IsValentines(), c.valentines) << day;
    bool rush = c.saturday || c.newYear || c.halloween || c.christmas || c.valentines;
    EXPECT_EQ(MainController::IsGoldRush(), rush) << day;
    // Three coins become 6 on a plain day and 7.5 on a rush day, factors of 2 and 2.5. Two reasons
    // on one day do not add up: 14 February 2026 is also a Saturday and still gives 7.5. Both
    // results are exact as floats, so they can be compared directly.
    EXPECT_EQ(MainController::GetAdjustedCoins(3), rush ? 7.5f : 6.0f) << day;
  }
}

// Two moments are needed because the UTC date can differ in either direction. West of UTC the
// first one may already be 31 December in UTC; east of it the second may still be the 30th.
TEST_F(GoldRushTest, TheLocalDateDecidesNotTheUtcOne) {
  // A minute before local midnight on 30 December, then a minute after it.
  WallClock::SetFixed(*DateTime::FromParts(2025, 12, 30, 23, 59, 0, DateTimeKind::Local));
  EXPECT_FALSE(MainController::IsNewYear());
  WallClock::SetFixed(*DateTime::FromParts(2025, 12, 31, 0, 1, 0, DateTimeKind::Local));
  EXPECT_TRUE(MainController::IsNewYear());
}

}  // namespace
}  // namespace tf::shelltest
