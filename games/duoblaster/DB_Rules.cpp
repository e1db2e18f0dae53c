/*
 * Computes the numbers of the game as plain functions, with no state of their own. Results come
 * back by value; Fire alone also writes to its caller's data, the timers. SpawnShares and
 * PickShare form a pair, the first giving the shares from which the second draws an index.
 * RoundHalfEven serves the coin and cost rules, so they round alike.
 */
#include "games/duoblaster/DB_Rules.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {
float LerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float DB_Rules::RoundHalfEven(float x) {
  const float down = std::floor(x);
  const float diff = x - down;
  if (diff < 0.5f) return down;
  if (diff > 0.5f) return down + 1.0f;
  return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

int DB_Rules::ClampUpgrade(int level) { return std::clamp(level, 0, kMaxUpgradeLevel); }

float DB_Rules::Distance(const Twins& t) {
  if (!t.bottomAlive || !t.topAlive) return kFarAway;
  return std::abs(t.topX - t.bottomX);
}

DB_Rules::Twins DB_Rules::Steer(Twins t, bool bottomHeld, bool topHeld, float dt) {
  const float step = kTwinSpaceshipMovementSpeed * dt;
  // Makes the move depend on dt twice: at dt 0.02 the factor is 0.5 and half a step is made, and
  // from 0.04 on the clamp allows the whole step.
  const float factor = 25.0f * dt;
  if (bottomHeld && topHeld && Distance(t) < kSnapDistance && t.bottomAlive && t.topAlive) {
    t.bottomX = t.topX;
  } else {
    t.bottomX = LerpClamped(t.bottomX, bottomHeld ? t.bottomX + step : t.bottomX - step, factor);
    t.topX = LerpClamped(t.topX, topHeld ? t.topX - step : t.topX + step, factor);
  }
  const float m = kMaxTwinSpaceshipMovementDistance;
  // Bottom is limited by top first, then top by the new bottom, so bottomX never ends above topX
  // while both live. A lone ship has the full range.
  t.bottomX = std::clamp(t.bottomX, -m, t.topAlive ? std::min(t.topX, m) : m);
  t.topX = std::clamp(t.topX, t.bottomAlive ? std::max(t.bottomX, -m) : -m, m);
  return t;
}

DB_Rules::Shots DB_Rules::Fire(FireTimers& timers, bool merged, bool topAlive, bool bottomAlive, float interval,
                               float dt) {
  Shots shots;
  if (merged) {
    // Takes the fuller timer, so merging does not delay the next shot.
    const float shared = std::max(timers.top, timers.bottom) + dt;
    timers.top = timers.bottom = shared;
    if (shared > interval) {
      timers.top = timers.bottom = 0;
      shots.twin = true;
    }
    return shots;
  }
  if (topAlive) {
    timers.top += dt;
    if (timers.top > interval) {
      timers.top = 0;
      shots.top = true;
    }
  }
  // When top fires, bottom's timer stands still for that call, so two equal timers fall out of
  // step and the ships do not fire together.
  if (bottomAlive && !shots.top) {
    timers.bottom += dt;
    if (timers.bottom > interval) {
      timers.bottom = 0;
      shots.bottom = true;
    }
  }
  return shots;
}

DB_Rules::Healths DB_Rules::Damage(Healths h, bool merged, bool hitTop, float damage, float share) {
  if (merged) {
    const float part = damage * share;
    h.bottom -= part;
    // Bottom pays first, and if that kills it, top is spared. With damage 20, share 0.5 and bottom
    // at 5, bottom ends at -5 and top loses nothing.
    if (h.bottom > 0) h.top -= part;
    return h;
  }
  (hitTop ? h.top : h.bottom) -= damage;
  return h;
}

std::vector<float> DB_Rules::SpawnShares(const std::vector<float>& spawnWeights, const std::vector<int>& liveCounts) {
  const std::size_t n = spawnWeights.size();
  // A single kind would get 1 - 1 = 0, so no share could be formed.
  if (n < 2 || liveCounts.size() != n) return {};
  std::vector<float> w(n);
  float sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float k = static_cast<float>(liveCounts[i] + 1);
    // Crowded kinds become rarer: equal weights with 0 and 1 alive give 1 and 8, hence shares of
    // 8/9 and 1/9.
    w[i] = k * k * k * spawnWeights[i];
    sum += w[i];
  }
  if (!(sum > 0) || !std::isfinite(sum)) return {};
  float shareSum = 0;
  for (float& x : w) {
    x = 1.0f - x / sum;
    shareSum += x;
  }
  if (!(shareSum > 0)) return {};
  for (float& x : w) x /= shareSum;
  return w;
}

std::optional<std::size_t> DB_Rules::PickShare(const std::vector<float>& shares, float u) {
  float running = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    running += shares[i];
    if (running >= u) return i;
  }
  // Reached with no shares, or when rounding leaves their sum just under u.
  return std::nullopt;
}

DB_Rules::Hit DB_Rules::EnemyHit(float health, float damage, int destructionCoins, float destructionScore) {
  Hit hit;
  // Pays only for health that was there: 60 damage on 40 health counts as 40, so a kill worth 5
  // scores 5.4. The kill's coins replace the hit's coins, while its score is added.
  hit.dealt = std::min(damage, health);
  hit.coins = static_cast<int>(RoundHalfEven(hit.dealt / 40.0f));
  hit.score = hit.dealt / 100.0f;
  hit.health = health - damage;
  if (hit.health <= 0) {
    hit.killed = true;
    hit.coins = destructionCoins;
    hit.score += destructionScore;
  }
  return hit;
}

float DB_Rules::ExplosionDamage(float maxDamage, float distance, float endSize) {
  const float ratio = endSize > 0 ? distance / endSize : 1.0f;
  return maxDamage - std::min(ratio, 1.0f);
}

float DB_Rules::EarlyExplosionSize(float startSize, float endSize, float fraction) {
  return std::max(startSize, endSize * fraction);
}

int DB_Rules::AdjustedCoins(int coins, float rewardFactor) {
  return static_cast<int>(RoundHalfEven(static_cast<float>(coins) * rewardFactor));
}

int DB_Rules::BackgroundIndex(int level) {
  // Floor, unlike integer division, keeps negative levels in 0 to 8: -1 gives 8.
  const int q = static_cast<int>(std::floor(level / 9.0));
  return level - 9 * q;
}

int DB_Rules::UpgradeCost(int level) {
  return static_cast<int>(RoundHalfEven(static_cast<float>(std::pow(static_cast<double>(level) + 1.0, 2.13))));
}

int DB_Rules::NotificationCount(int gold, const std::array<int, kUpgradeTracks>& levels) {
  int n = 0;
  for (int level : levels)
    if (level < kMaxUpgradeLevel && UpgradeCost(level) <= gold) ++n;
  return n;
}

}  // namespace tf
