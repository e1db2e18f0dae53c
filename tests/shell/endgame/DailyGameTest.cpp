// The daily-game tiles: opening and closing with the 12-hour window, the countdown boards, the
// reveal on a tap with its wrap at the end of the list, and bad stored values.
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "shell/menu/MainMenuDailyGame.h"
#include "tests/shell/endgame/EndGameTestSupport.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace tf::endgametest {
namespace {

// Checks the daily-game tile against a fixed clock and cleared preferences. A reveal stores the
// next list index and the current time; the tests then read the elapsed seconds back through
// MainController and hand them to OnShowView or OnUpdate, which decide whether the tile is open
// and what the countdown boards show. The clock moves only when a test advances it, so elapsed
// times are exact. The constant is the open window in seconds, 12 * 3600.
constexpr float kWindow = 43200.0f;

// Builds a tile by hand from plain objects, without loading the real scene. The preferences, clock
// and log setting are shared by the whole process, so SetUp puts them in a known state before the
// tile is made.
class DailyGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    PlayerPrefs::DeleteAll();
    WallClock::SetFixed(Weekday());
    GameObject* o = world.CreateObject("DailyGame");
    tile = o->AddComponent<MainMenuDailyGame>();
    tile->dailyGameActiveRoot = world.CreateObject("ActiveRoot", &o->transform());
    tile->dailyGameHiddenRoot = world.CreateObject("HiddenRoot", &o->transform());
    tile->dailyGameColor = Quad("Card");
    tile->dailyGameIcon = Quad("Icon");
    // Games, colours and icons are parallel lists: one stored index picks from all three, so they
    // need the same length and order.
    tile->dailyGames = {State::Goalbrawl, State::Sumduel, State::Spearkeep};
    tile->dailyGameColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    // Separate textures, so that comparing pointers tells which icon is shown.
    for (int i = 0; i < 3; ++i) tile->dailyGameIcons.push_back(std::make_shared<Texture>(2, 2));
    // Two digits per board, tens first, the order in which Board reads them.
    for (int i = 0; i < 2; ++i) {
      tile->dailyGameTimeDigitsHours.push_back(Quad("H"));
      tile->dailyGameTimeDigitsMinutes.push_back(Quad("M"));
      tile->dailyGameTimeDigitsSeconds.push_back(Quad("S"));
    }
    fx = world.CreateObject("RevealFX")->AddComponent<ParticleSystem>();
    // Stopped and cleared here, so that a playing effect later can be put down to a reveal.
    fx->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    tile->dailyGameRevealFX = fx;
  }
  void TearDown() override {
    // Gives the real clock back, or later tests in the same process would run on the fixed time.
    WallClock::UseSystem();
    Log::SetEchoToStderr(true);
  }

  // A renderer with a material of its own, so that a tint or texture offset set on one quad does
  // not show on another.
  MeshRenderer* Quad(const std::string& name) {
    GameObject* q = world.CreateObject(name);
    auto* r = q->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>("Transparent/Unlit"));
    return r;
  }
  // The digits a board shows, most significant first.
  static std::string Board(const std::vector<Ref<Renderer>>& board) {
    // A digit is stored as a horizontal texture offset in tenths, so 0.3 reads as '3'. Rounding
    // keeps a float just under a whole number from reading one too low.
    std::string s;
    for (const Ref<Renderer>& r : board)
      s += static_cast<char>('0' + static_cast<int>(std::lround(r->material()->mainTextureOffset().x * 10)));
    return s;
  }
  float Since(bool twoPlayer = true) { return MainController::GetTimeSinceDailyGameSelection(twoPlayer); }
  void Show(bool twoPlayer = true) {
    // Passes the stored index on unreduced, so the tile itself has to cope with one outside its
    // list.
    tile->OnShowView(MainController::GetDailyGame(twoPlayer), Since(twoPlayer), kWindow);
  }
  Color Tint() { return tile->dailyGameColor->material()->color(); }

  World world;
  MainMenuDailyGame* tile = nullptr;
  ParticleSystem* fx = nullptr;
};

TEST_F(DailyGameTest, ANewTileIsClosedAndEachRevealOpensTheNextEntryWrappingAtTheEnd) {
  // With no stored reveal time the elapsed time reads as huge, far past the window, which is what
  // keeps a new tile closed.
  EXPECT_GT(Since(), 1e9f);  // never revealed
  Show();
  EXPECT_FALSE(tile->IsOpen());
  EXPECT_TRUE(tile->dailyGameHiddenRoot->activeSelf());

  std::vector<int> shown;
  // Four reveals on three entries, to go once past the end of the list.
  for (int i = 0; i < 4; ++i) {
    tile->OnRevealDailyGame(true);
    EXPECT_TRUE(fx->isPlaying());
    tile->OnUpdate(Since(), kWindow);  // the menu's next frame sees the fresh time
    EXPECT_TRUE(tile->IsOpen());
    EXPECT_FALSE(tile->dailyGameHiddenRoot->activeSelf());
    shown.push_back(MainController::GetDailyGame(true));
    EXPECT_EQ(Tint(), tile->dailyGameColors[static_cast<size_t>(shown.back())]);
    EXPECT_EQ(tile->dailyGameIcon->material()->mainTexture(), tile->dailyGameIcons[static_cast<size_t>(shown.back())]);
    EXPECT_EQ(tile->GetCurrentGame(true), tile->dailyGames[static_cast<size_t>(shown.back())]);
    // Stopped again, so that the next pass proves its own reveal started the effect.
    fx->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  }
  // The index starts at 0 and moves on before it is shown, so the first reveal gives entry 1 and
  // the third wraps to 0.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
  // The one-player tile keeps its own slot.
  EXPECT_EQ(MainController::GetDailyGame(false), 0);
  EXPECT_GT(Since(false), 1e9f);
}

TEST_F(DailyGameTest, TheCountdownShowsHoursMinutesAndSecondsLeftWithZeros) {
  tile->OnRevealDailyGame(true);
  // Leaves 3 * 3600 + 5 * 60 + 9 = 11109 seconds of the window, which the boards show as 03, 05
  // and 09.
  WallClock::Advance(kWindow - (3 * 3600 + 5 * 60 + 9));
  Show();
  EXPECT_TRUE(tile->IsOpen());
  EXPECT_EQ(Board(tile->dailyGameTimeDigitsHours), "03");
  EXPECT_EQ(Board(tile->dailyGameTimeDigitsMinutes), "05");
  EXPECT_EQ(Board(tile->dailyGameTimeDigitsSeconds), "09");

  WallClock::Advance(9);
  tile->OnUpdate(Since(), kWindow);
  EXPECT_EQ(Board(tile->dailyGameTimeDigitsHours), "03");
  EXPECT_EQ(Board(tile->dailyGameTimeDigitsMinutes), "05");
  EXPECT_EQ(Board(tile->dailyGameTimeDigitsSeconds), "00");
}

TEST_F(DailyGameTest, TheTileClosesExactlyTwelveHoursAfterTheRevealAndTheStoredTimeIsUtc) {
  tile->OnRevealDailyGame(true);
  WallClock::Advance(kWindow - 1);
  tile->OnUpdate(Since(), kWindow);
  EXPECT_TRUE(tile->IsOpen());
  EXPECT_EQ(Board(tile->dailyGameTimeDigitsSeconds), "01");

  // Another time zone changes nothing: the reveal is kept in UTC.
  const char* oldTz = std::getenv("TZ");
  // Copied, because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  std::string saved = oldTz ? oldTz : "";
  // This zone is 14 hours ahead of UTC, so local time falls on another date and a reveal stored or
  // read as local time would shift the result.
  setenv("TZ", "Pacific/Kiritimati", 1);
  tzset();
  EXPECT_FLOAT_EQ(Since(), kWindow - 1);
  // Puts the variable back as it was, unset included, since the time zone holds for the whole
  // process.
  if (oldTz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(PlayerPrefs::GetString("MainMenu_LastDailyGameTime"), FormatCulture(Weekday()));

  // Elapsed time now equals the window exactly, and the tile must already be closed.
  WallClock::Advance(1);
  tile->OnUpdate(Since(), kWindow);
  EXPECT_FALSE(tile->IsOpen());
  EXPECT_TRUE(tile->dailyGameHiddenRoot->activeSelf());
}

// A stored index outside the list, with the entries expected before and after one reveal.
struct BadIndexCase {
  int stored;
  int expected;  // the entry the tile holds
  int afterReveal;
};

class DailyGameBadIndexTest : public DailyGameTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(DailyGameBadIndexTest, AStoredIndexIsReducedIntoTheList) {
  const BadIndexCase& c = GetParam();
  PlayerPrefs::SetInt("MainMenu_DailyGame", c.stored);
  // A reveal time of now makes the tile open, so only the index is out of order.
  PlayerPrefs::SetString("MainMenu_LastDailyGameTime", FormatCulture(Weekday()));
  EXPECT_EQ(tile->ReadIndex(true), c.expected);
  EXPECT_EQ(tile->GetCurrentGame(true), tile->dailyGames[static_cast<size_t>(c.expected)]);
  Show();  // the menu hands the raw stored index over
  EXPECT_EQ(Tint(), tile->dailyGameColors[static_cast<size_t>(c.expected)]);
  tile->OnRevealDailyGame(true);
  EXPECT_EQ(MainController::GetDailyGame(true), c.afterReveal);
}

// The index wraps as a non-negative remainder of 3: -1 gives 2, 7 gives 1 and -4 gives 2. C++'s
// own % would leave -1 negative. The two int limits both give 1, and INT_MIN has no positive
// counterpart in an int.
INSTANTIATE_TEST_SUITE_P(Table, DailyGameBadIndexTest,
                         ::testing::Values(BadIndexCase{-1, 2, 0}, BadIndexCase{3, 0, 1}, BadIndexCase{7, 1, 2},
                                           BadIndexCase{-4, 2, 0}, BadIndexCase{INT_MAX, 1, 2},
                                           BadIndexCase{INT_MIN, 1, 2}));

TEST_F(DailyGameTest, AnEmptyListHoldsNoGameAndRevealsNothingBadly) {
  tile->dailyGames.clear();
  tile->dailyGameColors.clear();
  tile->dailyGameIcons.clear();
  // An index left over from a longer list; the reveal below must reset it to 0 without dividing by
  // the empty list's size.
  PlayerPrefs::SetInt("MainMenu_DailyGame", 5);
  EXPECT_EQ(tile->GetCurrentGame(true), std::nullopt);
  tile->OnRevealDailyGame(true);
  EXPECT_EQ(MainController::GetDailyGame(true), 0);
  tile->OnUpdate(Since(), kWindow);
  // The reveal time is stored even with no game to show, so the tile still opens.
  EXPECT_TRUE(tile->IsOpen());
}

struct BadTimeCase {
  const char* what;
  std::string stored;
  // True for times in the future, which count as revealed just now; text that cannot be read
  // counts as never revealed.
  bool open;  // before any tap
};

class DailyGameBadTimeTest : public DailyGameTest, public ::testing::WithParamInterface<BadTimeCase> {};

TEST_P(DailyGameBadTimeTest, AnUnreadableTimeIsNeverRevealedAndAFutureOneIsNow) {
  const BadTimeCase& c = GetParam();
  PlayerPrefs::SetString("MainMenu_LastDailyGameTime", c.stored);
  Show();
  EXPECT_EQ(tile->IsOpen(), c.open) << c.what;
  if (c.open) {
    // Read as just revealed: a full window left.
    EXPECT_EQ(Since(), 0.0f) << c.what;
    EXPECT_EQ(Board(tile->dailyGameTimeDigitsHours), "12") << c.what;
    EXPECT_EQ(Board(tile->dailyGameTimeDigitsMinutes), "00") << c.what;
  } else {
    // More than a full window has to read as elapsed, or the tile would not be closed and waiting
    // for a tap.
    EXPECT_GT(Since(), kWindow) << c.what;
    // One tap reveals a game and opens the tile for a full window.
    tile->OnRevealDailyGame(true);
    tile->OnUpdate(Since(), kWindow);
    EXPECT_TRUE(tile->IsOpen()) << c.what;
    // SetUp cleared the stored index, so the first reveal moves from 0 to 1.
    EXPECT_EQ(MainController::GetDailyGame(true), 1) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DailyGameBadTimeTest,
    ::testing::Values(BadTimeCase{"garbage", "not a date", false}, BadTimeCase{"empty", "", false},
                      BadTimeCase{"impossible date", "13/45/2026 1:00:00 PM", false},
                      BadTimeCase{"another culture's text", "16.12.2026 12:00:00", false},
                      BadTimeCase{"ISO text", "2026-12-16T12:00:00Z", false},
                      BadTimeCase{"an hour in the future", FormatCulture(Weekday().AddHours(1)), true},
                      BadTimeCase{"far in the future", FormatCulture(*DateTime::FromParts(9000, 1, 1)), true}));

TEST(DailyGameCountdownTest, SplitsTheRemainingTime) {
  // 11109 seconds are left: 3 hours take 10800, 5 minutes take 300, and 9 remain.
  auto c = MainMenuDailyGame::ComputeCountdown(kWindow - 11109.0f, kWindow);
  EXPECT_EQ(c.hours, 3);
  EXPECT_EQ(c.minutes, 5);
  EXPECT_EQ(c.seconds, 9);
  c = MainMenuDailyGame::ComputeCountdown(kWindow, kWindow);
  EXPECT_EQ(c.hours + c.minutes + c.seconds, 0);
  // 43199.5 seconds are left and the fraction is dropped, so the display reads 11:59:59, not
  // 12:00:00.
  c = MainMenuDailyGame::ComputeCountdown(0.5f, kWindow);
  EXPECT_EQ(c.hours, 11);
  EXPECT_EQ(c.minutes, 59);
  EXPECT_EQ(c.seconds, 59);
}

}  // namespace
}  // namespace tf::endgametest
