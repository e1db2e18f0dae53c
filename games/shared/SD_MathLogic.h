// The equation generator of the arithmetic games: random equations of the four operations whose
// operands grow with a difficulty in [0, 1]. Sumduel owns it and wraps each one in an
// SD_Equation (games/sumduel/SD_Equation.h) with a wrong answer and a side; Quicksum's track
// tiles call GetRandomEquation directly, which is why it lives in games/shared.
// Pure logic: the only engine call is the global random source.
#pragma once

#include <cstdint>

namespace tf {

class SD_MathLogic {
 public:
  enum class MathAction : int32_t { Addition = 0, Substraction = 1, Multiplication = 2, Division = 3 };

  // Operand bounds: round(m + (20 - m) * d) for + and -, round(m + (10 - m) * d) for * and /,
  // computed in 32-bit float and rounded half to even. Subtraction results are at least 1 and
  // divisions are exact.
  static void GetRandomEquation(float iDifficulty, int iMinValue, int iMaxValue, MathAction& oSelectedAction,
                                int& oFirstNumber, int& oSecondNumber, int& oResult);

  // The wrong answer offered beside `correctResult`: drawn from a window around the result that
  // widens by ten per cent per retry until the draw differs from the result.
  static int GetWrongResult(int correctResult);
};

}  // namespace tf
