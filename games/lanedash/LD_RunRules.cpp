/*
 * Turns plain numbers into decisions for the Lanedash run and keeps no state of its own.
 * LanedashView stores the lane, distances and road mark and passes them in; SegmentsToAdd also
 * moves the caller's mark.
 */
#include "games/lanedash/LD_RunRules.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

// Nearest integer, halves to even (the default floating-point rounding mode).
float RoundHalfEven(float x) { return std::nearbyint(x); }

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

}  // namespace

float LD_RunRules::RequiredLevelScore(int level) {
  return RoundHalfEven(static_cast<float>(level - 1) * 2.6f + 55.0f);
}

bool LD_RunRules::IsCoinDue(float distance, float lastCoinDistance) {
  // Whole stretches are compared, so a late payment does not shift the next: after one at 15.3,
  // the next is due at 30, not 30.3.
  return std::floor(distance / kCoinStretch) >= std::floor(lastCoinDistance / kCoinStretch) + 1.0f;
}

int LD_RunRules::CoinPayment(float coinBonus) { return static_cast<int>(RoundHalfEven(coinBonus)); }

float LD_RunRules::FillChance(float normalizedLevel, float distance) {
  const float t = Clamp01(normalizedLevel * 0.75f + Clamp01(distance / kFullDistance) * 0.25f);
  return kMinFill + (kMaxFill - kMinFill) * t;
}

float LD_RunRules::MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

LD_RunRules::Swipe LD_RunRules::TrackSwipe(int lane, float dx, float screenWidth) {
  Swipe s{lane, true, Turn::None};
  const float threshold = kSwipeShare * screenWidth;
  // Testing the lane before changing it keeps the result within -1 to 1: lane 0 goes to -1, lane
  // -1 stays.
  if (dx >= threshold && s.lane >= 0) {
    s.lane -= 1;
    s.tracking = false;
    s.turn = Turn::Right;
  } else if (dx <= -threshold && s.lane <= 0) {
    s.lane += 1;
    s.tracking = false;
    s.turn = Turn::Left;
  }
  return s;
}

std::vector<float> LD_RunRules::SegmentsToAdd(float rootX, float& lastHighwayPosition) {
  std::vector<float> out;
  // From a mark of -40 with rootX 0 this gives 0, 40, 80 and 120; 160 waits until rootX is below
  // -30.
  while (rootX + lastHighwayPosition < kRoadAhead) {
    lastHighwayPosition += kSegmentLength;
    out.push_back(lastHighwayPosition);
  }
  return out;
}

LD_RunRules::TrafficStep LD_RunRules::PlanTraffic(bool hasFirst, bool hasSecond, float firstTime) {
  TrafficStep step;
  if (!hasFirst) {
    // The first row of a run (or a first row lost to a broken template): its time starts at 0.
    step.spawnFirst = true;
    return step;
  }
  // After a long frame both flags can be set, so the swap still has a second row to promote.
  if (firstTime >= 0.5f && !hasSecond) step.spawnSecond = true;
  if (firstTime >= 1.0f) step.swap = true;
  return step;
}

}  // namespace tf
