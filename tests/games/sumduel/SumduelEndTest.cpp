// The end of a round: the winner, the cups, the two-player end screen with the visit's cup
// copies, and round wins kept over replays (but not over a new visit).
#include "tests/games/sumduel/SumduelTestSupport.h"

#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

namespace tf::sdtest {
namespace {

// Adds steps for a whole round and a replay. A failed ASSERT inside these helpers returns from the
// helper alone; the calling test carries on with its next line.
class SumduelEndTest : public SumduelSceneTest {
 protected:
  TwoPlayerWinnerGUI* Cups() { return controller->sharedGUI->twoPlayerWinner.Get(); }
  TwoPlayerEndGameGUI* EndScreen() { return controller->sharedGUI->twoPlayerEndGame.Get(); }

  // Plays a round that `topWins`, from play to the end screen resting in "idle".
  void WinRound(bool topWins) {
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame && BothIdle(); }));
    // A right answer from a fresh 0:0 makes the scores differ; with level scores the clock would
    // be held and the round would not end.
    Answer(topWins, true);
    // The limit is read from the view because it grows with round wins: 15 s in the first round,
    // 16 s in the second.
    view->time = view->GetMaxPlayTime() - 0.05f;
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 10)) << "the cups never ended";
    ASSERT_NE(EndScreen(), nullptr);
    // Reaching EndGame is not enough for a click, so the helper also waits until the buttons are
    // live.
    ASSERT_TRUE(FramesUntil([&] { return EndScreen()->AreButtonsLive(); }, 60 * 10));
  }
  void ClickReplay() {
    Camera* camera = EndScreen()->guiCamera.Get();
    ASSERT_NE(camera, nullptr);
    // The click goes through the real input path: the button's world centre is projected to a
    // screen point and scripted for the coming frame. The end screen must already be up, as after
    // WinRound.
    Vector3 p = camera->WorldToScreenPoint(EndScreen()->replayButton->bounds().center);
    script->Click(script->NextFrame(), 0, Vector2(p.x, p.y));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Intro; }, 60 * 5)) << "replay did not restart";
  }
};

TEST_F(SumduelEndTest, TheWinnerTakesTheCupTheRoundAndTheTugLine) {
  StartPlay();
  Answer(false, true);
  // Bottom stands at 1 and top at -1, so the bottom player wins when the clock runs out.
  Answer(true, false);
  // No round has been won yet, so the limit is 15 s and 0.05 s remain.
  view->time = 14.95f;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Winner; }, 10));
  EXPECT_EQ(view->bottomPlayerVictories, 1);
  EXPECT_EQ(view->topPlayerVictories, 0);
  ASSERT_NE(Cups(), nullptr);
  EXPECT_TRUE(Cups()->IsActive());
  EXPECT_TRUE(Cups()->bottom.go->activeSelf()) << "the bottom player won";
  EXPECT_FALSE(Cups()->top.go->activeSelf());
  // Gives the tug line time to travel and the boards time to start leaving.
  Frames(60);
  EXPECT_NEAR(view->backgroundColorsGUI->transform().position().z, -4.8f, 0.05f) << "to the winner's edge";
  EXPECT_FLOAT_EQ(view->clockProgress->transform().localPosition().z, -1);
  // Either state is accepted, since the roll-out may already have finished by now.
  EXPECT_TRUE(view->bottomEquationAnimator->GetCurrentAnimatorStateInfo(0).IsName("Rollout") ||
              view->bottomEquationAnimator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
  EXPECT_TRUE(view->clock->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("outro") ||
              view->clock->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
}

TEST_F(SumduelEndTest, TheEndScreenShowsRoundWinsWithCupsInTheVisitsColour) {
  EnterDuel();
  WinRound(false);
  TwoPlayerEndGameGUI* screen = EndScreen();
  EXPECT_TRUE(screen->IsActive());
  EXPECT_EQ(screen->bottomScore, 1);
  EXPECT_EQ(screen->topScore, 0);
  EXPECT_TRUE(screen->bottomWinner);
  EXPECT_FALSE(screen->topWinner);
  EXPECT_FALSE(screen->numberOfShopItems.has_value()) << "the duel has no shop";

  ASSERT_NE(view->TopCupMaterial(), nullptr);
  ASSERT_NE(view->BottomCupMaterial(), nullptr);
  // The two halves need separate copies, and both take the visit's colour offset while the scene's
  // own material keeps an offset of 0.
  EXPECT_NE(view->TopCupMaterial(), view->BottomCupMaterial());
  EXPECT_NE(view->TopCupMaterial(), view->endGameCupMaterial) << "the scene's material is copied, not changed";
  EXPECT_EQ(screen->top.cup->sharedMaterial(), view->TopCupMaterial());
  EXPECT_EQ(screen->bottom.cup->sharedMaterial(), view->BottomCupMaterial());
  for (const std::shared_ptr<Material>& m : {view->TopCupMaterial(), view->BottomCupMaterial()})
    EXPECT_EQ(m->GetTextureOffset("_MainTex2"), view->colorOffset);
  EXPECT_EQ(view->endGameCupMaterial->GetTextureOffset("_MainTex2"), Vector2(0, 0));
  EXPECT_EQ(view->backgroundColors->sharedMaterial()->mainTextureOffset(), view->colorOffset);
}

// Replays keep the round wins (and lengthen the clock); the cup copies are made once and
// reused, only their colour offset follows the visit.
TEST_F(SumduelEndTest, ReplaysKeepRoundWinsAndReuseTheCupCopies) {
  EnterDuel();
  WinRound(false);
  // Holding the pointers keeps the first copies alive, so a later match means the same object and
  // not a new one at a reused address.
  const std::shared_ptr<Material> top = view->TopCupMaterial();
  const std::shared_ptr<Material> bottom = view->BottomCupMaterial();
  const float difficulty = view->difficulty;

  ClickReplay();
  EXPECT_EQ(view->bottomPlayerVictories, 1);
  EXPECT_EQ(view->topPlayerVictories, 0);
  EXPECT_EQ(view->bottomPlayerScore, 0);
  // A replay starts a new stream with just its first equation, while difficulty and round wins
  // carry over.
  EXPECT_EQ(view->equations.size(), 1u);
  // 15 s plus the one round won so far.
  EXPECT_FLOAT_EQ(view->GetMaxPlayTime(), 16);
  EXPECT_FLOAT_EQ(view->difficulty, difficulty);

  WinRound(true);
  // Each side has now won one round, so the end screen shows the running totals and not just the
  // last result.
  EXPECT_EQ(EndScreen()->topScore, 1);
  EXPECT_EQ(EndScreen()->bottomScore, 1);
  EXPECT_TRUE(EndScreen()->topWinner);
  EXPECT_EQ(view->TopCupMaterial(), top) << "no new copies for a second round";
  EXPECT_EQ(view->BottomCupMaterial(), bottom);
  EXPECT_EQ(EndScreen()->top.cup->sharedMaterial(), top);

  // A new visit clears the round wins; the same copies take the new visit's colour.
  controller->TransitionToState(ControllerState::MainMenu);
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  // A new visit may get the same colour as before, which would prove nothing about the copies, so
  // the duel is re-entered up to 20 times until the colour differs.
  for (int visit = 0; visit < 20 && view->colorOffset == top->GetTextureOffset("_MainTex2"); ++visit) {
    controller->TransitionToState(ControllerState::Sumduel);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Sumduel; }));
    EXPECT_EQ(view->topPlayerVictories, 0);
    EXPECT_EQ(view->bottomPlayerVictories, 0);
    // Leaves the loop while still in the duel; going back to the menu first would leave WinRound
    // without a round to play.
    if (view->colorOffset != top->GetTextureOffset("_MainTex2")) break;
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }
  ASSERT_NE(view->colorOffset, top->GetTextureOffset("_MainTex2")) << "the background colour never changed";
  WinRound(false);
  EXPECT_EQ(view->TopCupMaterial(), top);
  // The copies still had the old offset before this round, so the new one was written to the same
  // objects on the way to the end screen.
  EXPECT_EQ(top->GetTextureOffset("_MainTex2"), view->colorOffset);
  EXPECT_EQ(bottom->GetTextureOffset("_MainTex2"), view->colorOffset);
  EXPECT_EQ(EndScreen()->bottomScore, 1) << "round wins counted afresh";
  EXPECT_EQ(EndScreen()->topScore, 0);
}

}  // namespace
}  // namespace tf::sdtest
