/*
 * Checks the duel's rule functions by calling them directly with plain numbers, without a scene or
 * a controller. Several tests run a table of cases through one function, mostly against literal
 * expected values. The step functions take a current value and return the next one, so those tests
 * feed the result back in, frame by frame. FlashStep also clears a running flag that the caller
 * owns, and that flag ends its loop.
 */
#include "games/sumduel/SD_DuelRules.h"

#include <gtest/gtest.h>

namespace tf::SD_DuelRules {
namespace {

TEST(SD_DuelRulesTest, RoundClockGrowsWithRoundsWonAndIsCappedAt30) {
  struct Case {
    int top, bottom;
    float expected;
  };
  // The clock is 15 s plus one per round won by either side: 3:2 gives 20, 7:8 reaches 30 exactly,
  // and 20:20 would give 55 without the cap.
  const Case cases[] = {{0, 0, 15}, {1, 0, 16}, {3, 2, 20}, {7, 8, 30}, {15, 0, 30}, {20, 20, 30}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(GetMaxPlayTime(c.top, c.bottom), c.expected) << c.top << ":" << c.bottom;
}

TEST(SD_DuelRulesTest, LevelScoresHoldTheClockAtOneSecond) {
  EXPECT_FLOAT_EQ(GetTimeLeft(15, 5, false), 10);
  EXPECT_FLOAT_EQ(GetTimeLeft(15, 5, true), 10);
  // 15 - 14.5 leaves 0.5, which level scores raise to 1; with differing scores the result may go
  // below zero, as 15 - 16 = -1 shows.
  EXPECT_FLOAT_EQ(GetTimeLeft(15, 14.5f, true), 1) << "overtime floor while level";
  EXPECT_FLOAT_EQ(GetTimeLeft(15, 20, true), 1);
  EXPECT_FLOAT_EQ(GetTimeLeft(15, 16, false), -1) << "no floor once the scores differ";
}

TEST(SD_DuelRulesTest, DifficultyStepsAndItsBounds) {
  float d = 0;
  // A right answer adds 0.02 and a wrong one takes 0.04, so nine right ones give 0.18. The
  // tolerance absorbs float error from the repeated sums.
  for (int i = 0; i < 9; ++i) d = DifficultyAfterRightAnswer(d);
  EXPECT_NEAR(d, 0.18f, 1e-5f);
  EXPECT_NEAR(DifficultyAfterWrongAnswer(d), 0.14f, 1e-5f);
  // 0.02 - 0.04 would be negative and is held at 0; 0.99 + 0.02 is held at 1.
  EXPECT_FLOAT_EQ(DifficultyAfterWrongAnswer(0.02f), 0.0f);
  EXPECT_FLOAT_EQ(DifficultyAfterWrongAnswer(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(DifficultyAfterRightAnswer(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(DifficultyAfterRightAnswer(1.0f), 1.0f);
}

TEST(SD_DuelRulesTest, WhichScreenSideIsTheRightAnswer) {
  struct Case {
    bool top, hitLeft, leftIsCorrect, right;
  };
  // The top player's screen-left button is their right-hand one.
  const Case cases[] = {
      {false, true, true, true},  {false, true, false, false}, {false, false, true, false}, {false, false, false, true},
      {true, true, true, false},  {true, true, false, true},   {true, false, true, true},   {true, false, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsRightAnswer(c.top, c.hitLeft, c.leftIsCorrect), c.right)
        << "top " << c.top << " left " << c.hitLeft << " leftIsCorrect " << c.leftIsCorrect;
}

TEST(SD_DuelRulesTest, TugTargetByPhaseAndLead) {
  struct Case {
    Phase phase;
    int top, bottom;
    float expected;
  };
  // In play the target is 4.8 * (1 - 0.75^lead), positive towards the top player: a lead of 3
  // gives 4.8 * (1 - 0.421875) = 2.775. Winner and Other go straight to the leader's full 4.8, or
  // to 0 when level.
  const Case cases[] = {
      {Phase::Intro, 5, 0, 0},
      {Phase::InGame, 0, 0, 0},
      {Phase::InGame, -2, -2, 0},
      {Phase::InGame, 1, 0, 1.2f},
      {Phase::InGame, 2, 0, 4.8f * (1 - 0.5625f)},
      {Phase::InGame, 3, 0, 2.775f},
      {Phase::InGame, -1, 2, -2.775f},
      {Phase::Winner, 4, 3, 4.8f},
      {Phase::Winner, 3, 4, -4.8f},
      {Phase::Other, 1, 9, -4.8f},
      {Phase::Other, 2, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TugTarget(c.phase, c.top, c.bottom), c.expected, 1e-4f) << c.top << ":" << c.bottom;
  // 0.75^60 is about 3e-8, so float rounding may bring the target onto the half width itself; the
  // small slack allows for that.
  EXPECT_LT(TugTarget(Phase::InGame, 60, 0), kTugHalfWidth + 1e-6f);
}

TEST(SD_DuelRulesTest, TugLineFollowsItsTarget) {
  float z = 0;
  for (int i = 0; i < 120; ++i) z = TugStep(z, 2.775f, 1.0f / 60.0f);
  EXPECT_NEAR(z, 2.775f, 0.01f);
  EXPECT_FLOAT_EQ(TugStep(1, -1, 1), -1) << "a long frame lands on the target, never past it";
}

TEST(SD_DuelRulesTest, ClockHandRunsDownAndHoldsInOvertime) {
  EXPECT_FLOAT_EQ(ClockHandZ(Phase::InGame, 15, 0), 0);
  // The hand is minus the used share of the clock, 5 / 20 = 0.25, and stops at -1 however long
  // overtime lasts.
  EXPECT_FLOAT_EQ(ClockHandZ(Phase::InGame, 20, 5), -0.25f);
  EXPECT_FLOAT_EQ(ClockHandZ(Phase::InGame, 15, 15), -1);
  EXPECT_FLOAT_EQ(ClockHandZ(Phase::InGame, 15, 40), -1);
  EXPECT_FLOAT_EQ(ClockHandZ(Phase::Winner, 15, 3), -1);
  EXPECT_FLOAT_EQ(ClockHandZ(Phase::Intro, 15, 3), 0);
  EXPECT_FLOAT_EQ(ClockHandZ(Phase::Other, 15, 3), 0);
}

TEST(SD_DuelRulesTest, FlashRunsTowardsItsTargetAndStopsAtNinetyPercent) {
  for (float target : {kScreenFlashTarget, kWrongAnswerTarget}) {
    bool running = true;
    float u = 0;
    int frames = 0;
    float last = 0;
    while (running && frames < 600) {
      // The stopping call already returns 0, so the offset passed into it is kept to see how far
      // the flash got.
      last = u;
      u = FlashStep(u, target, 1.0f / 60.0f, running);
      ++frames;
    }
    EXPECT_FALSE(running);
    EXPECT_FLOAT_EQ(u, 0) << "the offset returns to 0 when the effect stops";
    EXPECT_GT(last, kFlashEndFraction * target) << "it stops on the first step past 90 %";
    EXPECT_NEAR(frames, 35, 2) << "about 0.58 s at 60 frames a second";
  }
}

TEST(SD_DuelRulesTest, ButtonsFadeBackToWhite) {
  Color c(0.3f, 0.85f, 0.35f, 1);
  for (int i = 0; i < 120; ++i) c = ButtonFadeStep(c, 1.0f / 60.0f);
  EXPECT_NEAR(c.r, 1, 0.01f);
  EXPECT_NEAR(c.b, 1, 0.01f);
}

TEST(SD_DuelRulesTest, BackgroundColourOffsets) {
  EXPECT_EQ(BackgroundColorOffset(0), Vector2(0, 0));
  EXPECT_FLOAT_EQ(BackgroundColorOffset(7).x, 0.7f);
  EXPECT_FLOAT_EQ(BackgroundColorOffset(9).x, 0.9f);
}

}  // namespace
}  // namespace tf::SD_DuelRules
