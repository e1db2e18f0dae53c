/*
 * Computes maze sizes, coin amounts and walk steps from the arguments alone, keeping nothing
 * between calls, so they can be called in any order. Bonuses round up and fall losses round down,
 * while the other amounts go to the nearest integer.
 */
#include "games/tombpath/TP_Rules.h"

#include <algorithm>
#include <cmath>

namespace tf::TP_Rules {

// The default rounding mode rounds to nearest with halves to even.
int RoundHalfEven(float x) { return static_cast<int>(std::nearbyint(x)); }

// At level 6 the base is 5 x 4.4 + 70 = 92, so v 0.7 asks for depth 92 and v 0.3 for 69 with the
// statue.
MazeRequest MazeForLevel(int level, float v) {
  const float a = static_cast<float>(level - 1) * 4.4f + 70.0f;
  MazeRequest r;
  r.anubisEnabled = v < 0.5f;
  r.depth = r.anubisEnabled ? RoundHalfEven(a * 0.75f) : RoundHalfEven(a);
  r.floors = level >= 50 ? 3 : 2;
  return r;
}

int TreasureCoins(int gold, int ambers, float rewardFactor) {
  return RoundHalfEven(rewardFactor * static_cast<float>(gold + 10 * ambers));
}

int CollectAllGoldBonus(int goldPickups, float rewardFactor) {
  if (goldPickups <= 0) return 0;
  return static_cast<int>(std::ceil(rewardFactor * (static_cast<float>(goldPickups) * 0.25f)));
}

int CollectAllAmberBonus(int amberPickups, float rewardFactor) {
  if (amberPickups <= 0) return 0;
  return static_cast<int>(std::ceil(rewardFactor * (static_cast<float>(amberPickups) * 10.0f * 0.25f)));
}

float Fill(int found, int total) {
  if (total <= 0) return 1.0f;
  return static_cast<float>(found) / static_cast<float>(total);
}

int FallLoss(int purse, int purseAtStart) {
  // A purse below its starting value gives a negative number here, which the next line raises to
  // 0.
  const int n = static_cast<int>(std::floor(static_cast<float>(purse - purseAtStart) * 0.1f));
  return std::max(0, n);
}

// Squaring favours low counts: v 0.5 gives 1, 0.8 gives 2 and 0.95 gives 3.
int PedestalAmbers(float v) { return std::clamp(RoundHalfEven(v * v * 3.0f), 1, 3); }

int CheckedChests(int stored) { return std::max(0, stored); }

bool IsInButtonCorner(float x, float y, float width, float height) {
  return x > 0.9f * width && (y < 0.25f * height || y > 0.9f * height);
}

WalkStep Walk(float toDestinationX, float toDestinationZ, float distance, bool canWalk, float stepTime) {
  WalkStep s;
  if (distance > 0.05f) {
    s.dx = toDestinationX;
    s.dz = toDestinationZ;
  } else {
    s.arrived = true;
  }
  if (!canWalk) s.dx = s.dz = 0;
  s.speed = std::fabs(s.dx) + std::fabs(s.dz);
  const float length = std::sqrt(s.dx * s.dx + s.dz * s.dz);
  // Skips the division when there is no offset, leaving the move at zero.
  if (length > 0) {
    // For an offset of (3, 4) and a step of 0.02 the scale is -0.016, giving a move of (-0.048,
    // -0.064), 0.08 long.
    const float scale = std::min(length, 1.0f) * -kPlayerSpeed * stepTime / length;
    s.moveX = s.dx * scale;
    s.moveZ = s.dz * scale;
  }
  return s;
}

}  // namespace tf::TP_Rules
