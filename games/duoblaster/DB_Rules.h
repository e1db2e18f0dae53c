// The arithmetic of Duoblaster, free of scene objects so the components, the view, the tests and
// the benchmark share one copy: the twin ships' steering, banking, firing and damage, the
// deployment table's draw, the enemies' hit payments, the pickups' digits, the explosions, and
// the shop's prices, badge and stored levels.
// Rules beyond the plain game:
// - Steering is a lerp towards x +/- 6 dt with factor 25 dt, so a ship moves 150 dt^2 a frame:
//   2.5 units a second at the engine's fixed 60 frames a second.
// - The deployment draw falls back to row 6 when there are fewer than two candidates or their
//   weights sum to 0 or less (no share can be computed), not through comparisons with NaN.
// - A stored upgrade level is clamped to 0..10 on load: outside it the maximum health, the fire
//   interval or the merged share would leave their ranges (a share below 0 would heal).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tf {

class DB_Rules {
 public:
  static constexpr float kMaxTwinSpaceshipMovementDistance = 4.3f;
  static constexpr float kTwinSpaceshipMovementSpeed = 6.0f;
  static constexpr float kMergedDistance = 0.01f;  // merged at or below this distance
  static constexpr float kSnapDistance = 0.1f;     // both halves held: snap below this
  static constexpr int kMaxUpgradeLevel = 10;
  static constexpr int kUpgradeTracks = 5;
  static constexpr std::size_t kFallbackSpawnRow = 6;
  static constexpr float kFarAway = std::numeric_limits<float>::max();

  // Round to the nearest integer, halves to the even neighbour.
  static float RoundHalfEven(float x);

  // --- ships
  static int ClampUpgrade(int level);
  static float MaxHealth(float baseHealth, int healthUpgrade) { return baseHealth * (1.0f + healthUpgrade / 10.0f); }
  static float FireInterval(int rateOfFireUpgrade) { return 0.5f * (1.0f - 0.05f * rateOfFireUpgrade); }
  static float MergedShare(int twinBonusUpgrade) { return 0.45f * (1.0f - 0.05f * twinBonusUpgrade); }
  static float UpgradeMultiplier(int level) { return 1.0f + level / 10.0f; }

  struct Twins {
    float bottomX = -kMaxTwinSpaceshipMovementDistance;
    float topX = kMaxTwinSpaceshipMovementDistance;
    bool bottomAlive = true;
    bool topAlive = true;
  };
  // The distance between the ships, kFarAway when either is dead.
  static float Distance(const Twins& t);
  static bool Merged(const Twins& t) { return Distance(t) <= kMergedDistance; }
  // One steering step: the snap when both halves are held and the ships are close, otherwise
  // each ship's lerp, then the clamps (bottom first). The ships never pass each other.
  static Twins Steer(Twins t, bool bottomHeld, bool topHeld, float dt);
  // Banking roll (degrees about z) of the top and bottom models' parents at distance d.
  static float TopRoll(float d) { return d >= 1.0f ? -180.0f : -90.0f - 90.0f * d; }
  static float BottomRoll(float d) { return d >= 1.0f ? -180.0f : -90.0f * (1.0f - d) - 180.0f; }

  struct FireTimers {
    float top = 0;
    float bottom = 0;
  };
  struct Shots {
    bool twin = false;  // one double bullet at the top ship
    bool top = false;
    bool bottom = false;
  };
  // One frame of the fire timers; a timer fires when it exceeds the interval.
  static Shots Fire(FireTimers& timers, bool merged, bool topAlive, bool bottomAlive, float interval, float dt);

  struct Healths {
    float bottom = 0;
    float top = 0;
  };
  // The health targets of a hit. Merged: the bottom hull first takes damage x share; if that
  // kills it the top hull is untouched, else the top takes the same. Apart: the hit hull only.
  static Healths Damage(Healths h, bool merged, bool hitTop, float damage, float share);

  // Health bar colour index by the ratio health / maximum: 0 red (<= 0.33), 1 amber (<= 0.66),
  // 2 green.
  static int HealthBarBand(float ratio) { return ratio <= 0.33f ? 0 : (ratio <= 0.66f ? 1 : 2); }

  // --- deployment
  // Enemies at once: 1 up to score 10, 2 up to 30, 3 above.
  static int EnemiesAllowed(float score) { return score <= 10.0f ? 1 : (score <= 30.0f ? 2 : 3); }
  static bool InWindow(float score, float begin, float end) { return begin <= score && (score <= end || end == -1.0f); }
  // The candidates' shares: weight w = (live + 1)^3 x spawnWeight, share = 1 - w / sum, divided
  // by the shares' sum. Empty when the draw falls back to row 6.
  static std::vector<float> SpawnShares(const std::vector<float>& spawnWeights, const std::vector<int>& liveCounts);
  // The first candidate whose running share reaches u; nullopt falls back to row 6.
  static std::optional<std::size_t> PickShare(const std::vector<float>& shares, float u);

  // --- enemies
  struct Hit {
    float dealt = 0;
    int coins = 0;
    float score = 0;
    bool killed = false;
    float health = 0;  // after the hit
  };
  // A hit on an enemy with health > 0: coins round(dealt / 40), score dealt / 100; a kill pays
  // destructionCoins and destructionScore on top of the dealt score, in place of the coins.
  static Hit EnemyHit(float health, float damage, int destructionCoins, float destructionScore);
  static float ExplosionDamage(float maxDamage, float distance, float endSize);
  static float EarlyExplosionSize(float startSize, float endSize, float fraction);
  static int AdjustedCoins(int coins, float rewardFactor);
  static int ShownCoins(int adjusted) { return adjusted < 99 ? adjusted : 99; }

  // --- round and shop
  static float RequiredLevelScore(int level) { return RoundHalfEven(95.0f + 43.0f * (level - 1)); }
  static int BackgroundIndex(int level);  // level modulo 9, floored
  static int UpgradeCost(int level);      // gold for the level after `level`
  static std::int64_t UpgradeCostInCoins(int level) { return static_cast<std::int64_t>(UpgradeCost(level)) * 100; }
  static int NotificationCount(int gold, const std::array<int, kUpgradeTracks>& levels);
};

}  // namespace tf
