/*
 * Checks the equation generator in two ways: by the ranges and properties of many seeded draws,
 * and by comparison with DrawnByHand, which repeats the draw steps directly on Random. The random
 * source is shared global state, so each test seeds it before drawing to stay repeatable. Where
 * the number of draws matters, the tests compare the next raw value after both paths: it matches
 * when both have consumed equally many.
 */
#include "games/shared/SD_MathLogic.h"
#include "games/sumduel/SD_Equation.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tf {
namespace {

using Action = SD_MathLogic::MathAction;

// The start values are reversed so that the first Add replaces all four. An action that was never
// drawn keeps them and so fails the range checks.
struct Extremes {
  int minA = 1 << 30, maxA = -(1 << 30), minB = 1 << 30, maxB = -(1 << 30);
  void Add(int a, int b) {
    minA = std::min(minA, a);
    maxA = std::max(maxA, a);
    minB = std::min(minB, b);
    maxB = std::max(maxB, b);
  }
};

// The draw count must be large enough for rare ends to turn up: a subtrahend of 18 at difficulty 1
// needs a = 19 first and then the highest b, about 1 in 361 subtractions.
std::map<Action, Extremes> Sample(float difficulty, int draws = 20000) {
  std::map<Action, Extremes> out;
  Random::InitState(5);
  for (int i = 0; i < draws; ++i) {
    Action act;
    int a, b, r;
    SD_MathLogic::GetRandomEquation(difficulty, 4, 100, act, a, b, r);
    switch (act) {
      case Action::Addition: EXPECT_EQ(r, a + b); out[act].Add(a, b); break;
      case Action::Substraction: EXPECT_EQ(r, a - b); EXPECT_GE(r, 1); out[act].Add(a, b); break;
      case Action::Multiplication: EXPECT_EQ(r, a * b); out[act].Add(a, b); break;
      // For division record divisor and quotient, which are the drawn values.
      case Action::Division: EXPECT_EQ(a % b, 0); EXPECT_EQ(a / b, r); out[act].Add(b, r); break;
    }
  }
  return out;
}

// Upper limits are exclusive. They run from 4 to 20 for addition and subtraction and from 4 to 10
// for the other two, hence maxima of 3, 19 and 9. The second number of a subtraction stays below
// the first, so it ends one lower.
TEST(SD_MathLogicTest, OperandRangesFollowTheDifficulty) {
  struct Case {
    float difficulty;
    Action action;
    int minA, maxA, minB, maxB;
  } cases[] = {
      {0, Action::Addition, 0, 3, 0, 3},       {0, Action::Substraction, 1, 3, 0, 2},
      {0, Action::Multiplication, 1, 3, 0, 3}, {0, Action::Division, 1, 3, 1, 3},
      {1, Action::Addition, 0, 19, 0, 19},     {1, Action::Substraction, 1, 19, 0, 18},
      {1, Action::Multiplication, 1, 9, 0, 9}, {1, Action::Division, 1, 9, 1, 9},
  };
  std::map<float, std::map<Action, Extremes>> samples;
  for (const auto& c : cases) {
    // One sample covers all four actions, so it is drawn once per difficulty and reused.
    if (!samples.count(c.difficulty)) samples[c.difficulty] = Sample(c.difficulty);
    const Extremes& e = samples[c.difficulty][c.action];
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " action " << static_cast<int>(c.action));
    EXPECT_EQ(e.minA, c.minA);
    EXPECT_EQ(e.maxA, c.maxA);
    EXPECT_EQ(e.minB, c.minB);
    EXPECT_EQ(e.maxB, c.maxB);
  }
}

TEST(SD_MathLogicTest, BoundsAreComputedInFloatAtAHalf) {
  // 4 + 6 * (1/12f) is 4.5 in float arithmetic (rounds to 4), but 4.50000001 in double (5).
  auto s = Sample(1.0f / 12.0f);
  // The limit of 4 is exclusive, which makes 3 the largest operand; a limit of 5 would let 4
  // through.
  EXPECT_EQ(s[Action::Multiplication].maxA, 3);
  EXPECT_EQ(s[Action::Division].maxA, 3);
}

TEST(SD_MathLogicTest, WrongAnswerOfZeroIsOneAfterExactlyNineDraws) {
  Random::InitState(42);
  // With base 1 the first window is [0, 1), which holds only the 0 that must be avoided. The
  // factor grows by a tenth per try, from 0.25 to about 0.536 on the ninth, where the window
  // becomes [1, 2) and gives 1.
  EXPECT_EQ(SD_MathLogic::GetWrongResult(0), 1);
  uint32_t after = Random::NextU32();
  Random::InitState(42);
  for (int i = 0; i < 9; ++i) Random::NextU32();
  EXPECT_EQ(Random::NextU32(), after);

  Random::InitState(42);
  // A result of 1 has the same first window, but there 0 is already a wrong answer, so one draw is
  // enough.
  EXPECT_EQ(SD_MathLogic::GetWrongResult(1), 0);
  after = Random::NextU32();
  Random::InitState(42);
  Random::NextU32();
  EXPECT_EQ(Random::NextU32(), after);
}

TEST(SD_MathLogicTest, WrongAnswersStayNearTheResultAndNeverEqualIt) {
  Random::InitState(3);
  int lo20 = 100, hi20 = -1;
  for (int i = 0; i < 5000; ++i) {
    for (int c : {2, 7, 20, 38, 81}) {
      int w = SD_MathLogic::GetWrongResult(c);
      ASSERT_NE(w, c);
      ASSERT_GE(w, 0);
      ASSERT_LE(w, 99);
    }
    SD_Equation e(Random::Value());
    ASSERT_NE(e.correctResult, e.inCorrectResult);
  }
  // The first window for 20 is [5, 25): the retry only happens when 20 itself was drawn.
  Random::InitState(11);
  for (int i = 0; i < 5000; ++i) {
    int w = SD_MathLogic::GetWrongResult(20);
    lo20 = std::min(lo20, w);
    hi20 = std::max(hi20, w);
  }
  // A retry raises the factor, moving the upper end from 25 to about 26 and a little further if 20
  // comes up again. The lower end never drops, so 5 stays the minimum.
  EXPECT_EQ(lo20, 5);
  EXPECT_GE(hi20, 24);
  EXPECT_LE(hi20, 26);
}

// The draws, step by step in their documented order, straight on the random source: the
// generator must consume the same draws and give the same equation, wrong answer and side.
SD_Equation DrawnByHand(float d) {
  SD_Equation e;
  const int k = Random::Range(0, 4);
  // The arithmetic stays in float, as the rounding at a half depends on it. A difficulty of 0.5
  // gives limits of 12 and 7.
  const int n = RoundToInt(4.0f + (20.0f - 4.0f) * d);
  const int kk = RoundToInt(4.0f + (10.0f - 4.0f) * d);
  int a = 0, b = 0, r = 0;
  switch (k) {
    // Capping b at 100 - a, exclusive, keeps the sum at 99 or less.
    case 0: a = Random::Range(0, n); b = Random::Range(0, std::min(n, 100 - a)); r = a + b; break;
    case 1: a = Random::Range(1, n); b = Random::Range(0, std::min(n, a)); r = a - b; break;
    // a starts at 1 because it divides 100 in the next limit.
    case 2: a = Random::Range(1, kk); b = Random::Range(0, std::min(kk, 100 / a)); r = a * b; break;
    default: {
      // Division is built backwards from divisor and quotient so that it leaves no remainder: 3
      // and 5 give 15 / 3 = 5.
      const int q = Random::Range(1, kk);
      const int c = Random::Range(1, std::min(kk, 100 / q));
      a = q * c;
      b = q;
      r = c;
    }
  }
  e.mathAction = static_cast<Action>(k);
  e.firstNumber = a;
  e.secondNumber = b;
  e.correctResult = r;
  // A base of 0 would leave the window at [0, 0) however far the factor grew, so small results use
  // 1.
  const int c0 = r < 2 ? 1 : r;
  float f = 0.25f;
  int w = r;
  while (w == r) {
    w = Random::Range(std::max(0, RoundToInt(f * static_cast<float>(c0))),
                      std::min(99, RoundToInt((f + 1.0f) * static_cast<float>(c0))));
    f *= 1.1f;
  }
  e.inCorrectResult = w;
  // The side is drawn last; moving this draw earlier would shift all the values after it.
  e.leftIsCorrect = Random::Value() <= 0.5f;
  return e;
}

TEST(SD_MathLogicTest, EquationsFollowTheDrawOrderForEverySeedAndDifficulty) {
  for (uint32_t seed : {1u, 7u, 42u, 2024u, 99991u}) {
    for (float d : {0.0f, 0.25f, 0.5f, 1.0f / 12.0f, 0.75f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " difficulty " << d);
      for (int i = 0; i < 50; ++i) {
        Random::InitState(seed + static_cast<uint32_t>(i));
        const SD_Equation expected = DrawnByHand(d);
        const uint32_t after = Random::NextU32();
        Random::InitState(seed + static_cast<uint32_t>(i));
        const SD_Equation got(d);
        ASSERT_EQ(got.mathAction, expected.mathAction);
        ASSERT_EQ(got.firstNumber, expected.firstNumber);
        ASSERT_EQ(got.secondNumber, expected.secondNumber);
        ASSERT_EQ(got.correctResult, expected.correctResult);
        ASSERT_EQ(got.inCorrectResult, expected.inCorrectResult);
        ASSERT_EQ(got.leftIsCorrect, expected.leftIsCorrect);
        ASSERT_EQ(Random::NextU32(), after) << "no draw more or less than the steps make";
      }
    }
  }
}

TEST(SD_MathLogicTest, BothSidesCarryTheCorrectAnswer) {
  Random::InitState(8);
  int left = 0;
  for (int i = 0; i < 4000; ++i) left += SD_Equation(0.5f).leftIsCorrect ? 1 : 0;
  // For 4000 even choices the standard deviation of the share is about 0.008, so 0.05 leaves wide
  // room.
  EXPECT_NEAR(left / 4000.0, 0.5, 0.05);
}

}  // namespace
}  // namespace tf
