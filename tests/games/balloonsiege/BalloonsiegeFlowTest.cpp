// A visit through the real scene and the shared overlays: the intro countdown, a round in
// which the mouse flicks a balloon into the far castle and the castle falls, the cups and the
// end screen in the game's colours, a replay that keeps the round wins, the way back to the
// menu and a second showing that clears them; and the hold-to-quit button, which puts the play
// away and sweeps every splash.
#include "tests/games/balloonsiege/BalloonsiegeTestSupport.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/InputTouchWrapper.h"

namespace tf::bstest {
namespace {

class BalloonsiegeFlowTest : public BalloonsiegeSceneTest {
 protected:
  SharedGUI& Overlays() const { return *controller->sharedGUI; }
  TwoPlayerEndGameGUI& EndScreen() const { return *Overlays().twoPlayerEndGame; }
  void TapEndScreen(const Ref<Renderer>& button) {
    ASSERT_TRUE(FramesUntil([&] {
      Animator* a = EndScreen().endGameAnimator.Get();
      return a && a->GetCurrentAnimatorStateInfo(0).IsName(EndGameGUI::kIdleState);
    }, 60 * 10)) << "the end screen never settled";
    const Vector3 p = Overlays().mainCamera->WorldToScreenPoint(button->bounds().center);
    script->Click(script->NextFrame(), 0, Vector2(p.x, p.y));
    Frames(2);
  }
  static bool SameColour(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
  }
};

TEST_F(BalloonsiegeFlowTest, ARoundToTheCupsAndEndScreenAReplayThatKeepsTheWinsAndASecondShowingThatClearsThem) {
  PlayerPrefs::SetInt("ShowTutorial_Balloonsiege", 0);
  Red(3).isAlive = false;  // left over from a visit before: showing the view puts it back
  EnterGame();
  ASSERT_EQ(view->GetState(), GameState::Intro);
  EXPECT_EQ(Standing(view->redTower), "11111");
  EXPECT_TRUE(Overlays().twoPlayerIntro->IsActive());
  EXPECT_FALSE(view->fingerManager->gameObject().activeSelf()) << "no fingers before play";
  EXPECT_TRUE(view->backgroundSoundSource->isPlaying()) << "the ambience plays from the field";
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 10)) << "the countdown never ended";
  EXPECT_TRUE(view->fingerManager->gameObject().activeInHierarchy());
  EXPECT_TRUE(view->appQuitButton->activeSelf());
  EXPECT_FLOAT_EQ(view->appQuitButtonRenderer->sharedMaterial()->color().a, 0.5f);
  EXPECT_TRUE(view->background->GetComponent<Animation>()->IsPlaying(BalloonsiegeView::kIdleClip));
  EXPECT_FLOAT_EQ(view->fingerManager->maxReleaseForce, BalloonsiegeView::kMaxBallReleaseForce);

  // The bottom player flicks a balloon up the field with the mouse: a blue tower falls.
  view->ballSpawner->ClearBalls();
  view->ballSpawner->SetEnabled(false);
  GameObject* balloon = Put(Piece::Balloon, 0.0f, -3.0f);
  Frames(2);
  script->MouseDown(script->NextFrame(), 0, ScreenOf(balloon->transform().position()));
  Frames(1);
  ASSERT_TRUE(InputTouchWrapper::IsEmulatingTouch());
  ASSERT_NE(SlotCarrying(balloon), nullptr);
  for (int i = 1; i <= 5; ++i) {
    script->Pointer(script->NextFrame(), ScreenOf(FieldToWorld(0.0f, -3.0f + 0.3f * i)));
    Frames(1);
  }
  script->MouseUp(script->NextFrame(), 0, ScreenOf(FieldToWorld(0.0f, -1.5f)));
  ASSERT_TRUE(FramesUntil([&] { return Standing(view->blueTower) != "11111"; }, 120)) << "the flick knocked nothing";
  EXPECT_EQ(Standing(view->blueTower), "11011");
  view->ballSpawner->SetEnabled(true);

  // The rest of the blue castle goes: the round is the bottom (red) player's.
  Frames(60);
  SetStanding(view->blueTower, "00000");
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 2));
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalBlueScore, 0);
  EXPECT_EQ(AllPieces(), 0u);
  EXPECT_FALSE(view->ballSpawner->gameObject().activeSelf());
  EXPECT_FALSE(view->appQuitButton->activeSelf());
  const TwoPlayerWinnerGUI& cups = *Overlays().twoPlayerWinner;
  EXPECT_TRUE(cups.bottom.go->activeSelf());
  EXPECT_FALSE(cups.top.go->activeSelf());
  EXPECT_TRUE(SameColour(cups.bottom.colored->sharedMaterial()->color(), BalloonsiegeView::kRedColor));
  EXPECT_TRUE(SameColour(cups.top.colored->sharedMaterial()->color(), BalloonsiegeView::kBlueColor));

  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10)) << "the cups never ended";
  EXPECT_TRUE(EndScreen().bottomWinner);
  EXPECT_FALSE(EndScreen().topWinner);
  EXPECT_EQ(EndScreen().bottomScore, 1);
  EXPECT_EQ(EndScreen().topScore, 0);
  EXPECT_EQ(controller->gamesInformation.GetGameData("Balloonsiege")->timesPlayedAllTime, 1) << "the end screen counts the visit";

  // Replay: the towers stand again, the round wins stay.
  TapEndScreen(EndScreen().replayButton);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Intro; }, 60 * 5)) << "replay did not lead to the intro";
  EXPECT_EQ(Standing(view->blueTower), "11111");
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 10));
  SetStanding(view->redTower, "00000");
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  EXPECT_EQ(EndScreen().bottomScore, 1);
  EXPECT_EQ(EndScreen().topScore, 1);
  EXPECT_TRUE(EndScreen().topWinner);
  EXPECT_FALSE(EndScreen().bottomWinner);

  // Home, and everything of the game is put away.
  TapEndScreen(EndScreen().menuButton);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_FALSE(view->IsEnabled());
  EXPECT_FALSE(view->background->activeSelf());
  EXPECT_FALSE(view->castleRed->activeSelf());
  EXPECT_FALSE(view->castleBlue->activeSelf());
  EXPECT_FALSE(view->backgroundSoundSource->isPlaying());

  // A second showing: the round wins start over.
  EnterGame();
  EXPECT_EQ(view->totalRedScore, 0);
  EXPECT_EQ(view->totalBlueScore, 0);
  EXPECT_EQ(view->GetState(), GameState::Intro);
  // The game keeps nothing of its own in the store.
  EXPECT_FALSE(PlayerPrefs::HasKey("BS_Level"));
  EXPECT_FALSE(PlayerPrefs::HasKey("BS_WinStreak"));
  EXPECT_FALSE(Log::Contains(LogLevel::Exception, ""));
}

TEST_F(BalloonsiegeFlowTest, HoldingTheQuitButtonLeavesForTheMenuPutsThePlayAwayAndSweepsEverySplash) {
  StartPlay();
  ASSERT_TRUE(FramesUntil([&] { return AllPieces() >= 3; }, 60 * 6));
  // A splash that outlives its effect (a blob splash of the other game's kind, say).
  GameObject* stray = world.CreateObject("StraySplash");
  stray->SetTag(BalloonsiegeView::kSplashTag);
  const Vector2 button = ScreenOf(view->appQuitButton->transform().position());
  script->TouchDown(script->NextFrame(), 1, button);
  ASSERT_TRUE(FramesUntil([&] { return controller->IsInTransition(); }, 60 * 3)) << "the hold never quit";
  script->TouchUp(script->NextFrame(), 1, button);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_EQ(AllPieces(), 0u);
  for (const GameObject* g : world.FindGameObjectsWithTag(BalloonsiegeView::kSplashTag))
    EXPECT_TRUE(g->isDestroyed()) << g->name() << " was left behind";
  EXPECT_FALSE(view->ballSpawner->gameObject().activeSelf());
  EXPECT_FALSE(view->appQuitButton->activeSelf());
  for (const FingerData& slot : view->fingerManager->fingersData) EXPECT_FALSE(slot.attachedGO);
  for (const Ref<BS_CastleTower>& t : view->redTower) EXPECT_FALSE(t->towerModel->activeSelf());
}

}  // namespace
}  // namespace tf::bstest
