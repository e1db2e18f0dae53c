/*
 * Works out the race's numbers from the arguments alone: nothing is stored between calls, so the
 * same input gives the same result. ClaimFinger picks a finger id that KeepsFinger can test on
 * later frames, with kNoTouch meaning none in both. Driving and sound values are mostly linear in
 * distance, speed or impulse, with limits where noted.
 */
#include "games/carpetkart/CK_KartRules.h"

#include <algorithm>
#include <cmath>

namespace tf::kart {

namespace {

float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// With the other car on finger 3, a moving finger 5 off the glow is claimed; with the other car
// free, the same finger gives kNoTouch.
int ClaimFinger(std::span<const TouchInfo> touches, int otherTouchId) {
  const bool otherClaimed = otherTouchId != kNoTouch;
  for (const TouchInfo& t : touches) {
    if (otherClaimed && t.fingerId == otherTouchId) continue;
    if (!IsLive(t.phase)) continue;
    if (t.onGlow || otherClaimed) return t.fingerId;
  }
  return kNoTouch;
}

bool KeepsFinger(std::span<const TouchInfo> touches, int touchId) {
  if (touchId == kNoTouch) return false;
  for (const TouchInfo& t : touches)
    if (t.fingerId == touchId) return t.phase != Phase::Ended && t.phase != Phase::Canceled;
  return false;
}

// At distance 5 this gives 3500 in play and 1500 in the tutorial; from 10 onwards it stays at 6000
// or 2000.
float DriveStrength(float distance, bool tutorial) { return Lerp01(1000.0f, tutorial ? 2000.0f : 6000.0f, distance / 10.0f); }

float Drag(int wheelsOnRoad, float angleDegrees, bool driving) {
  if (!driving) return kIdleDrag;
  // Two wheels on the road and 20 degrees off target give 2.5 + 4 + 3 = 9.5.
  return 2.5f + 2.0f * static_cast<float>(4 - wheelsOnRoad) + 0.15f * angleDegrees;
}

float DriveVolume(float speed) { return Clamp01(speed / 10.0f); }
float DrivePitch(float speed) { return std::min(1.5f, speed / 10.0f); }
float CarpetVolume(float speed, int wheelsOnRoad) {
  // All four wheels on the road give silence at any speed; two wheels at speed 10 give 0.5.
  return Clamp01((1.0f - 0.25f * static_cast<float>(wheelsOnRoad)) * speed / 10.0f);
}

BumpKind BumpKindOfTag(std::string_view tag) {
  if (tag == "Car") return BumpKind::Car;
  if (tag == "Cube") return BumpKind::Cube;
  if (tag == "Ground") return BumpKind::Ground;
  return BumpKind::Wall;
}

float BumpVolume(BumpKind kind, float impulse) {
  const float magnitude = std::fabs(impulse);
  switch (kind) {
    case BumpKind::Cube: return magnitude / 50.0f;
    case BumpKind::Ground: return 0.0f;
    case BumpKind::Car:
    case BumpKind::Wall: break;
  }
  return magnitude / 75.0f;
}

// A factor of 0.5 pays 2 for 5 coins (2.5) and 4 for 7 coins (3.5).
std::int32_t RoundPay(int redCoins, int yellowCoins, float rewardFactor) {
  // nearbyint under the default rounding mode rounds halves to the even neighbour.
  return static_cast<std::int32_t>(std::nearbyint(rewardFactor * static_cast<float>(redCoins + yellowCoins)));
}

// An empty list also gives 0, so the caller must check the count before indexing.
int LayoutIndex(bool tutorialFlag, int draw, int count) {
  if (tutorialFlag || count <= 0) return 0;
  return std::clamp(draw, 0, count - 1);
}

}  // namespace tf::kart
