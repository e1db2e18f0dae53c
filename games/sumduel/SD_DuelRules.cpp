/*
 * Computes each value of a Sumduel round from its arguments alone, so the caller keeps the clock,
 * scores and offsets between frames. The step functions take the last value and return the next.
 */
#include "games/sumduel/SD_DuelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tf::SD_DuelRules {

float GetMaxPlayTime(int topVictories, int bottomVictories) {
  // Summed in 64 bits: round counts are never near the limit, but a sum must not wrap.
  const long long rounds = static_cast<long long>(topVictories) + bottomVictories;
  // With 3 and 4 wins the round lasts 15 + 7 = 22 s; from 15 wins in total it stays at 30.
  return std::min(kMaxPlayTime, kBasePlayTime + static_cast<float>(rounds));
}

float GetTimeLeft(float maxPlayTime, float time, bool scoresLevel) {
  const float left = maxPlayTime - time;
  // Half a second past the end gives 1 when level, otherwise -0.5.
  return scoresLevel ? std::max(left, kOvertimeFloor) : left;
}

float DifficultyAfterRightAnswer(float difficulty) {
  return std::min(difficulty + kRightAnswerDifficultyStep, 1.0f);
}

float DifficultyAfterWrongAnswer(float difficulty) {
  return std::max(difficulty - kWrongAnswerDifficultyStep, 0.0f);
}

bool IsRightAnswer(bool isTopPlayer, bool hitLeftCollider, bool leftIsCorrect) {
  // A top player's hit on the left collider means their right-hand board, so it is right when
  // leftIsCorrect is false.
  const bool leftBoardHit = isTopPlayer ? !hitLeftCollider : hitLeftCollider;
  return leftBoardHit == leftIsCorrect;
}

float TugTarget(Phase phase, int topScore, int bottomScore) {
  const long long lead = static_cast<long long>(topScore) - bottomScore;
  switch (phase) {
    case Phase::Intro: return 0.0f;
    case Phase::InGame: {
      if (lead == 0) return 0.0f;
      const float sign = lead > 0 ? 1.0f : -1.0f;
      // A lead of 2 gives 1 - 0.5625 = 0.4375, so the line heads for 2.1 of 4.8. Each further
      // point adds less.
      const float pull = 1.0f - std::pow(kTugLeadFactor, static_cast<float>(std::llabs(lead)));
      return kTugHalfWidth * sign * pull;
    }
    default: return lead > 0 ? kTugHalfWidth : lead < 0 ? -kTugHalfWidth : 0.0f;
  }
}

float TugStep(float z, float target, float deltaTime) { return Lerp(z, target, deltaTime * kTugSpeed); }

float ClockHandZ(Phase phase, float maxPlayTime, float time) {
  switch (phase) {
    case Phase::InGame:
      // Avoids dividing by zero; a round without length shows a clock that has run out.
      if (maxPlayTime <= 0) return -1.0f;
      return std::max((maxPlayTime - time) / maxPlayTime - 1.0f, -1.0f);
    case Phase::Winner: return -1.0f;
    default: return 0.0f;
  }
}

float FlashStep(float u, float target, float deltaTime, bool& running) {
  const float next = Lerp(u, target, deltaTime * kFlashSpeed);
  // The comparison relies on a negative target: for -2 the flash ends at -1.8 or below. With a
  // positive target it would end at the start.
  if (next <= kFlashEndFraction * target) {
    running = false;
    return 0.0f;
  }
  return next;
}

Color ButtonFadeStep(const Color& color, float deltaTime) {
  return LerpColor(color, Colors::white, deltaTime * kButtonFadeSpeed);
}

Vector2 BackgroundColorOffset(int k) {
  // Colour 3 of 10 gives 0.3; k is not wrapped here.
  return Vector2(static_cast<float>(k) / static_cast<float>(kBackgroundColorCount), 0.0f);
}

}  // namespace tf::SD_DuelRules
