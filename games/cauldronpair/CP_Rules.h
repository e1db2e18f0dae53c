// The arithmetic of the cauldron path drag, free of scene objects: the drag's finger rules, the
// match's scoring, pair choice and tier steps, the end stars and the stored match time.
// Rules:
// - A drag starts only on a began touch over the start cauldron while no finger drags. The
//   dragging finger's end or cancel loses the drag; a move or a rest over none of start, path
//   and end loses it at once; over the path the progress is the path's v there; over the end
//   area with progress at least 0.75 it is 1. Other fingers change nothing.
// - A drag lost at progress 0.1 or more is a failure of the pair.
// - Rounding of coins and of the pair draw is to the nearest integer, halves to even.
// - The match time is read and written within 20..90 s (a stored value outside, or not a number,
//   reads as the nearest bound, or 20): the time shop's price stays at least 1 gold and the
//   moon's speed never divides by zero.
#pragma once

#include <cstdint>

namespace tf::cauldron {

constexpr float kFailureProgress = 0.1f;
constexpr float kEndAreaProgress = 0.75f;
constexpr float kEndReachedProgress = 0.95f;
constexpr int kNumLevelsPerTier = 3;
constexpr float kMinMatchTime = 20.0f;
constexpr float kMaxMatchTime = 90.0f;

// Touch phases as InputTouchWrapper reports them.
enum class Phase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// What one touch's ray meets this frame (only read for the touches the rule looks at).
struct TouchHits {
  bool onStart = false;
  bool onPath = false;
  float pathV = 0;  // the path's v where the ray hits it
  bool onEnd = false;
};

struct Drag {
  std::int32_t fingerID = -1;
  float progress = 0;
};

enum class TouchOutcome { Nothing, Began, Lost };

// Whether the rule needs the hits of this touch at all (a began touch with no finger, or a move
// of the dragging finger); the caller casts rays only then.
bool NeedsHits(const Drag& drag, std::int32_t fingerID, Phase phase);
// One touch applied to the drag. A lost drag is left to the caller (OnFingerLost).
TouchOutcome ApplyTouch(Drag& drag, std::int32_t fingerID, Phase phase, const TouchHits& hits);
bool IsFailure(float progress);

std::int32_t RoundHalfEven(double value);
// The pair index drawn from a uniform u in [0, 1) among n pairs; -1 without pairs.
std::int32_t PathIndex(float u, std::int32_t pairs);

struct PairScore {
  std::int32_t starsEarned = 1;  // the multiplier after this pair
  float score = 0;               // added to the match score
  std::int32_t coins = 0;        // paid at once
};
// A completed pair: a clean one raises the multiplier first, then score and coins follow it.
PairScore CompletePair(std::int32_t starsEarned, bool starLost, float tierBaseScore, std::int32_t tierBaseCoins,
                       float rewardFactor);

struct TierStep {
  std::int32_t tier = 0;
  std::int32_t level = 0;
  bool advanced = false;  // a new tier began (the last pair drawn is forgotten)
};
// After a completed pair: three per tier, then the next tier; the last tier keeps going.
TierStep NextTierStep(std::int32_t tier, std::int32_t level, std::int32_t tierCount);

// End stars from the coins of a match: 25, 75, 150, 300, 500.
std::int32_t EndStars(std::int32_t coinsEarned);
float ClampMatchTime(float seconds);
// The time shop: the next second costs trunc(time) - 19 gold (1 at 20 s, 70 at 89 s); nothing
// is sold from 90 s on.
std::int32_t SecondPrice(float matchTime);
bool CanBuySecond(float matchTime, std::int32_t gold);

// The end screen's count-up: the coins shown at normalised time t of the end animator's "intro"
// state, from coinsBefore (until 0.28) to the purse (from 0.55).
constexpr float kCountUpStart = 0.28f;
constexpr float kCountUpLength = 0.27f;
float CountUpCoins(std::int32_t coinsBefore, std::int32_t purse, float normalizedTime);

// The tutorial's simulated fingers by clip frame (30 a second): red takes its eye in [50, 205]
// and again in [285, 340) and lets go in [206, 285) and from 340; blue takes its eye in
// [64, 205] and lets go from 206. Between those windows a finger stays as it is.
enum class TutorialFinger { Keep, Take, LetGo };
TutorialFinger TutorialRed(float frame);
TutorialFinger TutorialBlue(float frame);

// Timer digit colour weight from the tick clip's normalised time: 0 white .. 1 red.
float TickRedWeight(float normalizedTime);

}  // namespace tf::cauldron
