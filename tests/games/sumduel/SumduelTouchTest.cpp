// How touches answer: only new touches, only on the player's own buttons, only while the
// player's board rests in "Idle", and at most once per equation per player even when several of
// the player's touches begin in one frame.
#include "tests/games/sumduel/SumduelTestSupport.h"

namespace tf::sdtest {
namespace {

class SumduelTouchTest : public SumduelSceneTest {
 protected:
  void SetUp() override {
    SumduelSceneTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    StartPlay();
  }
  // Fingers down together in the next frame (stepped), up in the one after.
  void TouchTogether(const std::vector<Vector2>& at) {
    const int frame = script->NextFrame();
    for (size_t i = 0; i < at.size(); ++i) script->Tap(frame, static_cast<int64_t>(10 + i), at[i]);
    Frames(1);
  }
};

TEST_F(SumduelTouchTest, TwoTouchesOfOnePlayerBeginningTogetherAnswerOnce) {
  struct Case {
    bool first, second;  // right answers?
  };
  const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  int expectedScore = 0;
  int expectedEquation = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << "," << c.second);
    const int purse = controller->coinsCollected;
    TouchTogether({ScreenOf(AnswerButton(false, c.first)), ScreenOf(AnswerButton(false, c.second))});
    expectedScore += c.first ? 1 : -1;
    ++expectedEquation;
    EXPECT_EQ(view->bottomPlayerScore, expectedScore) << "only the first touch of the list answers";
    EXPECT_EQ(view->bottomPlayerEquation, expectedEquation) << "one equation used up, not two";
    EXPECT_EQ(controller->coinsCollected, purse + (c.first ? 2 : 0));
    ASSERT_TRUE(FramesUntil([&] { return IsIdle(view->bottomEquationAnimator); }));
  }
  EXPECT_EQ(view->topPlayerEquation, 1);
}

TEST_F(SumduelTouchTest, BothPlayersAnswerOnceEachInTheSameFrame) {
  TouchTogether({ScreenOf(AnswerButton(false, true)), ScreenOf(AnswerButton(true, false)),
                 ScreenOf(AnswerButton(false, false)), ScreenOf(AnswerButton(true, true))});
  EXPECT_EQ(view->bottomPlayerScore, 1);
  EXPECT_EQ(view->topPlayerScore, -1);
  EXPECT_EQ(view->bottomPlayerEquation, 2);
  EXPECT_EQ(view->topPlayerEquation, 2);
  EXPECT_EQ(view->equations.size(), 2u);
}

TEST_F(SumduelTouchTest, ATouchMeetingBothButtonsCountsForTheLeftOne) {
  // Lay the right button over the left one so one ray meets both.
  Transform& right = view->bottomRightAnswerCollider->transform();
  right.SetPosition(view->bottomLeftAnswerCollider->transform().position());
  const SD_Equation& e = view->GetEquation(1);
  const bool leftIsRight = e.leftIsCorrect;
  Tap(1, ScreenOf(view->bottomLeftAnswerCollider));
  EXPECT_EQ(view->bottomPlayerScore, leftIsRight ? 1 : -1);
  EXPECT_EQ(view->bottomPlayerEquation, 2);
}

TEST_F(SumduelTouchTest, APlayerWaitsForTheirBoardBeforeTheNextAnswer) {
  Tap(1, ScreenOf(AnswerButton(false, true)));
  ASSERT_EQ(view->bottomPlayerScore, 1);
  // Tapping on during the change does nothing, for as long as it lasts.
  int ignored = 0;
  while (!IsIdle(view->bottomEquationAnimator) && ignored < 60) {
    Tap(2, ScreenOf(AnswerButton(false, true)));
    ++ignored;
  }
  EXPECT_GT(ignored, 3);
  EXPECT_EQ(view->bottomPlayerScore, 1);
  EXPECT_EQ(view->bottomPlayerEquation, 2);
  Tap(3, ScreenOf(AnswerButton(false, true)));
  EXPECT_EQ(view->bottomPlayerScore, 2) << "back in Idle the next tap counts";
}

TEST_F(SumduelTouchTest, HeldAndMovedTouchesNeverAnswer) {
  // A finger that came down during the change and stays there.
  Tap(1, ScreenOf(AnswerButton(false, true)));
  const Vector2 button = ScreenOf(AnswerButton(false, true));
  script->TouchDown(script->NextFrame(), 2, button);
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return IsIdle(view->bottomEquationAnimator); }));
  Frames(30);
  EXPECT_EQ(view->bottomPlayerScore, 1);
  EXPECT_EQ(view->bottomPlayerEquation, 2);
  script->TouchUp(script->NextFrame(), 2, button);
  Frames(1);

  // A finger that lands beside the buttons and slides onto one.
  const Vector2 off(Screen::width() * 0.5f, Screen::height() * 0.5f);
  script->Drag(script->NextFrame(), 3, off, ScreenOf(AnswerButton(false, true)), 10);
  Frames(12);
  EXPECT_EQ(view->bottomPlayerScore, 1);
  EXPECT_EQ(view->bottomPlayerEquation, 2);
}

TEST_F(SumduelTouchTest, TouchesOffTheButtonsOrOutsidePlayDoNothing) {
  Tap(1, Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f));  // the clock
  Tap(1, Vector2(4, 4));                                             // a corner
  EXPECT_EQ(view->bottomPlayerEquation, 1);
  EXPECT_EQ(view->topPlayerEquation, 1);

  view->EnterState(GameState::Winner);
  Tap(1, ScreenOf(AnswerButton(false, true)));
  EXPECT_EQ(view->bottomPlayerScore, 0) << "no answers once the round is over";
}

// On a desktop a left click is a touch, the right mouse button puts a finger down where the
// pointer is, and a left press while it is held is a second one.
TEST_F(SumduelTouchTest, TheMousePlaysThroughTheTwoFingerEmulation) {
  script->Click(script->NextFrame(), 0, ScreenOf(AnswerButton(false, true)));
  Frames(2);
  EXPECT_EQ(view->bottomPlayerScore, 1) << "a left click answers";
  EXPECT_EQ(view->bottomPlayerEquation, 2);
  ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));

  const Vector2 right = ScreenOf(AnswerButton(false, true));
  script->Click(script->NextFrame(), 1, right);
  Frames(2);
  EXPECT_EQ(view->bottomPlayerScore, 2);
  ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));

  // Right button held on the bottom player's button, then a left press on the top player's.
  const Vector2 bottom = ScreenOf(AnswerButton(false, true));
  const Vector2 top = ScreenOf(AnswerButton(true, true));
  script->MouseDown(script->NextFrame(), 1, bottom);
  Frames(1);
  script->Pointer(script->NextFrame(), top);
  script->MouseDown(script->NextFrame() + 1, 0, top);
  Frames(3);
  script->MouseUp(script->NextFrame(), 0, top);
  script->MouseUp(script->NextFrame(), 1, top);
  Frames(2);
  EXPECT_EQ(view->bottomPlayerScore, 3);
  EXPECT_EQ(view->topPlayerScore, 1);
}

}  // namespace
}  // namespace tf::sdtest
