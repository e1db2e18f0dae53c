// The duel's rounds in the real scene: answers by scripted touches, scores, coins, difficulty,
// the shared equation stream, the boards, the clock and its overtime.
#include "tests/games/sumduel/SumduelTestSupport.h"

namespace tf::sdtest {
namespace {

// Adds nothing to the scene fixture; the separate type gives these tests a suite name of their
// own.
class SumduelRoundTest : public SumduelSceneTest {};

TEST_F(SumduelRoundTest, EnteringTheDuelRunsTheIntroIntoPlay) {
  EnterDuel();
  EXPECT_EQ(view->GetState(), GameState::Intro);
  // Equation numbers count from 1, so both players start on the same first equation.
  EXPECT_EQ(view->topPlayerEquation, 1);
  EXPECT_EQ(view->bottomPlayerEquation, 1);
  EXPECT_EQ(view->equations.size(), 1u) << "equation 1 is drawn when the intro starts";
  EXPECT_EQ(view->GetPreviousState(), GameState::None);
  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial_Sumduel", 1), 0) << "the duel has no tutorial";
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  // The InGame state begins before the boards are at rest, so a test that wants to answer must
  // wait for BothIdle as well.
  EXPECT_FALSE(BothIdle()) << "answers wait until the boards have rolled in";
  EXPECT_TRUE(FramesUntil([&] { return BothIdle(); }, 60));
}

// Every button shows the answer it stands for: a touch on the one that shows the correct
// result scores, the other one costs a point; for both players, whichever way they face.
TEST_F(SumduelRoundTest, TheButtonShowingTheCorrectResultIsTheRightAnswer) {
  StartPlay();
  struct Step {
    bool top, right;
    int topScore, bottomScore;
  };
  // Scores are running totals after each step, not changes. The fifth step takes the bottom player
  // from 0 to -1, which shows that scores have no floor at zero.
  const Step steps[] = {{false, true, 0, 1}, {true, true, 1, 1}, {true, false, 0, 1}, {false, false, 0, 0},
                        {false, false, 0, -1}, {true, true, 1, -1}};
  int coins = controller->coinsCollected;
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << (s.top ? "top " : "bottom ") << (s.right ? "right" : "wrong"));
    // Looked up again for each step because the correct side can differ from one equation to the
    // next.
    const Ref<Collider>& button = AnswerButton(s.top, s.right);
    const SD_Equation& e = view->GetEquation(s.top ? view->topPlayerEquation : view->bottomPlayerEquation);
    // The board is read before answering, since the answer moves this player on to another
    // equation.
    EXPECT_EQ(ShownNumber(BoardOn(button)), s.right ? e.correctResult : e.inCorrectResult);
    Answer(s.top, s.right);
    EXPECT_EQ(view->topPlayerScore, s.topScore);
    EXPECT_EQ(view->bottomPlayerScore, s.bottomScore);
    if (s.right) coins += 2;
    EXPECT_EQ(controller->coinsCollected, coins) << "a right answer pays round(2 or 2.5) = 2, a wrong one nothing";
  }
}

TEST_F(SumduelRoundTest, AnswersMoveTheDifficultyAndItCarriesIntoTheNextRound) {
  StartPlay();
  for (int i = 0; i < 3; ++i) Answer(false, true);
  // 3 * 0.02 = 0.06, and a wrong answer by either player takes 0.04 from the one shared
  // difficulty, leaving 0.02. The next would give -0.02 and is held at 0.
  EXPECT_NEAR(view->difficulty, 0.06f, 1e-5f);
  Answer(true, false);
  EXPECT_NEAR(view->difficulty, 0.02f, 1e-5f);
  Answer(true, false);
  EXPECT_FLOAT_EQ(view->difficulty, 0.0f) << "never below 0";
  // Brings the difficulty back to 0.02, so that the check after the new intro can tell a carried
  // value from one reset to 0.
  Answer(false, true);
  view->EnterState(GameState::Intro);  // the next round (as a replay would)
  EXPECT_NEAR(view->difficulty, 0.02f, 1e-5f);
  EXPECT_EQ(view->bottomPlayerScore, 0);
  EXPECT_EQ(view->topPlayerScore, 0);
  EXPECT_EQ(view->equations.size(), 1u);
}

TEST_F(SumduelRoundTest, BothPlayersWorkThroughOneSharedStreamAtTheirOwnPace) {
  StartPlay();
  // The second answer is wrong on purpose: a player moves on after any answer, so three answers
  // lead to equation 4.
  for (int i = 0; i < 3; ++i) Answer(false, i != 1);
  ASSERT_EQ(view->bottomPlayerEquation, 4);
  ASSERT_EQ(view->equations.size(), 4u) << "the faster player draws the new equations";
  // A copy of the stream as it stands now, to compare with what the slower player is given later.
  const std::vector<SD_Equation> drawn = view->equations;
  Answer(true, true);
  Answer(true, true);
  EXPECT_EQ(view->topPlayerEquation, 3);
  EXPECT_EQ(view->equations.size(), 4u) << "the slower player meets the same ones";
  // Equation 3 is drawn[2], because numbers count from 1 and the vector from 0.
  const SD_Equation& e = view->GetEquation(3);
  EXPECT_EQ(e.firstNumber, drawn[2].firstNumber);
  EXPECT_EQ(e.secondNumber, drawn[2].secondNumber);
  EXPECT_EQ(e.mathAction, drawn[2].mathAction);
  EXPECT_EQ(e.leftIsCorrect, drawn[2].leftIsCorrect);
}

TEST_F(SumduelRoundTest, TheAnsweredEquationMovesOntoTheCurrentBoardsDuringTheChange) {
  StartPlay();
  // Held by value, as the tap below may grow the equation vector and a growing vector can move its
  // elements.
  const SD_Equation first = view->GetEquation(1);
  Tap(1, ScreenOf(AnswerButton(false, true)));
  const SD_Equation& next = view->GetEquation(2);
  // The left board shows the correct result when leftIsCorrect is set and the wrong one otherwise.
  const int nextLeft = next.leftIsCorrect ? next.correctResult : next.inCorrectResult;
  const int firstLeft = first.leftIsCorrect ? first.correctResult : first.inCorrectResult;
  EXPECT_EQ(ShownNumber(view->bottomAnswerLeftNewDigits), nextLeft) << "the incoming boards show the next one at once";
  EXPECT_EQ(ShownNumber(view->bottomEquationNewDigits2), next.secondNumber);
  EXPECT_EQ(ShownNumber(view->bottomAnswerLeftDigits), firstLeft) << "the current boards keep it until the swap";
  // By the time the animator is idle again the swap is done, and the current boards must show what
  // the incoming ones showed before.
  ASSERT_TRUE(FramesUntil([&] { return IsIdle(view->bottomEquationAnimator); }));
  EXPECT_EQ(ShownNumber(view->bottomAnswerLeftDigits), nextLeft);
  EXPECT_EQ(ShownNumber(view->bottomEquationDigits1), next.firstNumber);
  EXPECT_EQ(ShownNumber(view->bottomEquationDigits2), next.secondNumber);
  EXPECT_EQ(ShownNumber(view->topEquationDigits1), first.firstNumber) << "the other player's boards stay";
}

TEST_F(SumduelRoundTest, BoardsShowNumbersHuggingTheSignAndExactlyOneSign) {
  // Built by hand and passed straight to the update methods, so the digits are known and no random
  // draw is involved.
  SD_Equation e;
  e.mathAction = SD_MathLogic::MathAction::Addition;
  e.firstNumber = 7;
  e.secondNumber = 12;
  e.correctResult = 19;
  e.inCorrectResult = 0;
  e.leftIsCorrect = false;
  view->UpdateEquation(e, view->bottomEquationDigits1, view->bottomEquationDigits2, view->bottomEquationMinus.Get(),
                       view->bottomEquationMultiply.Get(), view->bottomEquationPlus.Get(),
                       view->bottomEquationDivide.Get());
  auto shown = [](const Ref<Renderer>& r) { return r->gameObject().activeSelf(); };
  // Each number has two digit slots. A one-digit first number uses slot 1 and leaves slot 0 off,
  // while 12 fills both.
  EXPECT_FALSE(shown(view->bottomEquationDigits1[0])) << "7 sits right-aligned, next to the sign";
  EXPECT_TRUE(shown(view->bottomEquationDigits1[1]));
  EXPECT_EQ(ShownNumber(view->bottomEquationDigits1), 7);
  EXPECT_EQ(ShownNumber(view->bottomEquationDigits2), 12);
  EXPECT_TRUE(shown(view->bottomEquationPlus));
  EXPECT_FALSE(shown(view->bottomEquationMinus));
  EXPECT_FALSE(shown(view->bottomEquationMultiply));
  EXPECT_FALSE(shown(view->bottomEquationDivide));

  // With leftIsCorrect false the wrong 0 goes to the left board and the correct 19 to the right
  // one.
  view->UpdateAnswer(e, view->bottomAnswerLeftDigits, view->bottomAnswerRightDigits);
  EXPECT_EQ(ShownNumber(view->bottomAnswerLeftDigits), 0) << "a 0 shows as one glyph";
  EXPECT_TRUE(shown(view->bottomAnswerLeftDigits[0])) << "the left board's number hugs its left";
  EXPECT_FALSE(shown(view->bottomAnswerLeftDigits[1]));
  EXPECT_EQ(ShownNumber(view->bottomAnswerRightDigits), 19);

  e.mathAction = SD_MathLogic::MathAction::Division;
  // The generator draws divisors from 1 up; this 0 is never divided by and just tests how a lone
  // zero is laid out.
  e.secondNumber = 0;
  view->UpdateEquation(e, view->bottomEquationDigits1, view->bottomEquationDigits2, view->bottomEquationMinus.Get(),
                       view->bottomEquationMultiply.Get(), view->bottomEquationPlus.Get(),
                       view->bottomEquationDivide.Get());
  EXPECT_TRUE(shown(view->bottomEquationDigits2[0])) << "a 0 after the sign sits next to it";
  EXPECT_FALSE(shown(view->bottomEquationDigits2[1]));
  EXPECT_TRUE(shown(view->bottomEquationDivide));
  // The plus from the first call must go off again, or two signs would show at once.
  EXPECT_FALSE(shown(view->bottomEquationPlus));
}

TEST_F(SumduelRoundTest, TheClockEndsTheRoundOnceTheScoresDiffer) {
  StartPlay();
  Answer(false, true);
  EXPECT_FLOAT_EQ(view->GetMaxPlayTime(), 15);
  // No round has been won, so the limit is 15 s and the remaining 0.1 s has to pass within ten
  // frames.
  view->time = 14.9f;
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::InGame; }, 10));
  EXPECT_EQ(view->GetState(), GameState::Winner);
  EXPECT_EQ(view->bottomPlayerVictories, 1);
  EXPECT_EQ(view->topPlayerVictories, 0);
}

TEST_F(SumduelRoundTest, LevelScoresPlayOnAtOneSecondUntilTheTieBreaks) {
  StartPlay();
  // The frames that follow carry the clock well past 15 s while the score is still 0:0.
  view->time = 14.5f;
  Frames(120);
  EXPECT_EQ(view->GetState(), GameState::InGame) << "level at the end of the clock: play goes on";
  // The raw remainder is negative by now; level scores hold it at 1, and the animator parameter
  // receives the same held value.
  EXPECT_FLOAT_EQ(view->GetTimeLeft(), 1);
  EXPECT_FLOAT_EQ(view->bottomEquationAnimator->GetFloat("GameTimeLeft"), 1);
  EXPECT_NEAR(view->clockProgress->transform().localPosition().z, -1, 1e-5f) << "the hand holds at the end";
  EXPECT_TRUE(view->endCountdownNotified);

  // Scripted for the next frame and followed by single frames, so the order can be seen: the score
  // changes first, and the end-of-round check acts on it one frame later.
  script->Tap(script->NextFrame(), 1, ScreenOf(AnswerButton(true, true)));
  Frames(1);
  EXPECT_EQ(view->topPlayerScore, 1);
  EXPECT_EQ(view->GetState(), GameState::InGame) << "the answer lands in this frame";
  Frames(1);
  EXPECT_EQ(view->GetState(), GameState::Winner) << "and ends the round in the next";
  EXPECT_EQ(view->topPlayerVictories, 1);
}

TEST_F(SumduelRoundTest, TheLastSecondsSoundIsNotedOncePerRound) {
  StartPlay();
  Answer(false, true);
  // Placed just above 3 s left: the first frame must not set the flag yet, and the four after it
  // must carry the clock past the point where it is set.
  view->time = 11.95f;
  Frames(1);
  EXPECT_FALSE(view->endCountdownNotified) << "3.05 s left";
  Frames(4);
  EXPECT_TRUE(view->endCountdownNotified);
  // A new round has to clear the flag, or the sound would be noted in the first round alone.
  view->EnterState(GameState::Intro);
  EXPECT_FALSE(view->endCountdownNotified) << "each round starts quiet";
}

TEST_F(SumduelRoundTest, TugLineClockHandAndButtonsFollowThePlay) {
  StartPlay();
  GameObject* line = view->backgroundColorsGUI.Get();
  const float startZ = view->gameObject().transform().position().z;
  EXPECT_NEAR(line->transform().position().z, startZ, 0.05f) << "level scores: the middle";
  for (int i = 0; i < 3; ++i) Answer(true, true);
  Frames(120);
  // 4.8 * (1 - 0.75^3) = 2.775, with positive z towards the top player. The line eases there, so
  // the frames before this let it settle.
  EXPECT_NEAR(line->transform().position().z, 2.775f, 0.02f) << "a lead of 3 for the top player";
  EXPECT_EQ(line->transform().position().x, view->gameObject().transform().position().x) << "only z moves";

  view->time = 7.5f;
  Frames(1);
  // The frame just run added kFrame to the time, so the hand stands slightly past the half, at
  // about -0.5.
  EXPECT_NEAR(view->clockProgress->transform().localPosition().z, -(7.5f + kFrame) / 15.0f, 1e-3f);

  Tap(1, ScreenOf(AnswerButton(false, false)));
  Color c = view->bottomButtonColoring[0]->sharedMaterial()->color();
  // The tint fades from the moment of the answer, so the test compares red with green and does not
  // expect an exact colour.
  EXPECT_GT(c.r, c.g) << "a wrong answer tints the player's buttons red";
  EXPECT_TRUE(view->animateWrongAnswerFXBottom);
  EXPECT_FALSE(view->animateBottomScreenFlash) << "no sweep for a wrong answer";
  // Long enough for both the fade to white and the wrong-answer effect to finish; the effect's
  // texture offset must then be back at 0.
  Frames(90);
  c = view->bottomButtonColoring[0]->sharedMaterial()->color();
  EXPECT_NEAR(c.g, 1, 0.02f) << "and they fade back to white";
  EXPECT_FALSE(view->animateWrongAnswerFXBottom) << "the effect has run out";
  EXPECT_EQ(view->wrongAnswerFXBottom->sharedMaterial()->mainTextureOffset(), Vector2(0, 0));
}

// A round runs until the scores differ, so a duel one player walks away from must be left with
// the back key: once, through the transition to the menu, with the purse stored; the round
// stands still meanwhile (no clock, no answers, no cups).
TEST_F(SumduelRoundTest, TheBackKeyLeavesARoundForTheMenuOnce) {
  StartPlay();
  // Earns coins first, so that the stored purse differs from the default of 0 used when reading it
  // back.
  Answer(false, true);
  const int purse = controller->coinsCollected;
  ASSERT_GT(purse, 0);
  // Taken before the key press: the clock must still read this value after the 30 frames of
  // leaving.
  const float time = view->time;
  script->Key(script->NextFrame(), KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(controller->IsInTransition());
  EXPECT_EQ(controller->nextState, ControllerState::MainMenu);
  // The purse is stored in the frame of the press, without waiting for the transition to end.
  EXPECT_EQ(PlayerPrefs::GetInt(MainController::kPurseKey, 0), purse);
  Frames(30);
  EXPECT_EQ(view->GetState(), GameState::InGame) << "no cups while the duel is being left";
  EXPECT_FLOAT_EQ(view->time, time) << "the round's clock stands from the press on";
  // Waits for the transition to finish as well as for the state, so the checks below see the menu
  // at rest.
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  EXPECT_FALSE(view->IsEnabled());
  EXPECT_FALSE(world.quitRequested()) << "the same press must not also quit from the menu";
}

TEST_F(SumduelRoundTest, HidingTheViewSwitchesTheTableOff) {
  StartPlay();
  controller->TransitionToState(ControllerState::MainMenu);
  // Waits for the state alone, so the table must be off as soon as the controller reports the
  // menu, even if the transition is still running.
  ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu; }));
  EXPECT_FALSE(view->clock->activeSelf());
  EXPECT_FALSE(view->bottomEquation->activeSelf());
  EXPECT_FALSE(view->topAnswer->activeSelf());
  EXPECT_FALSE(view->backgroundColors->gameObject().activeSelf());
  // The duel's camera goes off with its objects, so it no longer draws once the view is hidden.
  EXPECT_FALSE(view->mainCamera->gameObject().activeSelf());
}

}  // namespace
}  // namespace tf::sdtest
