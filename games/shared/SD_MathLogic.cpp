/*
 * Draws an operation, then operands under bounds set by the difficulty; a separate loop draws
 * wrong answers. No state is kept beyond the global random source.
 */
#include "games/shared/SD_MathLogic.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace tf {

void SD_MathLogic::GetRandomEquation(float iDifficulty, int iMinValue, int iMaxValue, MathAction& oSelectedAction,
                                     int& oFirstNumber, int& oSecondNumber, int& oResult) {
  // The upper bound of Range is excluded, so k is 0 to 3, matching MathAction.
  int k = Random::Range(0, 4);
  oSelectedAction = static_cast<MathAction>(k);
  // Float arithmetic on purpose: the bound of a difficulty on a half (e.g. 1/12 for * and /)
  // rounds as the float product does.
  const int n = RoundToInt(static_cast<float>(iMinValue) + static_cast<float>(20 - iMinValue) * iDifficulty);
  // With iMinValue 2 and difficulty 0.5, n is 11 and kk is 6, so factors stop at 5.
  const int kk = RoundToInt(static_cast<float>(iMinValue) + static_cast<float>(10 - iMinValue) * iDifficulty);
  switch (oSelectedAction) {
    case MathAction::Addition: {
      int a = Random::Range(0, n);
      int b = Random::Range(0, std::min(n, iMaxValue - a));
      oFirstNumber = a;
      oSecondNumber = b;
      oResult = a + b;
      break;
    }
    case MathAction::Substraction: {
      int a = Random::Range(1, n);
      int b = Random::Range(0, std::min(n, a));
      oFirstNumber = a;
      oSecondNumber = b;
      oResult = a - b;
      break;
    }
    case MathAction::Multiplication: {
      int a = Random::Range(1, kk);
      // Starting a at 1 avoids dividing by zero. For iMaxValue 20, kk 6 and a 5, b is at most 3.
      int b = Random::Range(0, std::min(kk, iMaxValue / a));
      oFirstNumber = a;
      oSecondNumber = b;
      oResult = a * b;
      break;
    }
    case MathAction::Division: {
      int q = Random::Range(1, kk);
      // The dividend is built from divisor and quotient, so no remainder can arise.
      int c = Random::Range(1, std::min(kk, iMaxValue / q));
      oFirstNumber = q * c;
      oSecondNumber = q;
      oResult = c;
      break;
    }
  }
}

int SD_MathLogic::GetWrongResult(int correctResult) {
  const int c = correctResult;
  // Results below 2 use a base of 1, or the window for 0 would never widen. For 0 the draw repeats
  // until f passes 0.5 and yields 1.
  const float c0 = static_cast<float>(c < 2 ? 1 : c);
  float f = 0.25f;
  int w;
  do {
    int lo = std::max(0, RoundToInt(f * c0));
    int hi = std::min(99, RoundToInt((f + 1.0f) * c0));
    w = Random::Range(lo, hi);
    f *= 1.1f;
  } while (w == c);
  return w;
}

}  // namespace tf
