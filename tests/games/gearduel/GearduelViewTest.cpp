// The duel's rounds on the real scenes: entering from the menu loads the duel's scene and starts
// a round once the transition is over; a fallen robot ends it through the cups and the end
// screen with the winners decided when it fell; the replay starts a clean round; leaving
// unloads the scene, makes "Main" active again and saves; a view that cannot start sends the
// players back to the menu.
#include "tests/games/gearduel/GearduelTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraShake.h"
#include "engine/store/PlayerPrefs.h"
#include "games/gearduel/GD_Bullet.h"
#include "games/gearduel/GD_Controller.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

#include <vector>

namespace tf::gdtest {
namespace {

class GearduelViewTest : public GearduelSceneTest {
 protected:
  TwoPlayerWinnerGUI& Cups() const { return *controller->sharedGUI->twoPlayerWinner; }
  TwoPlayerEndGameGUI& EndScreen() const { return *controller->sharedGUI->twoPlayerEndGame; }
  void UntilEndGame() {
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; })) << "the cups never ended";
    Frames(2);
  }
};

TEST_F(GearduelViewTest, EnteringLoadsTheDuelAndStartsARoundWithoutASecondListener) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  EXPECT_TRUE(controller->IsDuelSceneLoaded());
  EXPECT_EQ(scenes->GetActiveScene().name, "Gearduel");
  EXPECT_EQ(Top().Health, 100.0f);
  EXPECT_EQ(Bottom().rocketsAvailable, 4.0f);
  EXPECT_TRUE(Object("GUI")->activeInHierarchy());
  EXPECT_TRUE(Object("AudioListener")->activeInHierarchy());
  EXPECT_TRUE(view->Music()->isPlaying());
  EXPECT_FALSE(Object("IdleCamera")->activeInHierarchy());
  // The music comes up to full volume while the round runs.
  Frames(120);
  EXPECT_GT(view->Music()->volume(), 0.99f);
  EXPECT_FALSE(Log::Contains("audio listeners are enabled"));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(GearduelViewTest, TheRobotsStandStillUntilTheTransitionIsOver) {
  controller->TransitionToState(ControllerState::Gearduel);
  ASSERT_TRUE(FramesUntil([&] { return FindView() && view->IsEnabled(); }));
  ASSERT_TRUE(controller->IsInTransition());
  EXPECT_EQ(view->GetState(), GameState::None);
  const int f = script->NextFrame();
  script->KeyDown(f, KeyCode::Space).KeyUp(f + 1, KeyCode::Space);
  Frames(2);
  EXPECT_FALSE(Bottom().enabled());
  EXPECT_EQ(Bottom().rocketsAvailable, 4.0f);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  EXPECT_FALSE(controller->IsInTransition());
  EXPECT_TRUE(Bottom().enabled() && Top().enabled());
}

TEST_F(GearduelViewTest, RobotsFallingInOneFrameGiveBothPlayersARoundAndBothCups) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Top().Health = 0;
  Bottom().Health = 0;
  Frames(1);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  EXPECT_EQ(view->topPlayerScore, 1);
  EXPECT_EQ(view->bottomPlayerScore, 1);
  EXPECT_TRUE(Cups().top.go->activeSelf());
  EXPECT_TRUE(Cups().bottom.go->activeSelf());
  EXPECT_FALSE(Object("GUI")->activeSelf());
  EXPECT_FALSE(Top().enabled());
  EXPECT_FALSE(Bottom().enabled());
  EXPECT_EQ(Magnitude(Bottom().GetComponent<Rigidbody>()->velocity()), 0.0f);
  ASSERT_NO_FATAL_FAILURE(UntilEndGame());
  EXPECT_TRUE(EndScreen().topWinner);
  EXPECT_TRUE(EndScreen().bottomWinner);
  EXPECT_EQ(EndScreen().topScore, 1);
  EXPECT_EQ(EndScreen().bottomScore, 1);
}

TEST_F(GearduelViewTest, ARocketLandingDuringTheCupsCrownsNoSecondWinner) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Top().Health = 0;
  Frames(1);
  ASSERT_EQ(view->GetState(), GameState::Winner);
  // A rocket already on its way reaches the survivor, stopped but still hit.
  Bottom().Health = 40;
  GameObject* rocket = world.Instantiate(*Top().bulletTemplate, Bottom().transform().position(), IdentityQuat());
  rocket->SetActive(true);
  rocket->GetComponent<GD_Bullet>()->Hit(Bottom().gameObject());
  EXPECT_EQ(Bottom().Health, 0.0f);
  ASSERT_NO_FATAL_FAILURE(UntilEndGame());
  EXPECT_TRUE(EndScreen().bottomWinner);
  EXPECT_FALSE(EndScreen().topWinner);
  EXPECT_EQ(view->bottomPlayerScore, 1);
  EXPECT_EQ(view->topPlayerScore, 0);
  EXPECT_FALSE(Cups().top.go->activeSelf());
}

TEST_F(GearduelViewTest, AReplayRestoresTheArenaAndTheRobotsInOneRoundStart) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  const Vector3 topStart = Top().startingPosition;
  const Vector3 bottomStart = Bottom().startingPosition;
  // A round with a knocked-out stack and pillar, moved robots and spent rockets.
  Object("Map/CratesB")->SetActive(false);
  Object("Map/PillarC")->SetActive(false);
  Bottom().transform().SetPosition(bottomStart + Vector3(4, 0, 3));
  Top().transform().SetPosition(topStart + Vector3(-2, 0, -5));
  Top().rocketsAvailable = 0.5f;
  Bottom().Health = 0;
  ASSERT_NO_FATAL_FAILURE(UntilEndGame());
  EXPECT_TRUE(Object("Map/CratesB")->activeSelf());
  EXPECT_TRUE(Object("Map/PillarC")->activeSelf());
  EXPECT_TRUE(Object("IdleCamera")->activeSelf());
  EXPECT_FALSE(Top().gameObject().activeSelf());
  EXPECT_EQ(view->topPlayerScore, 1);

  Frames(120);
  EndScreen().OnReplayClick();
  // The replay's Intro enters nothing: the round starts in the next state pass, once.
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::EndGame; }, 120));
  EXPECT_EQ(view->GetState(), GameState::Intro);
  Frames(1);
  EXPECT_EQ(view->GetState(), GameState::InGame);
  EXPECT_EQ(view->GetPreviousState(), GameState::Intro);
  for (GD_Player* robot : {&Top(), &Bottom()}) {
    EXPECT_TRUE(robot->enabled());
    EXPECT_TRUE(robot->gameObject().activeSelf());
    EXPECT_EQ(robot->Health, 100.0f);
    EXPECT_GT(robot->rocketsAvailable, 3.99f);
  }
  EXPECT_LT(Distance(Top().transform().position(), topStart), 0.2f);
  EXPECT_LT(Distance(Bottom().transform().position(), bottomStart), 0.2f);
  EXPECT_FALSE(Object("IdleCamera")->activeSelf());
  EXPECT_TRUE(Object("GUI")->activeSelf());
  EXPECT_EQ(view->topPlayerScore, 1);  // round wins last while the players stay
}

TEST_F(GearduelViewTest, LeavingUnloadsTheDuelSavesAndANewVisitCountsFromZero) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Bottom().Health = 0;
  ASSERT_NO_FATAL_FAILURE(UntilEndGame());
  ASSERT_EQ(view->topPlayerScore, 1);
  ASSERT_FALSE(PlayerPrefs::HasKey("GD_Level"));
  Frames(120);
  EndScreen().OnMenuClick();
  ASSERT_TRUE(FramesUntil([&] {
    return controller->state == ControllerState::MainMenu && !controller->IsInTransition() && !controller->IsDuelSceneLoaded();
  }));
  Frames(2);
  EXPECT_TRUE(world.FindObjectsOfType<GearduelView>(true).empty());
  EXPECT_EQ(scenes->GetActiveScene().name, "Main");
  EXPECT_EQ(PlayerPrefs::GetInt("GD_Level", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GD_WinStreak", -1), 0);
  // The visit counted, stored as "TimesPlayed_Gearduel" with the other counters.
  EXPECT_EQ(controller->gamesInformation.GetGameData("Gearduel")->timesPlayedAllTime, 1);
  controller->gamesInformation.SaveData();
  EXPECT_EQ(PlayerPrefs::GetInt("TimesPlayed_Gearduel", 0), 1);

  ASSERT_NO_FATAL_FAILURE(EnterGame());
  EXPECT_EQ(view->topPlayerScore, 0);
  EXPECT_EQ(view->bottomPlayerScore, 0);
}

// A duel scene whose view lacks the objects it needs: its driver marks it failed, naming them,
// and the transition lands on the menu instead of an empty arena.
TEST_F(GearduelViewTest, AViewMissingItsSceneDataSendsThePlayersBackToTheMenu) {
  controller->TransitionToState(ControllerState::Gearduel);
  GameObject* broken = GameObject::Create("BrokenDuel");
  broken->SetActive(false);
  auto* brokenView = broken->AddComponent<GearduelView>();
  broken->AddComponent<GD_Controller>()->view = brokenView;
  broken->SetActive(true);
  EXPECT_TRUE(brokenView->IsFailed());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Could not initialize Gearduel: missing scene data: gui, topPlayer"));
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_FALSE(brokenView->IsEnabled());
  // Its driver saves nothing when it goes away (the real duel scene, loaded by the transition,
  // has saved and gone by now).
  ASSERT_TRUE(FramesUntil([&] { return !controller->IsDuelSceneLoaded(); }));
  Frames(2);
  PlayerPrefs::DeleteKey("GD_Level");
  world.Destroy(broken);
  Frames(1);
  EXPECT_FALSE(PlayerPrefs::HasKey("GD_Level"));
}

}  // namespace
}  // namespace tf::gdtest
