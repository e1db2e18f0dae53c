// The arithmetic of a Tilehop run, free of scene objects so the view, the runner, the tests and
// the benchmark share one copy: the level target, the coin payments and their growth, the
// environment factors, the global time scale from the runner's distance, the choice of the next
// tile, the destination's fade, where a press may jump, the land rule and the checks on stored
// values. Nothing here touches the store or the scene.
// Rules beyond the plain run:
// - A stored environment outside 0..2, or one that is not unlocked, loads as environment 0: the
//   index picks backdrops, wind groups, colours and prices, and a locked one would pay its
//   factor without being bought.
// - Rounding is to the nearest integer with halves to even (RoundToInt).
#pragma once

#include <functional>
#include <vector>

namespace tf {

// The template and node ranges UpdateTiles draws from for the next tile.
struct TH_TileChoice {
  int nodeUpper = 1;  // node number k is drawn from [1, nodeUpper); 1 or less means k = 1
  int templateLo = 0;  // template index drawn from [templateLo, templateHi)
  int templateHi = 0;
};

// One coin payment of a run and the bonus the next one starts from.
struct TH_CoinPayment {
  int coins = 0;
  float nextBonus = 0;
};

class TH_RunRules {
 public:
  static constexpr int kEnvironmentCount = 3;
  static constexpr float kCoinSpacing = 75.0f;        // a coin every 75 units of z
  static constexpr float kHintDistance = 150.0f;      // a longer run clears the start tile's hint
  static constexpr float kGoalReach = 5.0f;           // the goal counts within 5 units of its tile
  static constexpr float kStreamAhead = 250.0f;       // a tile is added while the last is nearer
  static constexpr float kWarmUpDistance = 100.0f;    // a tile added this near skips its roll-in
  static constexpr float kRemoveBehind = 50.0f;       // a tile is removed this far behind
  static constexpr float kDestinationFade = 250.0f;   // the goal fades in over the last 250 units
  static constexpr float kQuitCorner = 0.85f;         // presses past 85 % of both axes never jump
  static constexpr float kLandReach = 1.001f;         // ground rays this short may land the runner
  static constexpr float kHeldJumpTime = 0.5f;        // a held press keeps the runner up this long

  // round(200 + 25 x (level - 1)).
  static float RequiredLevelScore(int level);
  // 1, 1.5 or 2 for environments 0, 1 and 2 (1 for anything else).
  static float EnvironmentFactor(int environment);

  // Whether the runner at z has passed the next 75-unit mark since the last coin.
  static bool IsCoinDue(float z, float lastCoinDistance);
  // The payment of the coin due now: round(bonus x factor), and the bonus grown by
  // rewardFactor x max(0.5, level / 99 x 10).
  static TH_CoinPayment PayCoin(float bonus, int environment, int level, float rewardFactor);

  // 1 + clamp((z - 200) / 5000, 0, 0.7); a stopped clock (0) stays stopped.
  static float TimeScale(float z, float currentScale);
  // The runner's animation speed for a time scale: lerp(1 / scale, 1, 0.75).
  static float RunSpeedMultiplier(float timeScale);

  // The draw ranges for the tile after one whose local z is lastTileZ.
  static TH_TileChoice ChooseTile(int level, float lastTileZ, int templateCount);

  // The destination's alpha with the tile that far ahead of the runner.
  static float DestinationAlpha(float distanceAhead);

  // Whether a press at (x, y), measured from the bottom left, may jump on a screen of w x h.
  static bool IsJumpPress(float x, float y, float width, float height);

  // The land rule: ray A from above the runner's feet, ray B half a unit ahead.
  static bool ShouldLand(bool onGround, bool aHit, float aDistance, bool bHit, float bDistance, bool pointerHeld,
                         float timeInAir);

  // A stored environment made safe (see the top of the file).
  static int CheckedEnvironment(int stored, const std::function<bool(int)>& isUnlocked);

  // The badge: locked environments whose price the gold owned covers.
  static int NotificationCount(int gold, const std::vector<int>& prices, const std::function<bool(int)>& isUnlocked);
};

}  // namespace tf
