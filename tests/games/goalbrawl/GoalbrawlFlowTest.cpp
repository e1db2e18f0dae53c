// A whole visit, headless, through the real scene and the shared overlays: the menu tile, the
// tutorial of the first visit, the intro countdown, a round played out by scripted flicks, the
// winner cups, the end screen, a replay, the way back to the menu, and a second visit; and the
// hold-to-quit button. Pointer taps and finger flicks go through the real input module.
#include "tests/games/goalbrawl/GoalbrawlTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tf::gbtest {
namespace {

class GoalbrawlFlowTest : public GoalbrawlSceneTest {
 protected:
  SharedGUI& Overlays() const { return *controller->sharedGUI; }
  TwoPlayerEndGameGUI& EndScreen() const { return *Overlays().twoPlayerEndGame; }

  // A tap of the primary pointer (the mouse) at a screen point: down now, up next frame.
  void Click(Vector2 at) {
    script->Click(script->NextFrame(), 0, at);
    Frames(2);
  }
  void TapMenuTile() {
    MainMenuView& menu = *controller->mainMenuView;
    ASSERT_TRUE(FramesUntil([&] { return !controller->IsInTransition(); }));
    Frames(120);  // the page rolls in before its tiles take taps
    const Vector3 p = menu.mainCamera->WorldToScreenPoint(menu.goalbrawlCollider->bounds().center);
    Click(Vector2(p.x, p.y));
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Goalbrawl && !controller->IsInTransition(); }))
        << "the Goalbrawl tile did not start the game";
  }
  void TapEndScreen(const Ref<Renderer>& button) {
    ASSERT_TRUE(FramesUntil([&] {
      Animator* a = EndScreen().endGameAnimator.Get();
      return a && a->GetCurrentAnimatorStateInfo(0).IsName(EndGameGUI::kIdleState);
    }, 60 * 10)) << "the end screen never settled";
    const Vector3 p = Overlays().mainCamera->WorldToScreenPoint(button->bounds().center);
    Click(Vector2(p.x, p.y));
  }

  // Flicks resting balls at the far gate of one player until that player has won the round.
  void PlayRoundFor(bool bottomPlayer) {
    int64_t finger = bottomPlayer ? 10 : 20;
    int& score = bottomPlayer ? view->redScore : view->blueScore;
    const Vector3 gate = GateMouth(bottomPlayer);
    for (int attempt = 0; attempt < 200 && view->GetState() == GameState::InGame; ++attempt) {
      GameObject* ball = nullptr;
      for (GameObject* b : Bodies())
        if (Magnitude(b->GetComponent<Rigidbody>()->velocity()) < 0.3f) ball = b;
      if (!ball) {
        Frames(10);
        continue;
      }
      const Vector3 from = ball->transform().position();
      Vector3 d = gate - from;
      d.y = 0;
      const Vector3 to = from + Normalized(d) * 3.0f;
      const int before = score;
      Flick(finger++, ScreenOf(from), ScreenOf(to), 6);
      FramesUntil([&] { return score != before || view->GetState() != GameState::InGame; }, 90);
    }
    ASSERT_EQ(view->GetState(), GameState::Winner) << "the round never ended: " << view->redScore << ":" << view->blueScore;
    EXPECT_EQ(score, GoalbrawlView::kGoalsToWin);
  }
};

TEST_F(GoalbrawlFlowTest, AVisitFromTheMenuTileThroughTwoRoundsAndBackAndASecondVisit) {
  ASSERT_TRUE(GameBaseView::IsTutorialEnabled("Goalbrawl"));
  TapMenuTile();
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));

  // First visit: the tutorial, its puck, then the intro.
  ASSERT_EQ(view->GetState(), GameState::Tutorial);
  GoalbrawlTutorialView& tutorial = *view->gameTutorialView;
  ASSERT_TRUE(FramesUntil([&] { return tutorial.tutorialPuck.Get() != nullptr; }, 60 * 5)) << "no tutorial puck";
  EXPECT_GE(tutorial.GetCurrentFrame(), GoalbrawlTutorialView::kFirstPuckFrom);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Intro; }, 60 * 20)) << "the tutorial never ended";
  EXPECT_FALSE(GameBaseView::IsTutorialEnabled("Goalbrawl"));
  EXPECT_EQ(tutorial.tutorialPuck.Get(), nullptr) << "the tutorial takes its puck with it";
  EXPECT_TRUE(Overlays().twoPlayerIntro->IsActive());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 10)) << "the countdown never ended";
  EXPECT_TRUE(view->appQuitButton->activeSelf());

  // Round one to the bottom player.
  const int purse = controller->coinsCollected;
  PlayRoundFor(true);
  EXPECT_EQ(controller->coinsCollected - purse, 2 * (view->redScore + view->blueScore));
  EXPECT_EQ(view->totalRedScore, 1);
  EXPECT_EQ(view->totalBlueScore, 0);
  EXPECT_TRUE(Overlays().twoPlayerWinner->IsActive());
  EXPECT_TRUE(Bodies().empty());
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10)) << "the cups never ended";
  EXPECT_TRUE(EndScreen().IsActive());
  EXPECT_EQ(EndScreen().bottomScore, 1);
  EXPECT_EQ(EndScreen().topScore, 0);
  EXPECT_TRUE(EndScreen().bottomWinner);
  EXPECT_FALSE(EndScreen().topWinner);

  // Replay keeps the round wins and starts a fresh round.
  TapEndScreen(EndScreen().replayButton);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Intro; }, 60 * 5)) << "replay did not lead to the intro";
  EXPECT_EQ(view->totalRedScore, 1);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 10));
  EXPECT_EQ(view->redScore, 0);
  EXPECT_EQ(view->blueScore, 0);

  // Round two to the top player; the end screen shows one round each.
  PlayRoundFor(false);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10));
  EXPECT_EQ(EndScreen().bottomScore, 1);
  EXPECT_EQ(EndScreen().topScore, 1);
  EXPECT_TRUE(EndScreen().topWinner);

  // The menu button leads home; everything of the game is put away.
  TapEndScreen(EndScreen().menuButton);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_FALSE(view->IsEnabled());
  EXPECT_FALSE(view->stadium->activeSelf());
  EXPECT_FALSE(view->crowd->activeSelf());
  EXPECT_FALSE(view->fingerManager->enabled());

  // A second visit: no tutorial, and the round wins start over.
  TapMenuTile();
  EXPECT_EQ(view->totalRedScore, 0);
  EXPECT_EQ(view->totalBlueScore, 0);
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));
  EXPECT_EQ(view->GetState(), GameState::Intro);
  EXPECT_FALSE(Log::Contains(LogLevel::Exception, ""));
}

TEST_F(GoalbrawlFlowTest, HoldingTheQuitButtonLeavesForTheMenuAndPutsThePlayAway) {
  StartPlay();
  ASSERT_TRUE(FramesUntil([&] { return Bodies().size() >= 3; }, 60 * 5));
  const Vector2 button = ScreenOf(view->appQuitButton->transform().position());
  script->TouchDown(script->NextFrame(), 1, button);
  ASSERT_TRUE(FramesUntil([&] { return controller->IsInTransition(); }, 60 * 3)) << "the hold never quit";
  script->TouchUp(script->NextFrame(), 1, button);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_TRUE(Bodies().empty());
  EXPECT_TRUE(world.FindGameObjectsWithTag(GoalbrawlView::kSplashTag).empty());
  EXPECT_FALSE(view->ballSpawner->enabled());
  EXPECT_FALSE(view->appQuitButton->activeSelf());
  EXPECT_FALSE(view->backgroundSoundSource->isPlaying());
}

// The sound switch silences all sound, the stadium's music too: what the mixer puts out during
// play is silence while the switch is off, and the music again once it is back on.
TEST_F(GoalbrawlFlowTest, TheSoundSwitchSilencesTheMusic) {
  StartPlay();
  Frames(90);  // the music is at full volume after the run's first second
  ASSERT_TRUE(view->backgroundSoundSource->isPlaying());
  AudioMixer& mixer = AudioSystem::Of(world).mixer();
  auto loudest = [&mixer] {
    std::vector<float> out(2 * 4096);
    mixer.Render(out.data(), 4096);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
  };
  ApplicationSettings::SetSoundsEnabled(false);
  Frames(1);
  EXPECT_EQ(loudest(), 0.0f) << "the music plays on with the sound switched off";
  ApplicationSettings::SetSoundsEnabled(true);
  Frames(1);
  EXPECT_GT(loudest(), 0.01f);
}

TEST_F(GoalbrawlFlowTest, OtherDuelsFindTheCupThroughTheController) {
  ASSERT_NE(view->endGameCupMaterial, nullptr);
  EXPECT_EQ(GoalbrawlView::Of(controller)->endGameCupMaterial, view->endGameCupMaterial);
  EXPECT_EQ(GoalbrawlView::Of(nullptr), nullptr);
}

}  // namespace
}  // namespace tf::gbtest
