// The arithmetic of the Quicksum race and shop, free of scene objects so the view, the tests and
// the benchmark share one copy: speed and coin reward per answer, the clock text, the level
// target, the run clip for a speed, the shop's costs and badge, and the checks on stored values.
// QuicksumView calls these; nothing here touches the store or the scene.
// Rules beyond the plain race:
// - The clock reads "m:ss" with s = ceil(time left) seconds, e.g. "0:09", "0:10", "1:15"; a
//   negative or not-finite time reads "0:00". Intro and InGame use the same text.
// - The coin board of a tile shows at most 99: a larger payment reads 99, not its last digits.
// - A stored selected runner outside the list or naming a locked runner becomes runner 0; a
//   stored starting speed is clamped to 0..kMaxStartingSpeed.
#pragma once

#include "games/shared/SD_MathLogic.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tf {

// One speed band of the runner's clips: the speed its clips are made for and their names.
struct QS_SpeedBand {
  float baseSpeed;
  const char* runClip;
  const char* startClip;
};

struct QS_AnswerResult {
  float runnerSpeed = 0;
  int coinTier = 0;
  int coins = 0;
};

class QS_RaceRules {
 public:
  static constexpr float kMinSpeed = 6.0f;
  static constexpr int kMaxStartingSpeed = 10;
  static constexpr int kCoinBoardMax = 99;
  static constexpr float kTileLength = 30.0f;

  // Right: speed + 1, streak + 1; wrong: speed - ceil(0.2 speed), streak 0; speed never below 6.
  // Coins = round(rewardFactor * streak), halves to even (0 for a wrong answer).
  static QS_AnswerResult Answer(float runnerSpeed, int coinTier, bool isRight, float rewardFactor);
  static float StartSpeed(int startingSpeed) { return 2.0f * static_cast<float>(startingSpeed) + kMinSpeed; }
  // round(49 + 4 (level - 1)).
  static float RequiredLevelScore(int level);
  static std::string ClockText(float timeLeft);
  static int CoinBoardValue(int coins);

  // The runner's clip bands, slowest first; the view plays their clips at speed / baseSpeed.
  static constexpr QS_SpeedBand kSpeedBands[3] = {{6.0f, "run1", "start1"}, {11.0f, "run2", "start2"},
                                                  {18.0f, "run3", "start3"}};
  // The run clip band of a speed: 1 below 11, 2 below 18, else 3 ("run1".."run3", "start1"..).
  static int SpeedBand(float runnerSpeed);
  static const QS_SpeedBand& Band(int band) { return kSpeedBands[static_cast<size_t>(std::clamp(band, 1, 3) - 1)]; }
  // The speed the band's clips are made for: 6, 11 or 18.
  static float BandBaseSpeed(float runnerSpeed) { return Band(SpeedBand(runnerSpeed)).baseSpeed; }
  // Seconds between footsteps: 0.5 / (speed / base of its band).
  static float StepInterval(float runnerSpeed) { return 0.5f / (runnerSpeed / BandBaseSpeed(runnerSpeed)); }
  // The playing run clip after a speed change ("" = keep the clip that plays).
  static std::string RunClipChange(float runnerSpeed, const std::string& playing);

  // A price in whole gold coins as coins (price x 100), in 64 bits.
  static std::int64_t PriceInCoins(int gold) { return static_cast<std::int64_t>(gold) * 100; }
  // 2 * startingSpeed + 2 gold.
  static int StartingSpeedCost(int startingSpeed) { return 2 * startingSpeed + 2; }
  // Locked runners the gold covers, plus 1 when the speed step is affordable and not maxed.
  static int NotificationCount(int gold, const std::vector<int>& prices, const std::function<bool(int)>& isUnlocked,
                               int startingSpeed);
  static int CheckedSelectedRunner(int stored, int runnerCount, const std::function<bool(int)>& isUnlocked);
  static int CheckedStartingSpeed(int stored);

  // "3 + 5 =", "9 - 4=", "6 x 2 =", "8 / 4 =".
  static std::string TutorialString(SD_MathLogic::MathAction action, int first, int second);
};

}  // namespace tf
