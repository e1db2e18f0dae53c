// The colony's tile rules with no engine calls: the rubble scale and what it pays when dug, how
// a level is shown (pile tier, construction bar, finished floor), the coin marker's number, the
// map window, and the checks on stored values. DC_Tile and DroidcolonyView call them; tests
// and benchmarks call them alone.
// Rules beyond the plain scale:
// - A stored rubble or coin value that is not a finite number reads as its default (the random
//   first rubble, 0 coins); a vial id outside the palette reads as 0 (no vial).
// - The energy capacity reads at least 14400 s (a smaller one would price the upgrade at 0 or
//   less and divide the energy bar by zero); the energy reads within 0 to the capacity, a
//   non-finite value as 0.
#pragma once

#include <cstdint>

namespace tf::DC_ColonyRules {

inline constexpr float kMinRubble = -60;  // finished floor
inline constexpr float kMaxRubble = 100;
inline constexpr float kFirstRubble = 25;          // a tile's level until it is first set
inline constexpr float kConstructionStart = -10;   // at or below: floor under construction
inline constexpr int kBaseEnergyTime = 14400;      // seconds of energy at first

// The map window: x 19900 to 20099, z -100 to 99; the motherbase lies around (20000, 0).
inline constexpr int kWindowMinX = 19900;
inline constexpr int kWindowMinZ = -100;
inline constexpr int kWindowSize = 200;
inline constexpr int kCentreX = 20000;
inline constexpr int kCentreZ = 0;
// Where the first droid and the flag start.
inline constexpr int kFlagDefaultX = 19998;
inline constexpr int kFlagDefaultZ = 0;

inline bool InWindow(int x, int z) {
  return x >= kWindowMinX && x < kWindowMinX + kWindowSize && z >= kWindowMinZ && z < kWindowMinZ + kWindowSize;
}

// The integer map position of a world coordinate: nearest, halves to even; false for a value
// that is not finite or lies far outside any map.
bool MapCoordinate(float v, int* oCoordinate);

// The coins a change of rubble from `before` to `value` (already clamped) pays onto the tile,
// before the reward factor: nothing unless the level drops; per unit dug (before + 60) x 1.25
// / 160 with damping, 1.5 without, times the multiplier.
float RubblePay(float before, float value, float coinsMultiplier, bool applyDamping);

// The plain state of one tile, as stored and as the catch-up works on it. SetRubble is the
// rule of the rubble scale (a motherbase tile ignores it); it returns true when the level
// changed, so the caller knows the models may need building.
struct TileState {
  int positionX = 0;
  int positionZ = 0;
  bool isCentral = false;
  float rubble = kFirstRubble;
  float coins = 0;
  int colorPickupID = 0;

  // A motherbase tile reads as finished floor, whatever it stores.
  float GetRubble() const { return isCentral ? kMinRubble : rubble; }
  bool IsFinishedOrCentral() const { return isCentral || rubble <= kMinRubble; }
  bool IsConstruction() const { return !isCentral && rubble > kMinRubble && rubble <= kConstructionStart; }
  // rewardFactor: MainController::GetAdjustedCoins(1), 2 or 2.5.
  bool SetRubble(float value, float coinsMultiplier, bool isInitialSet, bool applyDamping, float rewardFactor);
};

// How a rubble level is shown.
enum class TileLook { Pile, Clear, Construction, Finished };
TileLook LookOf(float rubble);
// The pile tier of a level above 0: clamp(floor(r / 10), 0, 3); tiers 2 and 3 draw large piles.
int PileTier(float rubble);
// Which template list a tier draws from: 0 small, 1 medium, 2 large.
inline int PileList(int tier) { return tier <= 0 ? 0 : tier == 1 ? 1 : 2; }
// The construction bar's texture offset y: 0 at -10, -0.5 at -60.
float ProgressOffsetY(float rubble);

// The coin marker: the count shown is the coins rounded (halves to even); 0 or less shows no
// marker; up to 9 on the one-digit board, from 10 on the two-digit board, capped at 99.
int CoinCount(float coins);
struct CoinBoard {
  bool twoDigits = false;
  int shown = 0;
};
CoinBoard CoinBoardOf(int count);

// --- stored values
float CheckedRubble(float stored, float drawnDefault);
float CheckedCoins(float stored);
int CheckedColorPickup(int stored, int paletteSize);
int CheckedBaseEnergyTime(int stored);
float CheckedAvailableEnergy(float stored, int capacity);

}  // namespace tf::DC_ColonyRules
