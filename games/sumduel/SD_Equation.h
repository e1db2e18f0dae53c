// One equation of a Sumduel round: the shared generator's equation, a wrong answer beside it
// and the side the right answer is shown on.
#pragma once

#include "games/shared/SD_MathLogic.h"

namespace tf {

struct SD_Equation {
  SD_MathLogic::MathAction mathAction = SD_MathLogic::MathAction::Addition;
  int firstNumber = 0;
  int secondNumber = 0;
  int correctResult = 0;
  int inCorrectResult = 0;
  bool leftIsCorrect = false;

  SD_Equation() = default;
  explicit SD_Equation(float iDifficulty);
};

}  // namespace tf
