/*
 * Fills an equation on construction; the generator must run first, because the wrong answer is
 * derived from correctResult.
 */
#include "games/sumduel/SD_Equation.h"

#include "engine/core/Random.h"

namespace tf {

SD_Equation::SD_Equation(float iDifficulty) {
  SD_MathLogic::GetRandomEquation(iDifficulty, 4, 100, mathAction, firstNumber, secondNumber, correctResult);
  inCorrectResult = SD_MathLogic::GetWrongResult(correctResult);
  leftIsCorrect = Random::Value() <= 0.5f;
}

}  // namespace tf
