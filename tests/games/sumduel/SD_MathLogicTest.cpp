#include "games/sumduel/SD_MathLogic.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace tf {
namespace {

using Action = SD_MathLogic::MathAction;

struct Extremes {
  int minA = 1 << 30, maxA = -(1 << 30), minB = 1 << 30, maxB = -(1 << 30);
  void Add(int a, int b) {
    minA = std::min(minA, a);
    maxA = std::max(maxA, a);
    minB = std::min(minB, b);
    maxB = std::max(maxB, b);
  }
};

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
  EXPECT_EQ(s[Action::Multiplication].maxA, 3);
  EXPECT_EQ(s[Action::Division].maxA, 3);
}

TEST(SD_MathLogicTest, WrongAnswerOfZeroIsOneAfterExactlyNineDraws) {
  Random::InitState(42);
  EXPECT_EQ(SD_MathLogic::GetWrongResult(0), 1);
  uint32_t after = Random::NextU32();
  Random::InitState(42);
  for (int i = 0; i < 9; ++i) Random::NextU32();
  EXPECT_EQ(Random::NextU32(), after);

  Random::InitState(42);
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
  EXPECT_EQ(lo20, 5);
  EXPECT_GE(hi20, 24);
  EXPECT_LE(hi20, 26);
}

TEST(SD_MathLogicTest, BothSidesCarryTheCorrectAnswer) {
  Random::InitState(8);
  int left = 0;
  for (int i = 0; i < 4000; ++i) left += SD_Equation(0.5f).leftIsCorrect ? 1 : 0;
  EXPECT_NEAR(left / 4000.0, 0.5, 0.05);
}

}  // namespace
}  // namespace tf
