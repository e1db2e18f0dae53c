// The arithmetic of a Paperraid round, free of scene objects so the views, the tests and the
// benchmarks share one copy: the level target, the level-end effect's ramp, the score the
// streamer lays the world for, the end screen's completion, the bomb stock with its recharge,
// and the repair button's price and conditions. PaperraidView and PaperraidInGameView call
// these; nothing here touches the store or the scene.
// Rules beyond the plain round:
// - round() is to the nearest integer, halves to the even neighbour.
// - The level-end effect's alpha and volume are held to 0..1: on the frame the target is passed
//   the amount would exceed 1 for that one frame.
// - A repair is taken only under the conditions that show its button, during play: the plane
//   down, the gold covering the price and the price below 100. A second click in the same frame
//   finds the plane flying again and is refused, so the purse is never charged twice.
#pragma once

#include <cstdint>

namespace tf {

class PR_PlayRules {
 public:
  static constexpr float kLevelEndRamp = 250.0f;   // score units before the target
  static constexpr float kLevelScoreStep = 50.0f;  // world score per level
  static constexpr float kMaxBombs = 4.0f;
  static constexpr float kBombRecharge = 0.625f;   // bombs per second: one every 1.6 s
  static constexpr int kFirstRepairCost = 1;       // gold
  static constexpr int kRepairCostLimit = 100;     // gold; at this price the button stays hidden
  static constexpr std::int64_t kCoinsPerGold = 100;

  // round(360 + 87 (level - 1)): 360 at level 1, 447 at level 2, 8973 at level 100.
  static float RequiredLevelScore(int level);

  // Whether the level-end effect shows at this score: score >= target - 250.
  static bool IsLevelEndEffectShown(float score, float target) { return score >= target - kLevelEndRamp; }
  // Its alpha and the volume of its sound: (score - (target - 250)) / 250, held to 0..1.
  static float LevelEndEffectAmount(float score, float target);

  // The score the world is laid out for: round(raw score + level x 50).
  static int StreamScore(float rawScore, int level);

  // The end screen's completion: min(1, score / target); 0 for a target of 0 or less.
  static float Completion(float score, float target);

  // Whole gold coins in a purse of coins (0 for an empty or negative purse).
  static int GoldOf(std::int64_t purseCoins) { return purseCoins > 0 ? static_cast<int>(purseCoins / kCoinsPerGold) : 0; }

  // The repair button shows while the plane is down, the gold covers the price and the price is
  // below 100.
  static bool IsRepairOffered(bool isPlaneAlive, int gold, int repairCost) {
    return !isPlaneAlive && gold >= repairCost && repairCost < kRepairCostLimit;
  }
  // A click on the repair button is taken only during play and while the button would show.
  static bool CanRepair(bool isInGame, bool isPlaneAlive, int gold, int repairCost) {
    return isInGame && IsRepairOffered(isPlaneAlive, gold, repairCost);
  }
  static std::int64_t RepairPriceInCoins(int repairCost) { return static_cast<std::int64_t>(repairCost) * kCoinsPerGold; }
  static int NextRepairCost(int repairCost) { return repairCost * 2; }
};

// The bomb stock of a round: whole bombs to drop and the charge of the next one.
struct PR_BombStock {
  float availableBombs = PR_PlayRules::kMaxBombs;
  float maxBombs = PR_PlayRules::kMaxBombs;

  // Grows by 0.625 per second while below the maximum, held at the maximum.
  void Recharge(float deltaTime);
  // Takes one bomb when a whole one is ready; false (and nothing taken) otherwise.
  bool TryDrop();
  // The charge fill of the bomb button: the stock held to 0..1.
  float ChargeFill() const;
  // Slot i shows while i < floor(stock).
  bool IsSlotShown(int slot) const;
};

}  // namespace tf
