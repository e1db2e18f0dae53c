// The arithmetic of the Lanedash run, free of scene objects so the view, the tests and the
// benchmark share one copy: the level distance, the coin payments every 15 units, the lane a
// sideways swipe leads to, the road segments streamed ahead and dropped behind, the share of
// traffic slots filled and the schedule of the two traffic rows. LanedashView calls these;
// nothing here touches the store or the scene.
// Rules beyond the plain run:
// - round() is to the nearest integer, halves to the even neighbour (4.5 pays 4, 11.5 pays 12).
// - A swipe changes one lane per press: once a lane changed, the press tracks no more; a swipe
//   toward a side with no lane left changes nothing and the press keeps tracking.
#pragma once

#include <vector>

namespace tf {

class LD_RunRules {
 public:
  static constexpr int kMinLane = -1;
  static constexpr int kMaxLane = 1;
  static constexpr float kLaneWidth = 2.0f;        // a lane's z is 2 x lane
  static constexpr float kRoadSpeed = 5.0f;        // units per second, in play only
  static constexpr float kWheelchairSideSpeed = 10.89f;
  static constexpr float kCameraSideSpeed = 9.9f;
  static constexpr float kSwipeShare = 0.02f;      // of the screen width
  static constexpr float kCoinStretch = 15.0f;     // distance between coin payments
  static constexpr float kCoinBonusStep = 1.4f;    // before the reward factor
  static constexpr float kSegmentLength = 40.0f;
  static constexpr float kRoadAhead = 90.0f;       // segments are added while the front is nearer
  static constexpr float kRoadBehind = -50.0f;     // segments are dropped once behind this
  static constexpr float kFirstSegmentMark = -40.0f;  // lastHighwayPosition before the first segment
  static constexpr float kFullDistance = 312.0f;   // the distance of level 100
  static constexpr float kMinFill = 0.5f;
  static constexpr float kMaxFill = 0.99f;

  // round((level - 1) x 2.6 + 55): 55 at level 1, 312 at level 100.
  static float RequiredLevelScore(int level);

  // A payment is due once floor(distance / 15) has passed floor(lastCoinDistance / 15).
  static bool IsCoinDue(float distance, float lastCoinDistance);
  // round(coinBonus), the coins the current payment gives.
  static int CoinPayment(float coinBonus);
  // The bonus after a payment: coinBonus + 1.4 x reward factor.
  static float NextCoinBonus(float coinBonus, float rewardFactor) { return coinBonus + kCoinBonusStep * rewardFactor; }

  // The chance a traffic slot gets a vehicle: lerp(0.5, 0.99, normalizedLevel x 0.75 +
  // clamp01(distance / 312) x 0.25), the factor clamped to 0..1.
  static float FillChance(float normalizedLevel, float distance);

  // A lane's z on the road.
  static float LaneZ(int lane) { return kLaneWidth * static_cast<float>(lane); }
  // Moves `current` toward `target` by at most `maxDelta`.
  static float MoveTowards(float current, float target, float maxDelta);

  enum class Turn { None, Right, Left };
  struct Swipe {
    int lane = 0;
    bool tracking = false;
    Turn turn = Turn::None;
  };
  // One frame of a held, tracking press `dx` pixels right of where it began (negative: left)
  // on a screen `screenWidth` wide. A right swipe moves to the lane below (toward -1), a left
  // one to the lane above (toward +1).
  static Swipe TrackSwipe(int lane, float dx, float screenWidth);

  // The road segment positions (along the road, before scrolling) to add while the front of
  // the road, rootX + lastHighwayPosition, is nearer than 90; `lastHighwayPosition` moves on.
  static std::vector<float> SegmentsToAdd(float rootX, float& lastHighwayPosition);
  // A segment at `segmentX` under a root scrolled to `rootX` is behind and goes.
  static bool IsSegmentBehind(float rootX, float segmentX) { return rootX + segmentX < kRoadBehind; }

  // What the traffic pass does this frame, in order: spawn the first row, spawn the second,
  // or drop the first (finished), promote the second and spawn a new second.
  struct TrafficStep {
    bool spawnFirst = false;
    bool spawnSecond = false;
    bool swap = false;
  };
  // `firstTime` is the normalized time of the first row's "Idle" (ignored without a first row).
  static TrafficStep PlanTraffic(bool hasFirst, bool hasSecond, float firstTime);
};

}  // namespace tf
