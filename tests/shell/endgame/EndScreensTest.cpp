// The two end screens of the real scene: counting and the next-game suggestion, the held-back
// winning point, the buttons (replay through the outro, menu, back key, shop and back, next
// game), the level bonus and the gift.
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "shell/views/GoldCounterGUI.h"
#include "shell/views/LeaguesInfoGUI.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "tests/shell/endgame/EndGameTestSupport.h"

#include <cmath>

namespace tf::endgametest {
namespace {

// Both prefixes end in a slash, so a test appends just the button's name. Menu and Replay are
// tapped on a child called Button, Shop and Next on the object itself.
const std::string kTwo = "SharedGUI/TwoPlayerEndGame/EndGame/Panel/Middle/Buttons/";
const std::string kOne = "SharedGUI/OnePlayerEndGame/EndGame/Panel/Buttons/";

// The digit shown is found from how far the texture is shifted, in tenths: an offset of 0.8 gives
// 8. Rounding matters, because a float just under 0.8 would be cut to 7 by a plain cast.
int DigitOf(const Ref<Renderer>& r) { return static_cast<int>(std::lround(r->material()->mainTextureOffset().x * 10)); }

// What a digit board reads, hidden slots left out.
std::string Reads(const std::vector<Ref<Renderer>>& board) {
  // Slots are read in the order of the vector, so the board has to list them from left to right.
  // Active slots holding 1 and 2 give "12", and a board with no active slot gives an empty string.
  std::string s;
  for (const Ref<Renderer>& r : board)
    if (r->gameObject().activeSelf()) s += static_cast<char>('0' + DigitOf(r));
  return s;
}

// Two games stand in the scene: Goalbrawl is the one that ends, and Sumduel has not been played,
// which makes it the expected suggestion. Tests that want no suggestion shorten the two-player
// list instead of removing Sumduel.
class TwoPlayerEndTest : public MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    screen = gui->twoPlayerEndGame.Get();
    ASSERT_NE(screen, nullptr);
    game = PlaceGame(State::Goalbrawl, "Goalbrawl", "GB");
    sumduel = PlaceGame(State::Sumduel, "Sumduel", "SD");
    // Both fields are written directly, without going through a transition. The tests can then
    // take IsInTransition() as the effect of a tap or of the back key.
    controller->state = controller->nextState = State::Goalbrawl;
  }
  // A duel ends as the winner cups would end it, and shows its end screen.
  void EndDuel(int top, int bottom, bool topWon, bool bottomWon, std::optional<int> shop = std::nullopt) {
    // The state before EndGame matters. Here it is Winner, which makes this a fresh result that is
    // counted, while the shop test reaches EndGame from Shop and expects no second count. The
    // states must therefore be entered before Show().
    game->EnterState(GameState::InGame);
    game->EnterState(GameState::Winner);
    game->EnterState(GameState::EndGame);
    Show(top, bottom, topWon, bottomWon, shop);
  }
  void Show(int top, int bottom, bool topWon, bool bottomWon, std::optional<int> shop = std::nullopt) {
    // Mind the order of the arguments: this helper takes the top side first, but ShowView() wants
    // bottomWon before topWon, and then the scores with top first. The two flags are plain bools,
    // so swapping them would compile and hold the point back on the wrong side.
    screen->ShowView(*game, shop, nullptr, nullptr, bottomWon, topWon, Color(0.9f, 0.3f, 0.3f, 1),
                     Color(0.3f, 0.4f, 0.9f, 1), top, bottom, Color(1, 0.8f, 0.2f, 1), Color(0.1f, 0.1f, 0.1f, 1));
  }
  // The result is the number of frames waited. Callers require it to be 0 or more before they go
  // on, and the shop test also uses it as a measure of how quickly the buttons return.
  int WaitForButtons() { return FramesUntil([&] { return screen->AreButtonsLive(); }); }
  // A name without a record gives null, and the tests use the result unchecked, so pass only names
  // that the scene data holds.
  const GamesInformation::GameData* Record(const char* name) { return controller->gamesInformation.GetGameData(name); }

  // SetUp() fills these three pointers afresh for each test. The fixture does not delete what they
  // point to.
  TwoPlayerEndGameGUI* screen = nullptr;
  TestGameView* game = nullptr;
  TestGameView* sumduel = nullptr;
};

TEST_F(TwoPlayerEndTest, OpeningCountsTheGameOnceAndSuggestsAnotherGameOfThePageWithItsBadge) {
  // The count is set before the screen opens, and the number 12 is one that neither a default nor
  // a simple flag would produce by chance.
  sumduel->notifications = 12;
  EndDuel(4, 9, false, true);
  EXPECT_TRUE(screen->IsActive());
  EXPECT_EQ(Record("Goalbrawl")->timesPlayedThisSession, 1);
  EXPECT_EQ(Record("Goalbrawl")->timesPlayedAllTime, 1);
  // This has to be an ASSERT, since the next line reads through the suggestion and would crash if
  // there were none.
  ASSERT_TRUE(screen->nextGameInformation);
  EXPECT_EQ(screen->nextGameInformation->gameName, "Sumduel");  // the first never played one
  EXPECT_EQ(screen->nextGameNotificationCount, 12);
  EXPECT_TRUE(screen->nextGameNotificationRoot->activeSelf());
  EXPECT_EQ(screen->iconNextGame->material()->mainTexture(), Record("Sumduel")->nextGameTexture);
  EXPECT_FALSE(screen->shopRoot->activeSelf()) << "a game without a shop shows no shop button";
  // The fallback of -1 tells a purse that was never stored from one stored with 0 coins.
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsCollected", -1), controller->coinsCollected);
}

// The row shows its buttons centred whatever it holds: without a shop the three left keep the
// row's spacing around its middle; with a shop all four do; without a next game the rest close
// up the same way.
TEST_F(TwoPlayerEndTest, TheButtonRowCentresWhatItShows) {
  // The object is looked up again on each call, so the same lambda reads the new positions after
  // every showing. Local positions are used because the row's middle is then simply 0.
  auto x = [](const std::string& path) { return GameObject::Find(kTwo + path)->transform().localPosition().x; };
  EndDuel(4, 9, false, true);
  ASSERT_FALSE(screen->shopRoot->activeSelf());
  // The spacing is measured once, with three buttons, and then serves as the yardstick for four.
  // With a spacing of s, three buttons put Menu at 0 and Next at s, while four put Menu at -s/2
  // and Shop at s/2.
  const float spacing = x("Menu") - x("Replay");
  // Without this check a row with all its buttons piled up at 0 would pass every sum and
  // difference below.
  ASSERT_GT(spacing, 0);
  EXPECT_NEAR(x("Replay") + x("Next"), 0, 1e-4f) << "three buttons around the middle";
  EXPECT_NEAR(x("Menu"), 0, 1e-4f);
  EXPECT_NEAR(x("Next") - x("Menu"), spacing, 1e-4f);

  // Going back to Intro makes the next EndDuel() a new duel on the same screen, so the row has to
  // be laid out again from the positions left by the first showing.
  game->EnterStateWithoutCounter(GameState::Intro);
  EndDuel(4, 9, false, true, 3);
  ASSERT_TRUE(screen->shopRoot->activeSelf());
  EXPECT_NEAR(x("Replay") + x("Next"), 0, 1e-4f);
  EXPECT_NEAR(x("Menu") + x("Shop"), 0, 1e-4f);
  EXPECT_NEAR(x("Shop") - x("Menu"), spacing, 1e-4f);

  // Every other two-player game played already and Sumduel left out: no suggestion.
  controller->gamesInformation.twoPlayerGames = {"Goalbrawl"};
  game->EnterStateWithoutCounter(GameState::Intro);
  EndDuel(4, 9, false, true, 3);
  ASSERT_FALSE(screen->nextGameInformation);
  // Replay, Menu and Shop are left, so Menu takes the middle again, where it stood in the case
  // without a shop. In the row of four it was half a spacing to the left.
  EXPECT_NEAR(x("Replay") + x("Shop"), 0, 1e-4f);
  EXPECT_NEAR(x("Menu"), 0, 1e-4f);
}

TEST_F(TwoPlayerEndTest, TheWinningPointLandsAfterTheScreenSettles) {
  EndDuel(4, 9, false, true);
  ASSERT_GE(FramesUntil([&] { return EndStateName(screen->endGameAnimator.Get()) == "intro"; }), 0);
  Frames(1);  // the next update writes the digits (the panel is still closed in intro's first frame)
  // The winner's last point is held back, so 9 is shown as 9 - 1 = 8. The loser's 4 is shown in
  // full from the start.
  EXPECT_EQ(screen->ShownBottomScore(), 8);
  EXPECT_EQ(screen->ShownTopScore(), 4);
  EXPECT_EQ(Reads(screen->bottom.digits), "8");
  ASSERT_GE(WaitForButtons(), 0);
  EXPECT_EQ(screen->ShownBottomScore(), 8) << "still held back at the start of idle";
  // The point must land within 120 frames of the buttons becoming live. Together with the check
  // above, this places the change inside idle and not at its start.
  EXPECT_GE(FramesUntil([&] { return screen->ShownBottomScore() == 9; }, 120), 0);
  // normalizedTime is the share of the state's clip that has played, so the point may not land
  // before 17 percent of it has passed.
  EXPECT_GE(screen->endGameAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.17f);
  // The score value changes before the board does; one more update lets the digits catch up.
  Frames(1);
  EXPECT_EQ(Reads(screen->bottom.digits), "9");
  EXPECT_EQ(Reads(screen->top.digits), "4");
}

// Read frame by frame, the winning side's board goes from 8 to 9 once: the point does not
// show between the intro and idle (the graph's "IntroComplete") and drop back again.
TEST_F(TwoPlayerEndTest, TheWinningPointLandsOnceAndNeverDropsBack) {
  EndDuel(4, 9, false, true);
  ASSERT_GE(FramesUntil([&] { return EndStateName(screen->endGameAnimator.Get()) == "intro"; }), 0);
  std::vector<std::string> readings;
  // The 120 frames run from the start of the intro over its end and into idle, so the moment
  // between the two states is sampled as well.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const std::string shown = Reads(screen->bottom.digits);
    // Only changes are recorded: 8, 8, 9, 9 becomes {8, 9}, while a flicker 8, 9, 8, 9 would leave
    // four entries and fail. The test for empty comes first because back() must not be called on
    // an empty vector.
    if (readings.empty() || readings.back() != shown) readings.push_back(shown);
  }
  EXPECT_EQ(readings, (std::vector<std::string>{"8", "9"}));
}

TEST_F(TwoPlayerEndTest, AWinnerWithNoPointsShowsZeroAndTwoDigitScoresReadInOrder) {
  // Top wins with 0 points, so holding one back would give -1. The screen has to stay at 0
  // instead, both now and after the point would have landed. Bottom did not win, so its 12 is not
  // reduced.
  EndDuel(0, 12, true, false);
  Frames(1);
  EXPECT_EQ(screen->ShownTopScore(), 0);
  ASSERT_GE(WaitForButtons(), 0);
  // The wait leaves time for a held-back point to land, so that the boards are read in their final
  // state.
  Frames(60);
  EXPECT_EQ(Reads(screen->top.digits), "0");
  EXPECT_EQ(Reads(screen->bottom.digits), "12");
}

TEST_F(TwoPlayerEndTest, TapsDoNothingBeforeIdleButTheBackKeyLeavesForTheMenuAtOnce) {
  EndDuel(1, 9, false, true);
  Frames(2);
  ASSERT_FALSE(screen->AreButtonsLive());
  // The tap is aimed at a real button while the screen is still opening, so a missing transition
  // shows that the tap was refused and not that it missed.
  TapAt(kTwo + "Menu/Button");
  EXPECT_FALSE(controller->IsInTransition());
  // The back key is pressed at the same early moment in which the tap was refused, which shows
  // that it does not wait for AreButtonsLive().
  PressBack();
  EXPECT_TRUE(controller->IsInTransition());
  EXPECT_EQ(controller->nextState, State::MainMenu);
}

TEST_F(TwoPlayerEndTest, ReplayPlaysTheOutroThenTheGameEntersIntroWithoutTheCoinCounter) {
  EndDuel(1, 9, false, true);
  ASSERT_GE(WaitForButtons(), 0);
  // The value is kept from before the tap, since entering a state the usual way may tell the coin
  // counter. The replay must leave it as it was.
  const int shownCoins = gui->goldCounter->lastCoinCollected;
  TapAt(kTwo + "Replay/Button");
  EXPECT_EQ(game->GetState(), GameState::EndGame) << "the replay waits for the outro";
  ASSERT_GE(FramesUntil([&] { return game->GetState() == GameState::Intro; }, 120), 0);
  // The game has to go from EndGame to Intro in one step, and the count below makes sure that the
  // end of the outro does not enter Intro twice.
  EXPECT_EQ(game->GetPreviousState(), GameState::EndGame);
  EXPECT_EQ(game->CountEntered(GameState::Intro), 1);
  EXPECT_FALSE(screen->IsActive());
  EXPECT_EQ(gui->goldCounter->lastCoinCollected, shownCoins);
  EXPECT_FALSE(controller->IsInTransition());
}

TEST_F(TwoPlayerEndTest, TheMenuButtonStartsTheTransitionToTheMenu) {
  EndDuel(1, 9, false, true);
  ASSERT_GE(WaitForButtons(), 0);
  TapAt(kTwo + "Menu/Button");
  EXPECT_TRUE(controller->IsInTransition());
  EXPECT_EQ(controller->nextState, State::MainMenu);
  // The screen is checked only after the transition has ended, because the overlays are hidden
  // when a transition completes, not when the button is tapped.
  EXPECT_GE(FramesUntil([&] { return !controller->IsInTransition(); }), 0);
  EXPECT_FALSE(screen->IsActive());
}

TEST_F(TwoPlayerEndTest, TheShopAndBackCountNothingAgainAndKeepTheSuggestion) {
  EndDuel(2, 9, false, true, 3);
  EXPECT_TRUE(screen->shopRoot->activeSelf());
  EXPECT_TRUE(screen->shopItemsAvailable->activeSelf());
  ASSERT_GE(WaitForButtons(), 0);
  // The name is copied, as the second showing sets nextGameInformation again and the comparison
  // needs the value from before the shop.
  const std::string suggested = screen->nextGameInformation->gameName;
  const int coinsBefore = gui->goldCounter->lastCoinCollected;

  TapAt(kTwo + "Shop");
  EXPECT_EQ(game->GetState(), GameState::Shop);
  EXPECT_EQ(game->GetPreviousState(), GameState::EndGame);
  EXPECT_EQ(game->CountEntered(GameState::Shop), 1);
  EXPECT_EQ(gui->goldCounter->lastCoinCollected, coinsBefore) << "the coin counter is not told about the shop";
  EXPECT_TRUE(screen->IsActive()) << "the screen stays while the shop is open";

  // The game's shop closes back to EndGame and shows the screen again.
  sumduel->notifications = 0;
  // The game enters EndGame from Shop before the screen is shown. That previous state is what
  // separates a return from a new result: nothing is counted, the suggestion stays and the intro
  // is skipped.
  game->EnterState(GameState::EndGame);
  // This time the shop argument is 0 and not absent: the game still has a shop, but nothing in it
  // is available, so the marker for available items goes away.
  Show(2, 9, false, true, 0);
  EXPECT_TRUE(screen->IsComingBackFromShop());
  EXPECT_EQ(Record("Goalbrawl")->timesPlayedAllTime, 1);
  EXPECT_EQ(screen->nextGameInformation->gameName, suggested);
  EXPECT_FALSE(screen->shopItemsAvailable->activeSelf());
  EXPECT_LE(WaitForButtons(), 2) << "straight back to idle, no intro";
  Frames(1);
  EXPECT_EQ(Reads(screen->bottom.digits), "9") << "no held-back point on the way back";
}

TEST_F(TwoPlayerEndTest, TheNextGameButtonStartsTheSuggestedGame) {
  EndDuel(1, 9, false, true);
  ASSERT_GE(WaitForButtons(), 0);
  TapAt(kTwo + "Next");
  EXPECT_TRUE(controller->IsInTransition());
  // The target comes from the suggested record, not from the button: Sumduel was suggested, so its
  // state is the one the controller moves to.
  EXPECT_EQ(controller->nextState, State::Sumduel);
}

TEST_F(TwoPlayerEndTest, WithNoGameToSuggestTheNextButtonIsHiddenAndTakesNoTap) {
  // The game just played is never suggested, so a list holding only Goalbrawl leaves no candidate.
  // This has to be set before the screen opens and makes its choice.
  controller->gamesInformation.twoPlayerGames = {"Goalbrawl"};
  EndDuel(1, 9, false, true);
  EXPECT_FALSE(screen->nextGameInformation);
  EXPECT_FALSE(screen->nextGameButton->gameObject().activeSelf());
  EXPECT_FALSE(screen->iconNextGame->gameObject().activeSelf());
  EXPECT_FALSE(screen->nextGameNotificationRoot->activeSelf());
  ASSERT_GE(WaitForButtons(), 0);
  // The tap is sent once the other buttons are live; before that it would be refused anyway and
  // would prove nothing about the hidden button.
  TapAt(kTwo + "Next");
  EXPECT_FALSE(controller->IsInTransition());

  // The next showing with a suggestion brings the button back.
  controller->gamesInformation.twoPlayerGames = {"Goalbrawl", "Sumduel"};
  // A new round on the same screen object checks that hiding the button is not permanent.
  game->EnterState(GameState::Intro);
  EndDuel(1, 9, false, true);
  EXPECT_TRUE(screen->nextGameButton->gameObject().activeSelf());
}

TEST_F(TwoPlayerEndTest, LandscapeStretchesTheSidesAndKeepsTheirDigitsAndCups) {
  // The size is changed before the duel ends, so the screen opens in landscape.
  Screen::SetSize(960, 540);
  EndDuel(1, 9, false, true);
  Transform& bg = screen->bottom.background->gameObject().transform();
  // The side's background is stretched four times in width only. Its digits and cup are children
  // and inherit the stretch, so their own scale and position must make up for it.
  EXPECT_EQ(bg.localScale(), Vector3(4, 1, 1));
  Transform* digit = bg.Find("BottomDigit2");
  ASSERT_NE(digit, nullptr);
  EXPECT_NEAR(digit->localPosition().x, -0.4327467f, 1e-6f);
  EXPECT_NEAR(digit->localScale().x, 0.9182943f, 1e-6f);
  // The cup's local width of 0.25 times the parent's 4 gives 1, so it is not widened.
  EXPECT_NEAR(bg.Find("WhiteCupRed")->localScale().x, 0.25f, 1e-6f);
  // The digit's width on screen is the same as in portrait's layout (4 x 0.918 = 3.67).
  EXPECT_NEAR(digit->lossyScale().x / digit->lossyScale().y, 1.0f, 1e-4f);

  // The second showing uses the same background object, so this checks that portrait undoes the
  // stretch and moves the digits back, with nothing left over from landscape.
  Screen::SetSize(540, 960);
  game->EnterState(GameState::Intro);
  EndDuel(1, 9, false, true);
  EXPECT_EQ(bg.localScale(), Vector3(1, 1, 1));
  EXPECT_NEAR(screen->top.background->gameObject().transform().Find("TopDigit1")->localPosition().x, -0.5140429f,
              1e-6f);
}

// --- one-player screen

class OnePlayerEndTest : public MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    screen = gui->onePlayerEndGame.Get();
    ASSERT_NE(screen, nullptr);
    // The menu page decides which list the next game is taken from, so it must be the one-player
    // page here.
    controller->mainMenuView->isTwoPlayer = false;
    game = PlaceGame(State::Quicksum, "Quicksum", "QS");
  }
  // A run ends with `score` against a required 100, as a one-player game ends it.
  void EndRun(float score, std::optional<int> shop = std::nullopt) {
    // A one-player run goes from InGame straight to EndGame, with no Winner state between. The
    // game must be in EndGame before FinishLevel() is called, as the shop test depends on the
    // state it came from.
    game->EnterState(GameState::InGame);
    game->EnterState(GameState::EndGame);
    // FinishLevel() gives the level that was played and the level that comes next. The two are
    // equal when the level does not move.
    auto [before, after] = game->FinishLevel(score, true);
    Show(before, after, score, shop);
  }
  void Show(int before, int after, float score, std::optional<int> shop) {
    // Completion is measured against the level just played and capped at 1: a score of 150 against
    // 100 gives 1.0, and 99.9 gives 0.999. The bonus is looked up for that same level, not for the
    // next one.
    const float completion = std::min(1.0f, score / game->GetRequiredLevelScore(before));
    screen->ShowView(*game, shop, before, after, completion, GameBaseView::GetLevelBonusCoins(before), false, nullptr);
  }
  int WaitForButtons() { return FramesUntil([&] { return screen->AreButtonsLive(); }); }
  // The bar keeps the boards apart: "2|" is a 2 on the one-digit board with the other hidden, and
  // "|10" is the reverse. A digit left on the wrong board therefore fails the comparison.
  std::string Bonus() { return Reads(screen->coinBonusDigits9) + "|" + Reads(screen->coinBonusDigits99); }

  OnePlayerEndGameGUI* screen = nullptr;
  TestGameView* game = nullptr;
};

// The first leagues panel ever opens the reward popup by itself, but not over a level result
// the player has not had time to read: the popup waits until the result has stood a second.
TEST_F(OnePlayerEndTest, TheFirstRewardPopupWaitsUntilTheLevelResultHasStood) {
  // If the tutorial were already off, the popup would never be due and the waiting checks below
  // would pass for the wrong reason.
  ASSERT_TRUE(LeaguesView::IsInfoTutorialEnabled());
  LeaguesInfoGUI* popup = gui->leaguesInfo.Get();
  ASSERT_NE(popup, nullptr);
  // The result card grows as it opens, so its scale near 1 is taken as the moment when the player
  // can start to read.
  Transform* card = screen->endGame->transform().Find("Panel");
  ASSERT_NE(card, nullptr);
  for (float score : {50.0f, 100.0f}) {  // the failed and the completed road in
    SCOPED_TRACE(score);
    controller->leaguesView->showInfoTutorial = true;  // as on a first visit
    game->EnterState(GameState::InGame);
    game->EnterState(GameState::EndGame);
    auto [before, after] = game->FinishLevel(score, true);
    // ShowView() is called directly because EndRun() passes false for the second last argument,
    // and this test needs true there.
    screen->ShowView(*game, std::nullopt, before, after, score / 100.0f, 1, true, nullptr);
    const int shown = FramesUntil([&] { return card->localScale().x >= 0.99f; });
    ASSERT_GE(shown, 0) << "the result never opened";
    EXPECT_FALSE(popup->IsActive());
    // The wait starts when the card is fully open, not when the screen is shown, so a long opening
    // cannot use up the reading time.
    Frames(60);
    EXPECT_FALSE(popup->IsActive()) << "the popup covered the result within a second";
    EXPECT_GE(FramesUntil([&] { return popup->IsActive(); }, 120), 0) << "the popup never came";
    // Both views are closed so that the second score starts with no popup and no result on screen.
    popup->HideView();
    screen->HideView();
  }
}

// The amount paid is in coins, but the boards show whole hundreds: 1000 reads "10", and 250 reads
// "2" because the rest is dropped.
struct BonusCase {
  int level;
  bool goldRush;
  int paid;
  const char* shown;  // one-digit board | two-digit board
};

class LevelBonusTest : public OnePlayerEndTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(LevelBonusTest, ACompletedLevelPaysItsBonusTimesTheRewardFactorAndStoresThePurse) {
  const BonusCase& c = GetParam();
  // The clock is fixed, since the reward factor depends on the day; otherwise the expected sums
  // would change with the day on which the test runs.
  WallClock::SetFixed(c.goldRush ? GoldRushDay() : Weekday());
  ASSERT_EQ(MainController::IsGoldRush(), c.goldRush);
  game->SetLevel(c.level);
  // Starting from 1000 shows that the bonus is added to the purse and does not replace it.
  controller->coinsCollected = 1000;
  EndRun(150);
  EXPECT_TRUE(screen->IsLevelComplete());
  EXPECT_EQ(controller->coinsCollected, 1000 + c.paid);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsCollected", -1), 1000 + c.paid) << "the stored purse holds the bonus";
  EXPECT_EQ(Bonus(), c.shown);
  EXPECT_EQ(Reads(screen->percentDigits), "100");
  // The board has room for two digits, so level 100 is shown as 99. The number is that of the
  // level just played.
  EXPECT_EQ(Reads(screen->levelsDigits), std::to_string(std::min(99, c.level)));
}

// The levels sit on both sides of a step: 20 still pays 200 and 21 pays 400, while 100 pays 1000.
// On a gold rush day the same levels pay a quarter more, so 400 becomes 500 and 1000 becomes 1250.
INSTANTIATE_TEST_SUITE_P(Table, LevelBonusTest,
                         ::testing::Values(BonusCase{1, false, 200, "2|"}, BonusCase{20, false, 200, "2|"},
                                           BonusCase{21, false, 400, "4|"}, BonusCase{100, false, 1000, "|10"},
                                           BonusCase{1, true, 250, "2|"}, BonusCase{20, true, 250, "2|"},
                                           BonusCase{21, true, 500, "5|"}, BonusCase{100, true, 1250, "|12"}));

TEST_F(OnePlayerEndTest, JustShortOfTheTargetPaysNothingAndShowsNinetyNine) {
  controller->coinsCollected = 500;
  // 99.9 against 100 is 0.999. Rounding would show 100 percent for a failed level, so the shown
  // figure has to be cut down to 99.
  EndRun(99.9f);
  EXPECT_FALSE(screen->IsLevelComplete());
  EXPECT_EQ(controller->coinsCollected, 500);
  EXPECT_EQ(Reads(screen->percentDigits), "99");
  EXPECT_FALSE(screen->distanceRecord[0]->activeSelf());
  EXPECT_TRUE(screen->distanceNotRecord[0]->activeSelf());
  // IsWinner sends the animator to the gift, so it must be false here or a lost level would wait
  // for a gift tap.
  EXPECT_FALSE(screen->endGameAnimator->GetBool("IsWinner"));
}

TEST_F(OnePlayerEndTest, PercentShownIsTheFlooredCappedCompletion) {
  // As a float, 0.29 is stored slightly too low, and flooring its exact product with 100 would
  // give 28. The expected 29 guards against that loss.
  EXPECT_EQ(OnePlayerEndGameGUI::PercentShown(0.29f), 29);
  EXPECT_EQ(OnePlayerEndGameGUI::PercentShown(0.999f), 99);
  // Values outside 0 to 1 are brought back into range at both ends, so the board never has to show
  // a third digit other than for 100, nor a minus sign.
  EXPECT_EQ(OnePlayerEndGameGUI::PercentShown(1.7f), 100);
  EXPECT_EQ(OnePlayerEndGameGUI::PercentShown(-0.5f), 0);
}

TEST_F(OnePlayerEndTest, TheWinnerTapsTheGiftBeforeTheButtonsAreLive) {
  EndRun(120);
  ASSERT_GE(FramesUntil([&] { return EndStateName(screen->endGameAnimator.Get()) == "IdleGift"; }), 0);
  Frames(5);
  EXPECT_TRUE(screen->gift->activeSelf());
  EXPECT_FALSE(screen->AreButtonsLive());
  // With no input for 120 frames the state must not move on by itself, so the winner cannot miss
  // the gift.
  Frames(120);
  EXPECT_EQ(EndStateName(screen->endGameAnimator.Get()), "IdleGift") << "the gift waits for its tap";
  TapAt(kOne + "Replay/Button");  // any tap picks the gift up
  EXPECT_EQ(EndStateName(screen->endGameAnimator.Get()), "PickupGift");
  EXPECT_EQ(game->GetState(), GameState::EndGame) << "the tap was the gift's, not the replay's";
  ASSERT_GE(WaitForButtons(), 0);
  // The gift has to be gone by the time the buttons work, or it would still be on screen when a
  // tap means something else.
  EXPECT_FALSE(screen->gift->activeSelf());
}

TEST_F(OnePlayerEndTest, ALostLevelGoesStraightToTheButtonsAndReplayReturnsToIntro) {
  EndRun(10);
  bool giftSeen = false;
  ASSERT_GE(FramesUntil([&] {
              // The gift is looked at on each poll and the flag keeps any sighting. A single look
              // at the end would miss a gift that appeared briefly and went away.
              giftSeen |= screen->gift->activeSelf();
              return screen->AreButtonsLive();
            }),
            0);
  EXPECT_FALSE(giftSeen);
  TapAt(kOne + "Replay/Button");
  ASSERT_GE(FramesUntil([&] { return game->GetState() == GameState::Intro; }, 120), 0);
  EXPECT_FALSE(screen->IsActive());
}

TEST_F(OnePlayerEndTest, ComingBackFromTheShopPaysAndCountsNothingAgain) {
  controller->coinsCollected = 0;
  // A score equal to the target already completes the level, so 100 of 100 pays the bonus of 200.
  EndRun(100, 2);
  EXPECT_EQ(controller->coinsCollected, 200);
  ASSERT_GE(FramesUntil([&] { return EndStateName(screen->endGameAnimator.Get()) == "IdleGift"; }), 0);
  // The first tap goes to the gift, wherever it lands. The shop cannot be opened until that is
  // done and the buttons are live.
  TapAt(kOne + "Replay/Button");
  ASSERT_GE(WaitForButtons(), 0);
  TapAt(kOne + "Shop");
  ASSERT_EQ(game->GetState(), GameState::Shop);
  // The purse goes from 200 to 100. Paying again would make it 300 and going back to the older sum
  // would make it 200, so the 100 expected below rules out both.
  controller->GiveCoins(-100);  // bought something

  game->EnterState(GameState::EndGame);
  // The game calls FinishLevel() again on the way back from the shop, with the same winning score;
  // coming from Shop, it must report the level unchanged.
  auto [before, after] = game->FinishLevel(100, true);
  EXPECT_EQ(before, after) << "the level does not move again";
  Show(before, after, 100, 1);
  EXPECT_EQ(controller->coinsCollected, 100);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsCollected", -1), 100);
  EXPECT_EQ(controller->gamesInformation.GetGameData("Quicksum")->timesPlayedAllTime, 1);
  EXPECT_LE(WaitForButtons(), 2);
}

TEST_F(OnePlayerEndTest, TheNextGameComesFromTheOnePlayerListOfGamesThatArePlayable) {
  // Every other built game of the scene is taken out of play (as a failed launch) but Tilehop:
  // it is the one suggested, and the placeholders never are, so the next-game button does not
  // lead into a game that is not built.
  for (int i = 1; i < kTopLevelStateCount; ++i) {
    const auto s = static_cast<State>(i);
    if (s == State::Quicksum || s == State::Tilehop) continue;
    // Not every state has a view, so null is skipped. Marking a view as failed takes its game out
    // of the choice without touching the records or the list.
    if (GameBaseView* view = controller->GetGameView(s)) view->MarkFailed("left out of this test");
  }
  EndRun(10);
  ASSERT_TRUE(screen->nextGameInformation);
  EXPECT_EQ(screen->nextGameInformation->gameName, "Tilehop");

  // Henrun is added first, yet Tilehop must win: both have never been played, and the order of the
  // list decides, not the order in which the views were made.
  AddGame(State::Henrun, "Henrun", "HR");
  AddGame(State::Tilehop, "Tilehop", "TH");
  game->EnterState(GameState::Intro);
  EndRun(10);
  ASSERT_TRUE(screen->nextGameInformation);
  EXPECT_EQ(screen->nextGameInformation->gameName, "Tilehop") << "the earlier of the two in the list";
  EXPECT_EQ(screen->nextGameNotificationCount, 0);
}

TEST_F(OnePlayerEndTest, TheScreenIsScaledForPortraitAndForLandscape) {
  EndRun(10);
  Transform& root = screen->endGame->transform();
  EXPECT_NEAR(root.localScale().x, 0.025f, 1e-7f);
  EXPECT_EQ(root.localPosition(), Vector3(0, 0, 0));
  Screen::SetSize(960, 540);
  // The screen is opened a second time after the size change, so the larger scale and the shift in
  // depth are checked as the layout of a new showing.
  game->EnterState(GameState::Intro);
  EndRun(10);
  EXPECT_NEAR(root.localScale().y, 0.035f, 1e-7f);
  EXPECT_NEAR(root.localPosition().z, -0.28f, 1e-7f);
}

}  // namespace
}  // namespace tf::endgametest
