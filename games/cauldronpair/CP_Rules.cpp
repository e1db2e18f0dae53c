/*
 * Works out drag, scoring, shop and tutorial values from plain arguments, keeping no state of its
 * own. For each touch the caller asks NeedsHits, casts rays only if told to, and hands the result
 * to ApplyTouch, which changes the Drag it is given.
 */
#include "games/cauldronpair/CP_Rules.h"

#include <algorithm>
#include <cmath>

namespace tf::cauldron {

bool NeedsHits(const Drag& drag, std::int32_t fingerID, Phase phase) {
  if (phase == Phase::Began) return drag.fingerID == -1;
  // Has to agree with ApplyTouch: hits not asked for here stay false there, and a move with no
  // hits loses the drag.
  return drag.fingerID == fingerID && (phase == Phase::Moved || phase == Phase::Stationary);
}

TouchOutcome ApplyTouch(Drag& drag, std::int32_t fingerID, Phase phase, const TouchHits& hits) {
  if (phase == Phase::Began) {
    if (drag.fingerID != -1 || !hits.onStart) return TouchOutcome::Nothing;
    drag.fingerID = fingerID;
    return TouchOutcome::Began;
  }
  if (fingerID != drag.fingerID || drag.fingerID == -1) return TouchOutcome::Nothing;
  if (phase == Phase::Ended || phase == Phase::Canceled) return TouchOutcome::Lost;
  if (!hits.onStart && !hits.onPath && !hits.onEnd) return TouchOutcome::Lost;
  // Progress follows the finger both ways. The end test comes after it: v 0.8 over the end area
  // gives 1, v 0.5 stays 0.5.
  if (hits.onPath) drag.progress = std::clamp(hits.pathV, 0.0f, 1.0f);
  if (hits.onEnd && drag.progress >= kEndAreaProgress) drag.progress = 1;
  return TouchOutcome::Nothing;
}

bool IsFailure(float progress) { return progress >= kFailureProgress; }

// In the default rounding mode 22.5 gives 22 and 23.5 gives 24.
std::int32_t RoundHalfEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

std::int32_t PathIndex(float u, std::int32_t pairs) {
  if (pairs <= 0) return -1;
  const std::int32_t id = RoundHalfEven(static_cast<double>(u) * (pairs - 1));
  return std::clamp(id, 0, pairs - 1);
}

PairScore CompletePair(std::int32_t starsEarned, bool starLost, float tierBaseScore, std::int32_t tierBaseCoins,
                       float rewardFactor) {
  PairScore out;
  out.starsEarned = starLost ? starsEarned : starsEarned + 1;
  out.score = tierBaseScore * static_cast<float>(out.starsEarned);
  // From 2 stars, a clean pair with 5 base coins and factor 1.5 makes 3 stars and 22.5 coins, paid
  // as 22.
  out.coins = RoundHalfEven(static_cast<double>(out.starsEarned) * tierBaseCoins * rewardFactor);
  return out;
}

TierStep NextTierStep(std::int32_t tier, std::int32_t level, std::int32_t tierCount) {
  TierStep out{tier, level + 1, false};
  // In the last tier the level is not reset and counts on past 3.
  if (out.level >= kNumLevelsPerTier && tier + 1 < tierCount) {
    out.tier = tier + 1;
    out.level = 0;
    out.advanced = true;
  }
  return out;
}

std::int32_t EndStars(std::int32_t coins) {
  if (coins < 25) return 0;
  if (coins < 75) return 1;
  if (coins < 150) return 2;
  if (coins < 300) return 3;
  if (coins < 500) return 4;
  return 5;
}

float ClampMatchTime(float seconds) {
  // Tested first because std::clamp would hand NaN back.
  if (std::isnan(seconds)) return kMinMatchTime;
  return std::clamp(seconds, kMinMatchTime, kMaxMatchTime);
}

// A time of 45.7 costs 45 - 19 = 26.
std::int32_t SecondPrice(float matchTime) { return static_cast<std::int32_t>(std::trunc(ClampMatchTime(matchTime))) - 19; }

bool CanBuySecond(float matchTime, std::int32_t gold) {
  return ClampMatchTime(matchTime) < kMaxMatchTime && gold >= SecondPrice(matchTime);
}

float CountUpCoins(std::int32_t coinsBefore, std::int32_t purse, float normalizedTime) {
  // From 100 to 160 coins, time 0.415 gives w = 0.5 and shows 130.
  const float w = std::clamp((normalizedTime - kCountUpStart) / kCountUpLength, 0.0f, 1.0f);
  return static_cast<float>(coinsBefore) + static_cast<float>(purse - coinsBefore) * w;
}

TutorialFinger TutorialRed(float frame) {
  // Frames may be fractional: 205.5 lies in neither window and gives Keep.
  if ((frame >= 50 && frame <= 205) || (frame >= 285 && frame < 340)) return TutorialFinger::Take;
  if (frame >= 340 || (frame >= 206 && frame < 285)) return TutorialFinger::LetGo;
  return TutorialFinger::Keep;
}

TutorialFinger TutorialBlue(float frame) {
  if (frame >= 64 && frame <= 205) return TutorialFinger::Take;
  if (frame >= 206) return TutorialFinger::LetGo;
  return TutorialFinger::Keep;
}

float TickRedWeight(float normalizedTime) {
  // Rises and falls once: 0.25 gives 0.5, 0.5 gives 1, 0.75 gives 0.5, and from 1 on it stays 0.
  const float t = std::fabs(2 * normalizedTime);
  return t > 1 ? std::max(0.0f, 1 - std::fabs(t - 1)) : t;
}

}  // namespace tf::cauldron
