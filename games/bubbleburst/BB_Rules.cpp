/*
 * Pure functions of their arguments: numbers and an unlock test come in, a number, a choice or a
 * list of ids comes out. They keep no state, so they can be called in any order.
 */
#include "games/bubbleburst/BB_Rules.h"

#include <algorithm>
#include <cmath>

namespace tf::BB_Rules {

namespace {

// The remainder is measured from the nearest integer, ties to even: 2.5 leaves 0.5 and gives 2,
// while 3.5 leaves -0.5 and gives 4.
float RoundHalfEven(float x) { return x - std::remainder(x, 1.0f); }

}  // namespace

// Level 1 needs 25 pops; level 2 gives 29.8 and needs 30.
float RequiredLevelScore(int level) { return RoundHalfEven(static_cast<float>(level - 1) * 4.8f + 25.0f); }

int BombCap(float time, bool tutorialEnabled) {
  if (tutorialEnabled) return 0;
  const float steps = std::floor(time / 10.0f);
  // At 5 s the floor is 0 and is raised to 1; at 25 s the cap is 2.
  return std::max(1, static_cast<int>(std::min(static_cast<float>(kMaxBombs), steps)));
}

float BombPush(float time, float initialForce, float finalForce) {
  // At 120 s the share is 0.5, so a push from 3.3 to 10 stands at 6.65.
  const float s = time < 60.0f ? 0.0f : std::min(1.0f, (time - 60.0f) / 120.0f);
  return Lerp(initialForce, finalForce, s);
}

float Completion(int popped, float required) {
  // Written as a negation so that a NaN target, like zero or less, also counts as complete and is
  // never divided by.
  if (!(required > 0)) return 1.0f;
  return std::min(1.0f, static_cast<float>(popped) / required);
}

Push BlobPush(float nextImpulseTime, float closestFingerDistance) {
  if (nextImpulseTime > 0) return Push::None;
  return closestFingerDistance < kFleeDistance ? Push::Flee : Push::Wander;
}

Vector3 FleeDirection(const Vector3& blob, const Vector3& finger) {
  return Normalized(Normalized(blob - finger) + Normalized(kFleePoint - blob) / 2.0f);
}

std::vector<int> AvailableColors(int tableLength, const std::function<bool(int)>& isUnlocked) {
  std::vector<int> out{0};
  for (int id = 1; id < tableLength; ++id)
    if (isUnlocked(id)) out.push_back(id);
  return out;
}

std::vector<int> NotAvailableColors(int tableLength, const std::function<bool(int)>& isUnlocked) {
  std::vector<int> out;
  for (int id = 1; id < tableLength; ++id)
    if (!isUnlocked(id)) out.push_back(id);
  return out;
}

int NumberOfNotifications(int lockedColors, int goldOwned) {
  return std::max(0, std::min({kMaxBadge, lockedColors, goldOwned}));
}

ShopTap DecideShopTap(bool unlocked, bool tagShown, int goldOwned) {
  if (unlocked) return ShopTap::Nothing;
  if (!tagShown) return ShopTap::ShowTag;
  return goldOwned <= 0 ? ShopTap::Refuse : ShopTap::Buy;
}

}  // namespace tf::BB_Rules
