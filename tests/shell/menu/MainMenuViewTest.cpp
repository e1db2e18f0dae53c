// The main menu in the real "Main" scene: its page clips and their chaining, the page switch
// and its reveal, tile taps and when they count, the sound switch and the gold-rush popups,
// badges, the purse display and the back key.
#include "engine/anim/Animation.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "shell/controller/PendingGameView.h"
#include "shell/menu/MainMenuDailyGame.h"
#include "shell/menu/MainMenuView.h"
#include "shell/menu/MenuReads.h"
#include "shell/views/LeaguesView.h"
#include "tests/shell/controller/ShellTestSupport.h"
#include "toolkit/ApplicationSettings.h"

#include <cstdlib>
#include <filesystem>
#include <ctime>

namespace tf::shelltest {
namespace {

// A built game whose shop badge count the test sets.
class BadgeView : public RecordingView {
  TF_COMPONENT(BadgeView)

 public:
  int notifications = 0;
  // The count is read when the menu is shown, so a test that changes `notifications` calls Reshow
  // before it checks the badge.
  int GetNumberOfNotifications() override { return notifications; }
};

// A built colony that shows its coins and energy on the menu through its own view.
class ColonyReadsView : public BadgeView, public ColonyMenuReads {
  // Kept apart from BadgeView so that a test can put a view without ColonyMenuReads in the
  // colony's slot first, then one with it, and compare what the menu shows.
  TF_COMPONENT(ColonyReadsView)

 public:
  int coins = 0;
  float energy = 0;
  int GetCollectibleCoins() override { return coins; }
  float GetAvailableEnergy() override { return energy; }
};

// Fixture for tests that drive the menu with scripted taps. Every test starts with the menu
// already open and its roll-in playing, so anything that needs a resting clip has to wait for it
// with WaitFor first.
class MainMenuTest : public MainSceneTest {
 protected:
  void SetUp() override {
    // Fixes the time zone before the scene loads, so a calendar date in a test means the same day
    // on every machine; tzset makes the C library read TZ again.
    setenv("TZ", "UTC", 1);
    tzset();
    // The settings are static and the sound test changes them, so they are unloaded before the
    // scene comes up and once more in TearDown.
    ApplicationSettings::Unload();
    MainSceneTest::SetUp();
    // A plain Tuesday unless a test says otherwise (the menu opened on the real date).
    WallClock::SetFixed(*DateTime::FromParts(2027, 3, 2, 12, 0, 0));
    // A fatal failure in SetUp keeps the test body from running, so the tests use `menu` and
    // `anim` without checking them again.
    menu = controller->mainMenuView.Get();
    ASSERT_NE(menu, nullptr);
    anim = menu->mainMenu->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
  }
  void TearDown() override {
    ApplicationSettings::Unload();
    MainSceneTest::TearDown();
  }

  bool Playing(const char* clip) const { return anim->IsPlaying(clip); }
  // FramesUntil gives a negative number when the clip did not start. The fatal assertion leaves
  // only this helper, not the test that called it, so the test's later checks still run after a
  // timeout.
  void WaitFor(const char* clip) { ASSERT_GE(FramesUntil([&] { return Playing(clip); }), 0) << clip; }

  // A tap (primary button down, up a frame later) on a world point seen by the menu camera;
  // steps the frame the button goes down.
  void TapAt(const Vector3& worldPoint) {
    // Input takes screen points, so the world point goes through the menu camera and its depth is
    // dropped. The click is queued for the next frame, which the single step then plays: whatever
    // the press sets off can be checked as soon as this returns.
    Vector3 s = menu->mainCamera->WorldToScreenPoint(worldPoint);
    InputScript script(world);
    script.Click(script.NextFrame(), 0, Vector2(s.x, s.y));
    Frames(1);
  }
  void Tap(const Collider* c) { TapAt(c->bounds().center); }
  void Tap(const Renderer* r) { TapAt(r->bounds().center); }
  // The switch's collider field holds a GameObject, which has no bounds of its own, so the tap
  // aims at its position rather than at a bounds centre.
  void TapSwitch() { TapAt(menu->gameModeCollider->transform().position()); }

  // Puts a built game in the controller's slot for `s`.
  BadgeView* Build(State s) {
    // The names are filled in before the view goes into the slot. A second call for the same state
    // puts a new view there, as the league test does. For a saved level, write the preference
    // first and then call LoadData on the returned view.
    GameObject* o = world.CreateObject(std::string("Built") + MainController::StateName(s));
    auto* view = o->AddComponent<BadgeView>();
    view->GameName = NamesOf(s).gameName;
    view->ShortGameName = NamesOf(s).shortGameName;
    GameViewField(*controller, s) = view;
    return view;
  }
  // The menu picks up badges, levels, purse and date when it is shown, so tests change those and
  // then call this. No frame is stepped, and the roll-in starts over: wait for a resting clip
  // again before tapping tiles.
  void Reshow() {
    menu->HideView();
    menu->ShowView();
  }
  // One finished two-player tutorial is enough to earn the switch, but it appears only while the
  // idle clip plays; the extra frame gives the menu the update in which it reveals it.
  void RevealSwitch() {
    GameBaseView::DisableTutorial("Goalbrawl");
    WaitFor(MainMenuView::kIdle);
    Frames(1);
    ASSERT_TRUE(menu->isGameModeSwitchEnabled);
  }
  // Checks the target as well as the transition, so a tap that landed on a neighbouring tile does
  // not pass.
  bool TransitionTo(State s) const { return controller->IsInTransition() && controller->nextState == s; }
  // Digits are drawn by sliding a strip texture by a tenth of its width per digit, so 7 sits at
  // 0.7. Progress bars are read through the same offset.
  static float OffsetX(Renderer* r) { return r->material()->mainTextureOffset().x; }
  static std::shared_ptr<Texture> MainTexture(Renderer* r) { return r->material()->mainTexture(); }

  MainMenuView* menu = nullptr;
  Animation* anim = nullptr;
};

TEST_F(MainMenuTest, FirstLaunchRollsInTheTwoPlayerPageWithoutTheSwitchAndRestsInIdle) {
  EXPECT_TRUE(menu->mainMenu->activeInHierarchy());
  EXPECT_TRUE(menu->directionalLight->activeSelf());
  EXPECT_TRUE(Playing(MainMenuView::kRollIn));
  EXPECT_TRUE(menu->IsTwoPlayerSection());
  EXPECT_FALSE(menu->isGameModeSwitchEnabled);
  EXPECT_FALSE(menu->gameModeCollider->activeSelf());
  for (auto& o : menu->gameModeSwitch) EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(world.ActiveScene().settings.ambientColor, Color(0.2f, 0.2f, 0.2f, 1));
  EXPECT_FALSE(world.ActiveScene().settings.fogEnabled);

  WaitFor(MainMenuView::kIdle);
  EXPECT_FALSE(Playing(MainMenuView::kRollIn));
  // The resting two-player page is in place, the one-player page off to the side.
  Transform* two = menu->mainMenu->transform().Find("TwoPlayerPage");
  Transform* one = menu->mainMenu->transform().Find("OnePlayerPage");
  ASSERT_TRUE(two && one);
  EXPECT_FLOAT_EQ(two->localPosition().x, 0);
  // A loose bound here; the slide test below pins the parked position at exactly 12.
  EXPECT_GT(one->localPosition().x, 10);
  EXPECT_GT(menu->hopchordsCollider->transform().localScale().x, 0.99f);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "Animation"));
}

TEST_F(MainMenuTest, TheSwitchRevealsInTheFirstIdleFrameAfterATwoPlayerTutorialIsDone) {
  // Completing a one-player tutorial reveals nothing.
  GameBaseView::DisableTutorial("Tilehop");
  WaitFor(MainMenuView::kIdle);
  // Two more frames at rest give a wrong reveal the chance to happen before it is ruled out.
  Frames(2);
  EXPECT_FALSE(menu->isGameModeSwitchEnabled);

  // Finished while the menu is already idle: the reveal comes in the next frame, without hiding
  // and showing the menu.
  GameBaseView::DisableTutorial("Webcrawl");
  Frames(1);
  EXPECT_TRUE(menu->isGameModeSwitchEnabled);
  EXPECT_TRUE(menu->gameModeCollider->activeSelf());
  for (auto& o : menu->gameModeSwitch) EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(menu->onePlayerGamesRevealFX->isPlaying());
}

TEST_F(MainMenuTest, EachTwoPlayerOrTwoFingerTutorialEnablesTheSwitch) {
  for (const char* name : {"Goalbrawl", "Potiondrag", "Balloonsiege", "Webcrawl", "Carpetkart", "Duoblaster",
                           "Gemfall", "Hopchords", "Spearkeep"}) {
    // Each name has to enable the switch by itself. Without the wipe the first one would keep it
    // enabled and hide a name that does nothing.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(MainMenuView::IsGameModeSwitchEnabled());
    GameBaseView::DisableTutorial(name);
    EXPECT_TRUE(MainMenuView::IsGameModeSwitchEnabled()) << name;
  }
  PlayerPrefs::DeleteAll();
  // These are finished together without a wipe between them, so one check at the end covers all
  // five: if a single one enabled the switch, it would fail.
  for (const char* name : {"Tilehop", "Quicksum", "Sumduel", "Cauldronpair", "Henrun"}) GameBaseView::DisableTutorial(name);
  EXPECT_FALSE(MainMenuView::IsGameModeSwitchEnabled());
}

TEST_F(MainMenuTest, SwitchSlidesBetweenThePagesAndEachSwitchChainsToItsRestingClip) {
  RevealSwitch();
  TapSwitch();
  EXPECT_TRUE(Playing(MainMenuView::kSwitchToOnePlayer));
  // The section changes with the tap, not when the slide ends, so code that asks for the page
  // during a slide already gets the new one.
  EXPECT_FALSE(menu->IsTwoPlayerSection());
  Frames(3);
  TapSwitch();  // mid-slide: ignored
  EXPECT_TRUE(Playing(MainMenuView::kSwitchToOnePlayer));
  EXPECT_FALSE(menu->IsTwoPlayerSection());
  WaitFor(MainMenuView::kOnePlayerIdle);
  Transform* one = menu->mainMenu->transform().Find("OnePlayerPage");
  ASSERT_NE(one, nullptr);
  EXPECT_FLOAT_EQ(one->localPosition().x, 0);

  TapSwitch();
  EXPECT_TRUE(Playing(MainMenuView::kSwitchToTwoPlayer));
  EXPECT_TRUE(menu->IsTwoPlayerSection());
  WaitFor(MainMenuView::kIdle);
  // The one-player page travels between 0 when shown and 12 when parked.
  EXPECT_FLOAT_EQ(one->localPosition().x, 12);
}

TEST_F(MainMenuTest, TheMenuReopensOnThePageLastShown) {
  RevealSwitch();
  TapSwitch();
  WaitFor(MainMenuView::kOnePlayerIdle);
  Reshow();
  // The page survives hiding the menu, and each page has its own roll-in clip, which leads to that
  // page's resting clip.
  EXPECT_TRUE(Playing(MainMenuView::kRollInOnePlayer));
  EXPECT_FALSE(menu->IsTwoPlayerSection());
  WaitFor(MainMenuView::kOnePlayerIdle);
}

TEST_F(MainMenuTest, TileTapsStartTheirGameOnlyInTheRestingClips) {
  // Both games must be built, since a tile without a built game ignores taps and the check during
  // roll-in would then pass for the wrong reason.
  Build(State::Hopchords);
  Build(State::Webcrawl);
  // Late in "rollin" the tile stands in place, but the tap does not count yet.
  AnimationState* rollin = anim->GetState(MainMenuView::kRollIn);
  ASSERT_GE(FramesUntil([&] { return rollin->time >= 0.7f; }), 0);
  ASSERT_TRUE(Playing(MainMenuView::kRollIn));
  // Full scale shows the tap does hit the tile, so it is the playing clip that makes it not count.
  EXPECT_NEAR(menu->hopchordsCollider->transform().localScale().x, 1, 1e-3f);
  Tap(menu->hopchordsCollider.Get());
  EXPECT_FALSE(controller->IsInTransition());

  WaitFor(MainMenuView::kIdle);
  Tap(menu->webcrawlCollider.Get());
  EXPECT_TRUE(TransitionTo(State::Webcrawl));
}

TEST_F(MainMenuTest, OnePlayerTilesCountOnlyInOnePlayerIdle) {
  Build(State::Tilehop);
  RevealSwitch();
  TapSwitch();
  // TapSwitch has already stepped one frame; two more put the tap well inside the slide.
  Frames(2);
  Tap(menu->tilehopCollider.Get());  // during the slide
  EXPECT_FALSE(controller->IsInTransition());
  WaitFor(MainMenuView::kOnePlayerIdle);
  Tap(menu->tilehopCollider.Get());
  EXPECT_TRUE(TransitionTo(State::Tilehop));
}

TEST_F(MainMenuTest, TilesOfGamesNotBuiltDoNothing) {
  // A game not built yet holds its place with the stand-in view.
  for (State s : {State::Goalbrawl, State::Spearkeep, State::Duoblaster}) {
    GameObject* o = world.CreateObject(std::string("Pending") + MainController::StateName(s));
    auto* pending = o->AddComponent<PendingGameView>();
    pending->GameName = NamesOf(s).gameName;
    GameViewField(*controller, s) = pending;
  }
  WaitFor(MainMenuView::kIdle);
  // One wait serves all the taps: a tap that does nothing leaves the menu at rest, ready for the
  // next tile.
  for (Collider* c : {menu->goalbrawlCollider.Get(), menu->spearkeepCollider.Get(), menu->duoblasterCollider.Get()}) {
    Tap(c);
    EXPECT_FALSE(controller->IsInTransition()) << c->gameObject().name();
  }
  // The robot duel counts as built once its own scene exists.
  if (!std::filesystem::exists(SceneLoader::DefaultScenesRoot() + "/Gearduel.json")) {
    Tap(menu->gearduelCollider.Get());
    EXPECT_FALSE(controller->IsInTransition());
  }
  // The taps must also be quiet: no warning about a refused transition may reach the log.
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "refused"));
}

TEST_F(MainMenuTest, ATapOnAClosedDailyTileOnlyRevealsItsNextGameAndASecondTapOpensIt) {
  MainMenuDailyGame* tile = menu->multiDailyGame.Get();
  ASSERT_NE(tile, nullptr);
  ASSERT_GE(tile->dailyGames.size(), 2u);
  const State revealed = tile->dailyGames[1];  // a fresh tile's first reveal opens the second entry
  Build(revealed);
  WaitFor(MainMenuView::kIdle);
  EXPECT_FALSE(tile->IsOpen());

  Tap(menu->dailyGameCollider.Get());
  EXPECT_EQ(MainController::GetDailyGame(true), 1);
  EXPECT_FALSE(controller->IsInTransition());
  // The tap stores the new index at once, but the tile opens a frame later.
  Frames(1);
  EXPECT_TRUE(tile->IsOpen());
  EXPECT_EQ(tile->GetCurrentGame(true), revealed);

  Tap(menu->dailyGameCollider.Get());
  EXPECT_TRUE(TransitionTo(revealed));
  // Opening the game leaves the index alone: only a tap on a closed tile moves it on, here from 0
  // to 1.
  EXPECT_EQ(MainController::GetDailyGame(true), 1);
}

TEST_F(MainMenuTest, TheOnePlayerDailyTileRevealsOnItsPageAndTintsItsIcon) {
  MainMenuDailyGame* tile = menu->singleDailyGame.Get();
  ASSERT_NE(tile, nullptr);
  ASSERT_GE(menu->singleDailyGameIconColors.size(), 2u);
  RevealSwitch();
  TapSwitch();
  WaitFor(MainMenuView::kOnePlayerIdle);
  // Both pages share this collider; the section shown decides which daily tile the tap goes to.
  Tap(menu->dailyGameCollider.Get());
  EXPECT_EQ(MainController::GetDailyGame(false), 1);
  EXPECT_EQ(MainController::GetDailyGame(true), 0);  // the other page's tile is untouched
  // The tint follows the new index in the frame of the tap, before the tile counts as open.
  EXPECT_EQ(tile->dailyGameIcon->material()->color(), menu->singleDailyGameIconColors[1]);
  Frames(1);
  EXPECT_TRUE(tile->IsOpen());
  // Its game (Lanedash; Henrun before it on the list is not built) is playable: the open
  // tile's tap starts the transition into it.
  Tap(menu->dailyGameCollider.Get());
  EXPECT_TRUE(controller->IsInTransition());
}

TEST_F(MainMenuTest, DuringEntryOnlyTheSoundSwitchAndTheGoldRushButtonAnswer) {
  Build(State::Hopchords);
  ASSERT_TRUE(Playing(MainMenuView::kRollIn));
  EXPECT_EQ(MainTexture(menu->soundButton.Get()), menu->soundOnTexture);

  Tap(menu->soundButton.Get());
  EXPECT_FALSE(ApplicationSettings::IsSoundsEnabled());
  // The default of 1 differs from the expected 0, so this passes only if the tap really stored the
  // setting.
  EXPECT_EQ(PlayerPrefs::GetInt("OptionsSound", 1), 0);
  EXPECT_EQ(MainTexture(menu->soundButton.Get()), menu->soundOffTexture);

  // The popup is chosen from the clock at the time of the tap: the date was fixed to a Tuesday
  // after the menu opened, and there is no Reshow in between.
  Tap(menu->goldRushButton.Get());
  EXPECT_TRUE(menu->popupNotGoldRushGO->activeSelf());
  EXPECT_FALSE(menu->popupGoldRushGO->activeSelf());
  EXPECT_FALSE(controller->IsInTransition());

  // While a popup is up the tiles do not answer, even at rest; the sound switch still does.
  WaitFor(MainMenuView::kIdle);
  Tap(menu->hopchordsCollider.Get());
  EXPECT_FALSE(controller->IsInTransition());
  Tap(menu->soundButton.Get());
  EXPECT_TRUE(ApplicationSettings::IsSoundsEnabled());
  EXPECT_EQ(MainTexture(menu->soundButton.Get()), menu->soundOnTexture);

  // Hiding the menu closes the popups.
  menu->HideView();
  EXPECT_FALSE(menu->popupNotGoldRushGO->activeSelf());
  EXPECT_FALSE(menu->mainMenu->activeSelf());
  EXPECT_FALSE(menu->directionalLight->activeSelf());
}

TEST_F(MainMenuTest, GoldRushTitlesByDayTheLaterMatchWinning) {
  struct Case {
    int y, m, d;
    const char* title;
  };
  const Case cases[] = {
      {2027, 12, 25, "MERRY CHRISTMAS!"},        // a Saturday that is Christmas
      {2026, 12, 26, "SATURDAY GOLD RUSH!"},     // a plain Saturday
      {2026, 10, 31, "TRICK OR TREAT!"},         // a Saturday that is Halloween
      {2027, 10, 31, "TRICK OR TREAT!"},         // Sunday
      {2027, 12, 31, "HAPPY NEW YEAR!"},         // Friday
      {2028, 1, 1, "HAPPY NEW YEAR!"},           // a Saturday that is New Year
      {2027, 2, 14, "HAPPY VALENTINE'S DAY!"},   // Sunday
      {2026, 2, 14, "HAPPY VALENTINE'S DAY!"},   // Saturday
      {2027, 3, 2, ""},                          // a plain Tuesday: no gold rush
  };
  // The title comes from the clock alone, so no Reshow is needed. Where a holiday falls on a
  // Saturday the holiday's title wins, and the rows on other weekdays show that a holiday needs no
  // Saturday.
  for (const Case& c : cases) {
    WallClock::SetFixed(*DateTime::FromParts(c.y, c.m, c.d, 12, 0, 0));
    EXPECT_EQ(MainMenuView::GoldRushTitle(), c.title) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST_F(MainMenuTest, GoldRushButtonAndPopupOnASaturdayThatIsChristmas) {
  WallClock::SetFixed(*DateTime::FromParts(2027, 12, 25, 12, 0, 0));
  // The button, icon and coins are set when the menu is shown, so each new date here needs a
  // Reshow.
  Reshow();
  EXPECT_EQ(MainTexture(menu->goldRushButton.Get()), menu->goldRushActiveTexture);
  EXPECT_EQ(MainTexture(menu->goldRushIcon.Get()), menu->christmasRushTexture);
  for (auto& coin : menu->goldRushCoins) EXPECT_TRUE(coin->activeSelf());
  Tap(menu->goldRushButton.Get());
  EXPECT_TRUE(menu->popupGoldRushGO->activeSelf());
  EXPECT_FALSE(menu->popupNotGoldRushGO->activeSelf());
  EXPECT_EQ(menu->popupGoldRushTitle->text, "MERRY CHRISTMAS!");

  WallClock::SetFixed(*DateTime::FromParts(2027, 3, 6, 12, 0, 0));  // a plain Saturday
  Reshow();
  EXPECT_EQ(MainTexture(menu->goldRushIcon.Get()), menu->saturdayRushActiveTexture);
  WallClock::SetFixed(*DateTime::FromParts(2027, 3, 2, 12, 0, 0));  // no gold rush
  Reshow();
  EXPECT_EQ(MainTexture(menu->goldRushButton.Get()), menu->goldRushInactiveTexture);
  EXPECT_EQ(MainTexture(menu->goldRushIcon.Get()), menu->saturdayRushInactiveTexture);
  for (auto& coin : menu->goldRushCoins) EXPECT_FALSE(coin->activeSelf());
}

TEST_F(MainMenuTest, BadgesShowTheCountCappedAtNineAndHideAtZero) {
  BadgeView* webcrawl = Build(State::Webcrawl);
  struct Case {
    int count;
    bool shown;
    float digit;
  };
  // A count of 12 is cut to 9 and expects offset 0.9, the same as 9 itself; 3 expects 0.3. At 0
  // only the hidden root is checked, as its digit is not seen.
  for (const Case& c : {Case{12, true, 9}, Case{9, true, 9}, Case{3, true, 3}, Case{0, false, 0}}) {
    webcrawl->notifications = c.count;
    Reshow();
    EXPECT_EQ(menu->webcrawlNotificationRoot->activeSelf(), c.shown) << c.count;
    if (c.shown) {
      EXPECT_NEAR(OffsetX(menu->webcrawlNotificationDigits[0].Get()), c.digit * 0.1f, 1e-5f) << c.count;
    }
  }
  // Badges of games not built stay hidden.
  EXPECT_FALSE(menu->hopchordsNotificationRoot->activeSelf());
}

TEST_F(MainMenuTest, BadgesOfTheGamesThePlayerDiscoversWaitForTheReveal) {
  Build(State::Quicksum)->notifications = 4;
  Reshow();
  // Four notifications are waiting, yet the badge stays off: being unrevealed outweighs the count.
  EXPECT_FALSE(menu->IsQuicksumRevealed());
  EXPECT_FALSE(menu->quicksumNotificationRoot->activeSelf());
  EXPECT_EQ(MainTexture(menu->quicksumLogo.Get()), menu->unknownGameTexture);

  GameBaseView::DisableTutorial("Quicksum");
  Reshow();
  EXPECT_TRUE(menu->IsQuicksumRevealed());
  EXPECT_TRUE(menu->quicksumNotificationRoot->activeSelf());
  EXPECT_EQ(MainTexture(menu->quicksumLogo.Get()), menu->quicksumLogoTexture);
  // The others stay unknown.
  EXPECT_EQ(MainTexture(menu->tombpathLogo.Get()), menu->unknownGameTexture);
}

TEST_F(MainMenuTest, AGameViewWithItsMenuReadsShowsItsDisplaysAndAStandInShowsNone) {
  GameBaseView::DisableTutorial("Droidcolony");  // the colony is revealed
  Build(State::Droidcolony);  // a view without the colony's reads (the real colony has them)
  Reshow();
  EXPECT_FALSE(menu->droidcolonyCollectiblesRoot->activeSelf());  // the stand-in has nothing to show
  for (const auto& o : menu->droidcolonyOutOfEnergyObjects) EXPECT_FALSE(o->activeSelf());

  // Made by hand because Build adds a plain BadgeView, which lacks the colony's reads. It takes
  // the slot from the view built above.
  GameObject* o = world.CreateObject("BuiltDroidcolony");
  auto* colony = o->AddComponent<ColonyReadsView>();
  colony->GameName = NamesOf(State::Droidcolony).gameName;
  colony->ShortGameName = NamesOf(State::Droidcolony).shortGameName;
  GameViewField(*controller, State::Droidcolony) = colony;
  colony->coins = 42;
  colony->energy = 0;
  Reshow();
  EXPECT_TRUE(menu->droidcolonyCollectiblesRoot->activeSelf());
  // An empty list would let the loops over these objects pass without checking anything.
  ASSERT_FALSE(menu->droidcolonyOutOfEnergyObjects.empty());
  for (const auto& e : menu->droidcolonyOutOfEnergyObjects) EXPECT_TRUE(e->activeSelf());

  colony->energy = 30;
  Reshow();
  for (const auto& e : menu->droidcolonyOutOfEnergyObjects) EXPECT_FALSE(e->activeSelf());
}

TEST_F(MainMenuTest, RevealFlagsFollowTutorialsAndLevels) {
  GameBaseView::DisableTutorial("Tilehop_Play");
  GameBaseView::DisableTutorial("DC_Recharge");
  Reshow();
  EXPECT_TRUE(menu->IsTilehopRevealed());
  EXPECT_TRUE(menu->IsDroidcolonyRevealed());
  EXPECT_FALSE(menu->IsTombpathRevealed());
  EXPECT_FALSE(menu->IsHatchlingRevealed());

  // The level has to be stored before LoadData reads it. Tombpath was still unknown above and
  // counts as revealed once it has this level.
  PlayerPrefs::SetInt("TP_Level", 7);
  BadgeView* tombpath = Build(State::Tombpath);
  tombpath->LoadData();
  Reshow();
  EXPECT_TRUE(menu->IsTombpathRevealed());
  EXPECT_TRUE(menu->tombpathHighscoreRoot->activeSelf());
  // Level 7 on two right-aligned slots: the padding slot hides, the units slot shows 7.
  EXPECT_FALSE(menu->tombpathLevelDigits[0]->gameObject().activeSelf());
  EXPECT_NEAR(OffsetX(menu->tombpathLevelDigits[1].Get()), 0.7f, 1e-5f);
}

TEST_F(MainMenuTest, LevelDisplaysShowTheLeagueCupAndRankOfABuiltGame) {
  LeaguesView* leagues = controller->leaguesView.Get();
  ASSERT_NE(leagues, nullptr);
  PlayerPrefs::SetInt("QS_Level", 1);
  Build(State::Quicksum)->LoadData();
  Reshow();
  EXPECT_FALSE(menu->quicksumHighscoreRoot->activeSelf());  // level 1 shows no level display

  PlayerPrefs::SetInt("QS_Level", 47);
  Build(State::Quicksum)->LoadData();
  Reshow();
  EXPECT_TRUE(menu->quicksumHighscoreRoot->activeSelf());
  // The bar moves left by half the texture over 20 ranks, so 10 ranks would give -0.25. The purse
  // bar moves the other way.
  EXPECT_NEAR(OffsetX(menu->quicksumProgressBar.Get()), leagues->GetRanks(47) * -0.5f / 20, 1e-5f);
  int league = leagues->GetLeague(47);
  // A league may lie past the last cup texture; the cup is then left unchecked rather than read
  // out of range.
  if (league < static_cast<int>(leagues->leaguesTextures.size())) {
    EXPECT_EQ(MainTexture(menu->quicksumCup.Get()), leagues->leaguesTextures[static_cast<size_t>(league)]);
  }
}

TEST_F(MainMenuTest, PurseShowsGoldOnTheBoardAndSilverOnTheBar) {
  // The purse counts silver, 100 to one gold: 12345 is 123 gold for the board and 45 silver for
  // the bar, whose offset is 45 * 0.5 / 100 = 0.225.
  controller->coinsCollected = 12345;
  Reshow();
  // 123 gold on four slots, right-aligned: the first slot hides.
  EXPECT_FALSE(menu->goldDigits[0]->gameObject().activeSelf());
  const float expected[] = {0.1f, 0.2f, 0.3f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(menu->goldDigits[i + 1]->gameObject().activeSelf());
    EXPECT_NEAR(OffsetX(menu->goldDigits[i + 1].Get()), expected[i], 1e-5f);
  }
  EXPECT_NEAR(OffsetX(menu->goldProgressBar.Get()), 45 * 0.5f / 100, 1e-5f);
  EXPECT_EQ(menu->goldProgressBar->material()->color(), Colors::white);

  // An empty purse still shows one 0 in the last slot, while the padding slots before it hide.
  controller->coinsCollected = 0;
  Reshow();
  EXPECT_TRUE(menu->goldDigits[3]->gameObject().activeSelf());
  EXPECT_FALSE(menu->goldDigits[2]->gameObject().activeSelf());
  EXPECT_NEAR(OffsetX(menu->goldDigits[3].Get()), 0, 1e-5f);
  EXPECT_NEAR(OffsetX(menu->goldProgressBar.Get()), 0, 1e-5f);
}

TEST_F(MainMenuTest, BackKeyStoresThePurseAndAsksToQuit) {
  controller->coinsCollected = 4321;
  InputScript script(world);
  // The key goes down in the first frame after SetUp, while the menu is still rolling in, so
  // unlike the tiles it does not wait for a resting clip.
  script.Key(script.NextFrame(), KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetInt(MainController::kPurseKey, 0), 4321);
  // Quitting is only a request flag on the world, so the test can read it and carry on.
  EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace tf::shelltest
