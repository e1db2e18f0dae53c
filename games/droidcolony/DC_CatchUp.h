// The colony's energy, its real-time catch-up and its virus spawning as plain rules with no
// engine calls: the view hands them its tiles' plain state, plain copies of its droids and a
// random source, and applies what they leave. Tests and benchmarks call them alone.
// Rules beyond the plain algorithm:
// - A catch-up span that is not a positive finite number (a stamp in the future after the
//   device clock was set back, a broken reading) is 0 s: the energy never grows from it.
// - A missing flag tile is not put on the work list; a droid without a ground tile works the
//   list.
#pragma once

#include "games/droidcolony/DC_ColonyRules.h"

#include <string>
#include <vector>

namespace tf::DC_CatchUp {

inline constexpr float kMaxCatchUp = 260000;   // seconds away that count at most
inline constexpr float kResumeCatchUp = 5;     // a resume this long after the stamp catches up
inline constexpr float kRechargeTime = 2.5f;   // seconds of holding that fill the energy
inline constexpr int kUpgradeStep = 60;        // seconds of capacity one upgrade adds
inline constexpr int kMaxDroids = 9;

// --- energy
// min(25, floor((capacity - 14400) / 3600) + 1) gold.
int TimeUpgradePrice(int baseEnergyTime);
struct EnergyClock {
  int hours = 0, minutes = 0, seconds = 0;
};
EnergyClock ClockOf(float energy);
// "H:MM:SS": minutes and seconds with two digits, hours as they are.
std::string ClockText(float energy);
// One frame of the colony on screen: the drain, then the recharge while held.
float Drain(float energy, float frameTime);
float Recharge(float energy, float frameTime, int baseEnergyTime);
// The span a catch-up covers for the seconds since the stamp: 0 to 260000.
float CatchUpSpan(double secondsSinceStamp);
// The menu badge: the upgrade when affordable, and a droid while one more can be built.
int NumberOfNotifications(int gold, int droids, int upgradePrice);

// --- randomness, injected
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual int Range(int minInclusive, int maxExclusive) = 0;  // minInclusive when the range is empty
  virtual float Value() = 0;                                  // 0 to 1
};

// --- the catch-up
// A droid as the catch-up sees it; the results are written back by the caller.
struct Droid {
  float health = 100;
  float maxHealth = 100;
  float digSpeed = 0.5f;
  float constructionSpeed = 0.5f;
  int groundTile = -1;         // index into the tiles, or -1
  float experienceGained = 0;  // the sum of what GiveExperience is to be given
  bool removed = false;        // health 0 or less: to destroy
};

struct Colony {
  std::vector<DC_ColonyRules::TileState*> tiles;  // every map tile, in order
  int flagTile = -1;                              // index, or -1 when the flag has no tile
  std::vector<Droid> droids;
  float availableEnergy = 0;
};

struct Outcome {
  std::vector<int> changedTiles;  // indices whose level changed (may repeat)
};

// Advances the colony by `time` seconds (agents still, no virus acting or spawning).
// rewardFactor: what one coin pays (MainController::GetAdjustedCoins(1)).
Outcome FastForwardTime(Colony& colony, float time, bool whilePlaying, float rewardFactor, RandomSource& random);

// --- spawning
struct SpawnDroid {
  int skinID = 0;
  int level = 1;
};
// P: max(1, sum of (1.5 for a skin other than 0, else 1) + (level - 1) / 9).
float SpawnStrength(const std::vector<SpawnDroid>& droids);
struct SpawnDecision {
  bool spawn = false;
  int tile = -1;
  int colorID = 0;       // 0: a plain virus
  float rubbleRise = 0;  // 1 plain, 5 coloured
};
// Steps 2 to 6 of one spawning step: lowers the delay by the frame time and decides. The
// caller deploys, raises the tile and sets the delay with DelayAfterSpawn.
SpawnDecision SpawnStep(float strength, int virusCount, float& spawnDelay, float frameTime,
                        const std::vector<DC_ColonyRules::TileState*>& tiles, int paletteSize, RandomSource& random);
inline float DelayAfterSpawn(int virusesNow, float strength) {
  return static_cast<float>(virusesNow) * static_cast<float>(virusesNow) / strength;
}

// Twice the sum of the floors of the tiles' coins.
int CollectibleCoins(const std::vector<DC_ColonyRules::TileState*>& tiles);

}  // namespace tf::DC_CatchUp
