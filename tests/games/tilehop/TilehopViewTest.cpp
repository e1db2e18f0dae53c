// Tilehop in the real "Main" scene: a run from the menu tile through the intro into play, the
// fall into a gap and the goal at the destination, the coins, the tutorial flags, the time
// scale, the shop with its purchases and stored values, and the checks on stored values at load.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Collider.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "toolkit/ApplicationSettings.h"
#include "tests/games/tilehop/TilehopTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tf::thtest {
namespace {

class TilehopViewTest : public TilehopSceneTest {};

TEST_F(TilehopViewTest, RunFromIntroIntoAGap) {
  Enter();
  // Straight to the intro, the transition still playing.
  EXPECT_EQ(view->GetState(), GameState::Intro);
  EXPECT_EQ(view->spawnedTiles.size(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  EXPECT_EQ(runner->GetState(), TH_Player::State::InGame);
  ASSERT_TRUE(RunIntoGap());
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_GT(Z(), 40.0f);
  EXPECT_EQ(runner->falls, 1) << "z " << Z() << " kinematic " << Body().isKinematic << " y " << runner->transform().position().y << " prev " << (int)view->GetPreviousState();
  EXPECT_TRUE(view->spawnedTiles.empty());
  for (const LogLine& line : Log::Lines())
    if (line.text.find("Tilehop") != std::string::npos || line.text.find("TH_") != std::string::npos) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace tf::thtest

namespace tf::thtest {
namespace {

// Level 1: the destination tile lies at the first node at or after 200; reaching it within
// 5 units with 200 run completes the level.
TEST_F(TilehopViewTest, AutopilotReachesTheDestinationAndCompletesLevelOne) {
  StartRun();
  TH_Tile* destination = nullptr;
  for (int i = 0; i < 60 * 60 && view->GetState() == GameState::InGame; ++i) {
    if (TH_Tile* last = view->lastSpawnedTile.Get(); last && view->IsDestination(last)) destination = last;
    if (destination) break;
    AutopilotFrame();

  }
  ASSERT_NE(destination, nullptr) << "no destination placed, run ended at " << Z();
  const float goalZ = destination->transform().localPosition().z;
  EXPECT_GE(goalZ, 200.0f);
  for (int i = 0; i < 60 * 60 && view->GetState() == GameState::InGame; ++i) {
    AutopilotFrame();
  }
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(runner->falls, 0) << "fell at " << Z();
  EXPECT_GE(Z(), goalZ - 5.0f);
  EXPECT_LT(Z(), goalZ);
  EXPECT_EQ(view->Level(), 2);
}

}  // namespace
}  // namespace tf::thtest

namespace tf::thtest {
namespace {

int Purse(MainController& c) { return c.coinsCollected; }

// Coins every 75 units: the adjusted 1, then growing by the adjusted 0.5 at level 1; environment 1
// pays half as much again. (The tests' clock is a Wednesday: the reward factor is 2.)
TEST_F(TilehopViewTest, CoinsAt75UnitMarksGrowAndFollowTheEnvironment) {
  struct Case {
    int environment;
    int first, second;
  };
  for (const Case c : {Case{0, 2, 3}, Case{1, 3, 4}}) {
    view->isEnvironmentUnlocked[c.environment] = true;
    view->selectedEnvironmentID = c.environment;
    if (controller->state != ControllerState::Tilehop) StartRun();
    else {
      view->EnterState(GameState::Intro);
      ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
    }
    const int start = Purse(*controller);
    while (Z() < 74.0f && view->GetState() == GameState::InGame) AutopilotFrame();
    EXPECT_EQ(Purse(*controller), start) << "paid before the first mark";
    while (Z() < 76.0f && view->GetState() == GameState::InGame) AutopilotFrame();
    EXPECT_EQ(Purse(*controller), start + c.first) << "environment " << c.environment;
    while (Z() < 151.0f && view->GetState() == GameState::InGame) AutopilotFrame();
    EXPECT_EQ(Purse(*controller), start + c.first + c.second) << "environment " << c.environment;
    ASSERT_TRUE(AutopilotUntilEnd());
    ASSERT_EQ(view->GetState(), GameState::EndGame);
  }
}

// "Tilehop_Play" goes at the first run's start; the start tile's hint stays after a run that
// ends within 150 units and goes after a longer one.
TEST_F(TilehopViewTest, TutorialFlagsFollowTheRuns) {
  ASSERT_TRUE(GameBaseView::IsTutorialEnabled("Tilehop_Play"));
  StartRun();
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Tilehop_Play"));
  ASSERT_TRUE(RunIntoGap());
  ASSERT_LT(Z(), 150.0f);
  EXPECT_TRUE(GameBaseView::IsTutorialEnabled("Tilehop"));
  view->EnterState(GameState::Intro);  // the end screen's replay
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  while (Z() < 160.0f && view->GetState() == GameState::InGame) AutopilotFrame();
  runner->OnTriggerEnter(*runner->gameObject().GetComponent<Collider>());
  ASSERT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Tilehop"));
}

class TilehopShopTest : public TilehopSceneTest {
 protected:
  // A run that ends in the first gap, then the shop opened from the end screen.
  void OpenShop(int coins) {
    controller->coinsCollected = coins;
    StartRun();
    ASSERT_TRUE(RunIntoGap());
    Frames(2);
    view->EnterState(GameState::Shop);
    Frames(1);
  }
  Text& GoldLabel() const { return *view->shopGUIGoldOwnedLabel; }
  AudioSource& NotEnough() const { return *view->notEnoughCoinsSound; }
};

TEST_F(TilehopShopTest, ClosingReturnsToTheEndScreenWithLevelAndTrackAlone) {
  OpenShop(0);
  const int level = view->Level();
  const int streak = view->WinStreak();
  ASSERT_TRUE(view->shopGUI->activeSelf());
  Forward("Tilehop_Shop_Close");
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_FALSE(view->shopGUI->activeSelf());
  EXPECT_EQ(view->Level(), level);
  EXPECT_EQ(view->WinStreak(), streak);
  EXPECT_TRUE(view->spawnedTiles.empty());
  EXPECT_TRUE(controller->sharedGUI->onePlayerEndGame->IsActive());
  // The back key closes it too.
  view->EnterState(GameState::Shop);
  Frames(1);
  script->KeyDown(script->NextFrame(), KeyCode::Escape);
  Frames(2);
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(view->Level(), level);
}

TEST_F(TilehopShopTest, TooFewGoldChangesOnlyTheLabelAndPlaysTheSound) {
  OpenShop(199);  // 1 gold and 99 silver; environment 1 costs 2 gold
  ASSERT_EQ(view->environmentPrice.at(1), 2);
  Forward("Tilehop_Shop_BuySelect", UiArg::Int(1));
  EXPECT_FALSE(view->isEnvironmentUnlocked[1]);
  EXPECT_EQ(view->selectedEnvironmentID, 0);
  EXPECT_EQ(Purse(*controller), 199);
  EXPECT_EQ(PlayerPrefs::GetInt("TH_IsEnvironmentUnlocked_1", 0), 0);
  EXPECT_GT(GoldLabel().color.r, 0.8f);
  EXPECT_LT(GoldLabel().color.g, 0.2f);
  EXPECT_TRUE(NotEnough().isPlaying());
  Frames(120);  // the label fades back
  EXPECT_LT(GoldLabel().color.r, 0.3f);
}

// A purchase writes the unlock and the lower purse and flushes them at once: a process killed
// right after keeps both. The selection waits for the view's save.
TEST_F(TilehopShopTest, APurchaseIsOnDiskWithTheLowerPurse) {
  OpenShop(1500);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tilehop_purchase_test.db";
  std::filesystem::remove(file);
  {
    KeyValueStore disk(file);
    KeyValueStore::SetCurrent(&disk);
    Forward("Tilehop_Shop_BuySelect", UiArg::Int(1));
    EXPECT_TRUE(view->isEnvironmentUnlocked[1]);
    EXPECT_EQ(view->selectedEnvironmentID, 1);
    EXPECT_EQ(Purse(*controller), 1300);
    disk.WaitForWrites();
    KeyValueStore::SetCurrent(nullptr);
  }
  KeyValueStore reread(file);
  EXPECT_EQ(reread.GetInt("TH_IsEnvironmentUnlocked_1", 0), 1);
  EXPECT_EQ(reread.GetInt(MainController::kPurseKey, 0), 1300);
  reread.Close();
  std::filesystem::remove(file);
  // Selecting a bought one costs nothing; the shop shows it selected.
  Forward("Tilehop_Shop_BuySelect", UiArg::Int(0));
  EXPECT_EQ(view->selectedEnvironmentID, 0);
  EXPECT_EQ(Purse(*controller), 1300);
  Frames(1);
  EXPECT_EQ(view->shopGUIBuySelectButtonLabel[1]->text, "SELECT");
  EXPECT_TRUE(view->shopGUIBuySelectButtonCheck[0]->activeSelf());
  EXPECT_FALSE(view->shopGUIBuySelectButton[0]->activeSelf());
  EXPECT_EQ(view->shopGUIBuySelectButtonLabel[2]->text, "5");
}

TEST_F(TilehopViewTest, StoredEnvironmentOutOfRangeOrLockedLoadsAsTheFreeOne) {
  struct Case {
    int stored, unlocked1, unlocked2, loaded;
  };
  for (const Case c : {Case{3, 1, 1, 0}, Case{-1, 1, 1, 0}, Case{2, 1, 0, 0}, Case{2, 0, 1, 2}, Case{1, 2, 0, 0}}) {
    PlayerPrefs::SetInt("TH_SelectedEnvironmentID", c.stored);
    PlayerPrefs::SetInt("TH_IsEnvironmentUnlocked_1", c.unlocked1);
    PlayerPrefs::SetInt("TH_IsEnvironmentUnlocked_2", c.unlocked2);
    view->LoadData();
    EXPECT_EQ(view->selectedEnvironmentID, c.loaded) << "stored " << c.stored;
  }
  // The save writes what was loaded (0 or 1), so a damaged value does not come back.
  view->SaveData();
  EXPECT_EQ(PlayerPrefs::GetInt("TH_SelectedEnvironmentID", -5), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("TH_IsEnvironmentUnlocked_1", -5), 0);
}

// Each environment's wind plays through its own mixer group, under the sound switch.
TEST_F(TilehopViewTest, WindPlaysThroughTheEnvironmentsGroupAndTheSoundSwitchSilencesIt) {
  AudioMixer& mixer = AudioSystem::Of(world).mixer();
  for (int env = 0; env < 3; ++env) {
    view->isEnvironmentUnlocked[env] = true;
    view->selectedEnvironmentID = env;
    if (env == 0) Enter();
    else view->EnterState(GameState::Intro);
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
    AudioSource& wind = *view->windAudioSource;
    EXPECT_EQ(wind.outputGroup(), "TilehopWind" + std::to_string(env));
    EXPECT_TRUE(wind.isPlaying());
    EXPECT_GT(wind.volume(), 0.9f);
    const int group = mixer.FindGroup(wind.outputGroup());
    ASSERT_GE(group, 0);
    EXPECT_GT(mixer.GroupGain(group), 0.9f);
    ApplicationSettings::SetSoundsEnabled(false);
    Frames(1);
    EXPECT_LT(mixer.GroupGain(group), 0.001f) << "the wind of environment " << env << " ignores the sound switch";
    ApplicationSettings::SetSoundsEnabled(true);
    Frames(1);
    runner->OnTriggerEnter(*runner->gameObject().GetComponent<Collider>());
    Frames(60);
    EXPECT_LT(wind.volume(), 0.05f) << "the wind stays up on the end screen";
  }
}

}  // namespace
}  // namespace tf::thtest
