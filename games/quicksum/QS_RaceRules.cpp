/*
 * Turns the state of a race or of the shop into plain numbers and strings, each result depending
 * only on the arguments and the class constants, so the functions hold no state and can be called
 * in any order. The caller carries the race forward by passing the speed and streak from one
 * Answer into the next. The thresholds in kSpeedBands drive SpeedBand, and through it the choice
 * of run clip.
 */
#include "games/quicksum/QS_RaceRules.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace tf {

QS_AnswerResult QS_RaceRules::Answer(float runnerSpeed, int coinTier, bool isRight, float rewardFactor) {
  QS_AnswerResult r;
  if (isRight) {
    r.runnerSpeed = runnerSpeed + 1.0f;
    r.coinTier = coinTier + 1;
  } else {
    // The loss is rounded up to a whole unit: 11 loses ceil(2.2) = 3 and becomes 8. Speed 7 loses
    // 2 and would be 5, which the floor below lifts to 6.
    r.runnerSpeed = runnerSpeed - std::ceil(0.2f * runnerSpeed);
    r.coinTier = 0;
  }
  r.runnerSpeed = std::max(r.runnerSpeed, kMinSpeed);
  r.coins = RoundToInt(rewardFactor * static_cast<float>(r.coinTier));
  return r;
}

float QS_RaceRules::RequiredLevelScore(int level) {
  return static_cast<float>(RoundToInt(49.0f + 4.0f * static_cast<float>(level - 1)));
}

std::string QS_RaceRules::ClockText(float timeLeft) {
  long long s = 0;
  // The finite test has to come before the cast, since converting NaN or infinity to an integer is
  // undefined.
  if (std::isfinite(timeLeft) && timeLeft > 0) s = static_cast<long long>(std::ceil(static_cast<double>(timeLeft)));
  const long long minutes = s / 60, seconds = s % 60;
  return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

int QS_RaceRules::CoinBoardValue(int coins) { return std::clamp(coins, 0, kCoinBoardMax); }

int QS_RaceRules::SpeedBand(float runnerSpeed) {
  if (runnerSpeed < kSpeedBands[1].baseSpeed) return 1;
  if (runnerSpeed < kSpeedBands[2].baseSpeed) return 2;
  return 3;
}

std::string QS_RaceRules::RunClipChange(float runnerSpeed, const std::string& playing) {
  const std::string run1 = Band(1).runClip, run2 = Band(2).runClip, run3 = Band(3).runClip;
  // Only neighbouring bands are exchanged, which is enough because one answer adds 1 or takes
  // about a fifth: 18 falls to 14, still band 2. An empty name matches no case and changes
  // nothing.
  switch (SpeedBand(runnerSpeed)) {
    case 1: return playing == run2 ? run1 : "";
    case 2: return (playing == run1 || playing == run3) ? run2 : "";
    default: return playing == run2 ? run3 : "";
  }
}

int QS_RaceRules::NotificationCount(int gold, const std::vector<int>& prices, const std::function<bool(int)>& isUnlocked,
                                    int startingSpeed) {
  int count = 0;
  for (int i = 0; i < static_cast<int>(prices.size()); ++i)
    if (!isUnlocked(i) && gold >= prices[static_cast<size_t>(i)]) ++count;
  // The next step from speed 3 costs 8 gold, so a purse of 8 counts it and a purse of 7 does not.
  if (startingSpeed < kMaxStartingSpeed && gold >= StartingSpeedCost(startingSpeed)) ++count;
  return count;
}

int QS_RaceRules::CheckedSelectedRunner(int stored, int runnerCount, const std::function<bool(int)>& isUnlocked) {
  // The range is tested first so that isUnlocked is not asked about an index outside the list. An
  // empty list also gives 0, so callers must still check the index before using it.
  if (stored < 0 || stored >= runnerCount || !isUnlocked(stored)) return 0;
  return stored;
}

int QS_RaceRules::CheckedStartingSpeed(int stored) { return std::clamp(stored, 0, kMaxStartingSpeed); }

std::string QS_RaceRules::TutorialString(SD_MathLogic::MathAction action, int first, int second) {
  const char* sign = " + ";
  switch (action) {
    case SD_MathLogic::MathAction::Addition: sign = " + "; break;
    case SD_MathLogic::MathAction::Substraction: sign = " - "; break;
    case SD_MathLogic::MathAction::Multiplication: sign = " x "; break;
    case SD_MathLogic::MathAction::Division: sign = " / "; break;
  }
  const bool isSubtraction = action == SD_MathLogic::MathAction::Substraction;
  return std::to_string(first) + sign + std::to_string(second) + (isSubtraction ? "=" : " =");
}

}  // namespace tf
