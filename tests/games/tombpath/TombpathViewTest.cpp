// Tombpath's view in the real "Main" scene: play starting while the transition runs, a fresh
// copy of the hand-built level at each start, the treasure and bonus payments at both reward
// factors, the end of a level, the treasury's way in and out, the stored chests and the
// tutorial panels.
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "games/tombpath/TP_CameraController.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/games/tombpath/TombpathTestSupport.h"

namespace tf::tptest {
namespace {

// Drives the view through its public fields and calls: a test enters from the menu, sets counters
// or reports an event on the heroine, steps some frames, then reads coins, state and GUI objects
// back. Coins are compared as differences from a value read just before, so the purse a run starts
// with doesn't matter. Fields set between frames take effect only once a frame is stepped, while
// calls such as OnArtifactFound act at once. The helpers assert inside void functions, which ends
// the helper but not the test that called it.
class TombpathViewTest : public TombpathSceneTest {
 protected:
  // Presses the button component directly instead of clicking its screen point, so the visibility
  // check has to be made here. Where the press leads depends on the view's state: from a level to
  // the menu, from the treasury to the end screen.
  void PressExit() {
    GameObject* exit = view->guiExitButton.Get();
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(exit->activeInHierarchy()) << "the exit button is hidden";
    exit->GetComponent<Button>()->Press();
  }
  // For use while a level is played. It waits for the transition to finish as well as for the menu
  // state, so a following Enter starts from a settled menu.
  void QuitToMenu() {
    PressExit();
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
  OnePlayerEndGameGUI* EndScreen() const { return controller->sharedGUI->onePlayerEndGame.Get(); }
  int Coins() const { return controller->coinsCollected; }
  Animator* TutorialAnimator() const { return view->guiTutorial->GetComponent<Animator>(); }
};

// Uses Enter, which returns as soon as the controller's state changes; waiting for the intro would
// miss the overlap with the transition checked here.
TEST_F(TombpathViewTest, PlayStartsWhileTheTransitionRunsOnAFreshCopyOfLevelOne) {
  Enter();
  EXPECT_EQ(view->GetState(), GameState::InGame);
  EXPECT_TRUE(controller->IsInTransition()) << "the game starts while the transition still plays";
  GameObject* level = view->currentLevel.Get();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name(), "TP_Level1(Clone)");
  EXPECT_EQ(level->transform().parent(), &view->root->transform());
  ASSERT_NE(LevelChild("Fragment0"), nullptr);
  EXPECT_TRUE(LevelChild("Fragment0")->activeInHierarchy());
  EXPECT_TRUE(view->levels[0]->isTemplate()) << "the scene's level itself is never played";
  EXPECT_EQ(view->currentFragmentID, 0);
  EXPECT_EQ(view->currentMaze.Get(), nullptr);
  EXPECT_LT(Distance(HeroinePosition(), Cell(0, 0)), 1e-4f);
  EXPECT_TRUE(view->IsPlayingCinematic());
  EXPECT_EQ(view->cameraController->cinematicName, "PyramidIntro");
  EXPECT_TRUE(view->guiExitButton->activeSelf());
  EXPECT_TRUE(view->guiTutorial->activeSelf()) << "first visit: the tutorial panel shows";
  // This is the baseline from which a fall's cost is later worked out.
  EXPECT_EQ(view->gameStartCoinsCollected, Coins());
}

// Treasure pays 50 at factor 2; scaled to 2.5 that would be 62.5, and 62 is expected. The two
// bonuses land in the same frame, so they are checked as a sum: 19 + 25 = 44, then 24 + 32 = 56.
TEST_F(TombpathViewTest, TreasureAndCollectAllBonusesPayAtBothRewardFactors) {
  struct Day {
    DateTime date;
    int treasure, goldBonus, amberBonus;
  };
  for (const Day& day : {Day{OrdinaryDay(), 50, 19, 25}, Day{GoldRushDay(), 62, 24, 32}}) {
    // Fixed before the level is entered, so the whole round runs on one reward factor.
    WallClock::SetFixed(day.date);
    if (controller->state != ControllerState::Tombpath) EnterAndWaitIntro();
    int before = Coins();
    view->OnTreasureFound(5, 2);
    EXPECT_EQ(Coins() - before, day.treasure);

    // All 37 gold pickups and all 5 ambers of the level found: each bonus once.
    view->totalGoldInMaze = 37;
    view->totalGoldFoundInGeneratedMaze = 37;
    view->totalAmbersInMaze = 5;
    // The item from a pedestal counts towards the ambers: 4 + 1 reaches the total of 5. With 4
    // alone the amber bonus would not be due.
    view->totalAmbersFoundInGeneratedMaze = 4;
    view->totalItemPedestalFoundInGeneratedMaze = 1;
    // Read again so that the treasure paid above stays out of the bonus difference.
    before = Coins();
    Frames(1);
    EXPECT_EQ(Coins() - before, day.goldBonus + day.amberBonus);
    EXPECT_FALSE(view->inGameCoinGO->activeSelf());
    EXPECT_TRUE(view->inGameCoinFX->activeSelf());
    EXPECT_EQ(view->inGameCoinGainFX->GetComponentInChildren<Text>()->text, std::to_string(day.goldBonus));
    EXPECT_EQ(view->inGameAmberGainFX->GetComponentInChildren<Text>()->text, std::to_string(day.amberBonus));
    before = Coins();
    Frames(5);
    EXPECT_EQ(Coins(), before) << "once per level";
    // Leaving makes the next day enter a new level, where the once-per-level bonuses can be paid
    // again.
    QuitToMenu();
  }
}

// With a total of zero, found equals total from the start, so a plain comparison would pay at
// once. The bar must read full without that counting as a completed collection.
TEST_F(TombpathViewTest, ALevelWithoutPickupsOfAKindShowsAFullBarAndPaysNoBonus) {
  EnterAndWaitIntro();
  view->totalGoldInMaze = 0;
  view->totalAmbersInMaze = 0;
  const int before = Coins();
  Frames(3);
  EXPECT_EQ(Coins(), before);
  EXPECT_FLOAT_EQ(view->inGameCoinProgress->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(view->inGameAmberProgress->fillAmount, 1.0f);
  EXPECT_TRUE(view->inGameCoinGO->activeSelf()) << "no bonus paid, the bar stays";
}

// The cost is a tenth of the gain since the level began, fraction dropped. A gain of 9 costs 0; 9
// + 16 = 25 costs 2 and leaves 23; the next fall costs 2 again and leaves 21. GiveCoins adds its
// amount as given, without the reward factor.
TEST_F(TombpathViewTest, EachFallCostsATenthOfWhatTheLevelHasPaidSoFar) {
  EnterAndWaitIntro();
  const int start = view->gameStartCoinsCollected;
  controller->GiveCoins(9);
  Heroine().OnFallBack();
  EXPECT_EQ(Coins(), start + 9) << "under 10 gained costs nothing";
  controller->GiveCoins(16);
  Heroine().OnFallBack();
  EXPECT_EQ(Coins(), start + 23);
  Heroine().OnFallBack();
  EXPECT_EQ(Coins(), start + 21) << "the second fall: a tenth of 23";
}

TEST_F(TombpathViewTest, ALevelLeftHalfPlayedComesBackWholeFromItsStart) {
  EnterAndWaitIntro();
  // Held past the quit so the test can see the copy itself destroyed, not just the view's
  // reference cleared.
  Ref<GameObject> first = view->currentLevel;
  // Moves her off the start cell; otherwise the position check after re-entry would pass even if
  // nothing had been reset.
  ASSERT_TRUE(WalkTo(0, -4));
  // A fall shows another fragment: fragment 0 is hidden.
  view->OnChangeFragment(1);
  ASSERT_FALSE(LevelChild("Fragment0")->activeSelf());
  QuitToMenu();
  EXPECT_EQ(view->currentLevel.Get(), nullptr) << "the copy goes with the view";
  // The view lets go of the copy at once, but the object is only expected to be gone after a
  // further frame.
  Frames(1);
  EXPECT_FALSE(first) << "and is destroyed";

  Enter();
  ASSERT_NE(view->currentLevel.Get(), nullptr);
  EXPECT_TRUE(LevelChild("Fragment0")->activeInHierarchy());
  EXPECT_EQ(view->currentFragmentID, 0);
  EXPECT_LT(Distance(HeroinePosition(), Cell(0, 0)), 1e-4f);
}

TEST_F(TombpathViewTest, TheExitWinsTheLevelAChestAndTheEndScreen) {
  EnterAndWaitIntro();
  // Starting from 2 shows that a win adds one chest to those held instead of setting the count.
  view->availableChests = 2;
  Heroine().OnArtifactFound();
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(view->Level(), 2);
  EXPECT_EQ(view->availableChests, 3);
  // Winning is what clears the tutorial flag; quitting half way leaves it set, which the
  // fast-forward test below relies on.
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Tombpath"));
  EXPECT_FALSE(view->guiExitButton->activeSelf());
  OnePlayerEndGameGUI* end = EndScreen();
  ASSERT_TRUE(end->endGame->activeSelf());
  EXPECT_EQ(end->numberOfShopItems, std::optional<int>(3));
  EXPECT_FALSE(end->isLeaguesEnabled);
  EXPECT_TRUE(end->IsLevelComplete());
  // The mask darkens the maze up to half.
  EXPECT_TRUE(view->gameMask->gameObject().activeSelf());
  // Gives the mask's fade time to reach its final value before the alpha is read.
  Frames(60);
  EXPECT_NEAR(view->gameMask->material()->color().a, 0.5f, 1e-4f);
  EXPECT_FALSE(view->inGameCoinGO->activeSelf());
}

// The end screen is reached twice here, once by winning and once from the treasury. Only the first
// may raise the level and add a chest, so level 2 and one chest must still stand after the return.
TEST_F(TombpathViewTest, TheTreasuryIsEnteredFromTheEndScreenAndLeftByTheQuitButton) {
  EnterAndWaitIntro();
  Heroine().OnArtifactFound();
  ASSERT_EQ(view->GetState(), GameState::EndGame);
  EndScreen()->OnShopClick();
  ASSERT_EQ(view->GetState(), GameState::Shop);
  EXPECT_FALSE(EndScreen()->endGame->activeSelf());
  EXPECT_FALSE(view->player->gameObject().activeSelf());
  EXPECT_FALSE(view->currentLevel->activeSelf());
  EXPECT_TRUE(view->guiExitButton->activeSelf());

  PressExit();
  EXPECT_EQ(view->GetState(), GameState::EndGame) << "the quit button goes back to the end screen";
  EXPECT_EQ(controller->state, ControllerState::Tombpath);
  EXPECT_EQ(view->Level(), 2) << "coming back from the treasury changes no level";
  EXPECT_EQ(view->availableChests, 1) << "leaving the treasury keeps the chest";
  EXPECT_EQ(EndScreen()->numberOfShopItems, std::optional<int>(1));
  EXPECT_EQ(PlayerPrefs::GetInt("TP_Chests", -1), 1) << "the quit button saves";
}

TEST_F(TombpathViewTest, ChestsAreStoredBeforeTheLevelAndANegativeCountReadsZero) {
  PlayerPrefs::SetInt("TP_Chests", -3);
  PlayerPrefs::SetInt("TP_Level", 7);
  view->LoadData();
  EXPECT_EQ(view->availableChests, 0);
  EXPECT_EQ(view->Level(), 7);
  view->availableChests = 4;
  view->SaveData();
  EXPECT_EQ(PlayerPrefs::GetInt("TP_Chests", 0), 4);
  // Cleared so that the 4 read back can only come from the store.
  view->availableChests = 0;
  view->LoadData();
  EXPECT_EQ(view->availableChests, 4);
}

// The tap sets the speed on the panel's own animator, which is used again at the next visit.
// Unless showing the panel resets it, the tutorial would race past at ten times its speed.
TEST_F(TombpathViewTest, ATutorialPanelFastForwardedByATapRunsAtSpeedOneWhenShownAgain) {
  EnterAndWaitIntro();
  ASSERT_TRUE(view->guiTutorial->activeSelf());
  // One frame of holding is enough to count as the tap.
  HoldAtScreen(Vector2(480, 270), 1);
  EXPECT_FLOAT_EQ(TutorialAnimator()->speed, 10.0f);
  QuitToMenu();
  EXPECT_FALSE(view->guiTutorial->activeSelf());
  // The panel is up as soon as the view is entered, so there is no wait for the intro, during
  // which the animation would already be running.
  Enter();
  ASSERT_TRUE(view->guiTutorial->activeSelf()) << "the tutorial flag is still set";
  EXPECT_FLOAT_EQ(TutorialAnimator()->speed, 1.0f);
  // Left to itself it plays through and hides.
  ASSERT_TRUE(FramesUntil([&] { return !view->guiTutorial->activeSelf(); }, 60 * 10));
}

}  // namespace
}  // namespace tf::tptest
