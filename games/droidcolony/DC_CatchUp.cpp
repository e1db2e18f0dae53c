/*
 * Moves the colony through time: it drains and recharges energy, replays a span of absence in one
 * call, and decides when a virus appears. FastForwardTime splits the span at the point where
 * energy runs out; droids work during the first part, while rubble returns and droids are hurt
 * during the second. It changes the tiles through the caller's pointers, but marks dead droids
 * instead of erasing them. SpawnStep takes the strength from SpawnStrength and counts down a delay
 * owned by the caller. Randomness comes from the source passed in, and the order of draws affects
 * the outcome.
 */
#include "games/droidcolony/DC_CatchUp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tf::DC_CatchUp {

using DC_ColonyRules::TileState;

int TimeUpgradePrice(int baseEnergyTime) {
  const int steps = static_cast<int>(std::floor((static_cast<double>(baseEnergyTime) - DC_ColonyRules::kBaseEnergyTime) / 3600.0));
  // A capacity of 14400 costs 1 and 18000 costs 2; from 100800 upwards the price stays at 25.
  return std::min(25, steps + 1);
}

EnergyClock ClockOf(float energy) {
  // Negative and non-finite energy both read as 0. For 3725 the steps below give 1 hour, 2 minutes
  // and 5 seconds.
  const double e = std::isfinite(energy) ? std::max(0.0, static_cast<double>(energy)) : 0.0;
  EnergyClock c;
  c.hours = static_cast<int>(std::floor(e / 3600));
  c.minutes = static_cast<int>(std::floor((e - 3600.0 * c.hours) / 60));
  c.seconds = static_cast<int>(std::floor(e - 3600.0 * c.hours - 60.0 * c.minutes));
  return c;
}

std::string ClockText(float energy) {
  const EnergyClock c = ClockOf(energy);
  auto two = [](int v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
  return std::to_string(c.hours) + ":" + two(c.minutes) + ":" + two(c.seconds);
}

float Drain(float energy, float frameTime) { return std::max(0.0f, energy - frameTime); }

float Recharge(float energy, float frameTime, int baseEnergyTime) {
  const float cap = static_cast<float>(baseEnergyTime);
  // The gain is proportional to the capacity, so an empty store fills in the same 2.5 seconds
  // however large it is.
  return std::min(cap, energy + frameTime * cap / kRechargeTime);
}

float CatchUpSpan(double secondsSinceStamp) {
  if (!(secondsSinceStamp > 0)) return 0;  // a stamp in the future, or no reading
  return static_cast<float>(std::min<double>(secondsSinceStamp, kMaxCatchUp));
}

int NumberOfNotifications(int gold, int droids, int upgradePrice) {
  const int u = gold >= upgradePrice ? 1 : 0;
  // A further droid counts only when gold is at least the number of droids plus one: with 3
  // droids, 4 gold. The sum is made in 64 bits so it can't overflow.
  if (static_cast<std::int64_t>(gold) < static_cast<std::int64_t>(droids) + 1) return u;
  return droids < kMaxDroids ? u + 1 : u;
}

Outcome FastForwardTime(Colony& colony, float time, bool whilePlaying, float rewardFactor, RandomSource& random) {
  Outcome out;
  std::vector<TileState*>& tiles = colony.tiles;
  const int n = static_cast<int>(tiles.size());
  // With the span set to 0, all later steps run but have no effect on tiles, health or energy.
  if (!(time > 0) || !std::isfinite(time)) time = 0;

  // 1. Unfinished tiles among all.
  int unfinished = 0;
  for (const TileState* t : tiles)
    if (!t->IsFinishedOrCentral()) ++unfinished;

  // 2. The work list: the flag tile first when it needs work, then the construction tiles.
  std::vector<int> work;
  const bool flagWorks = colony.flagTile >= 0 && colony.flagTile < n && !tiles[static_cast<size_t>(colony.flagTile)]->IsFinishedOrCentral();
  if (flagWorks) work.push_back(colony.flagTile);
  // A flag tile under construction is listed twice. That is harmless, since finished entries are
  // skipped when their turn comes.
  for (int i = 0; i < n; ++i)
    if (tiles[static_cast<size_t>(i)]->IsConstruction()) work.push_back(i);
  size_t front = 0;  // dropped entries are skipped, not erased

  // 3 and 4. The part of the span the droids could work, and the work per unit of speed.
  const float worked = std::min(time, std::max(0.0f, colony.availableEnergy));
  const float k = whilePlaying ? 0.03f : 0.015f;
  // The unfinished share is taken once, so budgets don't shrink as tiles are finished. For 3600
  // worked seconds away with half the tiles unfinished, c is 27, and a droid with both speeds at
  // 0.5 gets a budget of 13.5.
  const float c = n > 0 ? worked * (k * static_cast<float>(unfinished) / static_cast<float>(n)) : 0;

  // 5. Each droid digs and builds its budget.
  for (Droid& d : colony.droids) {
    if (worked > 30 && d.health > 0) d.health = d.maxHealth;  // a dying droid stays dying
    float b = c * (d.digSpeed + d.constructionSpeed) * 0.5f;
    while (b > 0 && n > 0) {
      int target = -1;
      // A droid finishes the tile it stands on before it turns to the shared list. The front index
      // is shared by all droids and only moves forward, which holds because digging never makes a
      // finished tile unfinished.
      if (d.groundTile >= 0 && d.groundTile < n && !tiles[static_cast<size_t>(d.groundTile)]->IsFinishedOrCentral()) {
        target = d.groundTile;
      } else {
        while (front < work.size() && tiles[static_cast<size_t>(work[front])]->IsFinishedOrCentral()) ++front;
        target = front < work.size() ? work[front] : random.Range(0, n);
      }
      TileState& t = *tiles[static_cast<size_t>(target)];
      // The reach is 40 more than the distance to the floor level of -60, and SetRubble clamps the
      // rest. With rubble 25 and a budget of 200, x is 125, the tile ends at -60, and 74 is left
      // after the extra 1 per pass.
      const float x = std::min(t.GetRubble() + 100, b);
      if (t.SetRubble(t.GetRubble() - x, 1, false, false, rewardFactor)) out.changedTiles.push_back(target);
      d.experienceGained += x;
      b -= x + 1;
    }
  }

  // 6 and 7. Without energy the rubble returns, one tile per hour begun.
  const float away = time - worked;
  // A begun hour counts in full: 3601 seconds give two returns. The draws may hit the same tile
  // twice, or a motherbase tile, which ignores the change.
  const int returns = n > 0 ? static_cast<int>(std::ceil(away / 3600.0f)) : 0;
  for (int i = 0; i < returns; ++i) {
    const int pick = random.Range(0, n);
    TileState& t = *tiles[static_cast<size_t>(pick)];
    if (t.SetRubble(t.GetRubble() + 50, 1, false, true, rewardFactor)) out.changedTiles.push_back(pick);
  }

  // 8. And the droids get hurt: blows of 25 on droids drawn from those left.
  float damage = std::floor(std::max(0.0f, away * 25 / 3600));
  std::vector<Droid*> alive;
  for (Droid& d : colony.droids)
    if (!d.removed) alive.push_back(&d);
  while (damage > 0 && !alive.empty()) {
    const int pick = random.Range(0, static_cast<int>(alive.size()));
    Droid& d = *alive[static_cast<size_t>(pick)];
    d.health -= 25;
    if (d.health <= 0) {
      // Only the pointer leaves the draw. The droid stays in colony.droids, so the pointers in
      // alive remain valid.
      d.removed = true;
      alive.erase(alive.begin() + pick);
    }
    damage -= 25;
  }

  // 9.
  colony.availableEnergy = std::max(0.0f, colony.availableEnergy - time);
  return out;
}

float SpawnStrength(const std::vector<SpawnDroid>& droids) {
  float p = 0;
  for (const SpawnDroid& d : droids) p += (d.skinID != 0 ? 1.5f : 1.0f) + static_cast<float>(d.level - 1) / 9.0f;
  return std::max(1.0f, p);
}

SpawnDecision SpawnStep(float strength, int virusCount, float& spawnDelay, float frameTime,
                        const std::vector<TileState*>& tiles, int paletteSize, RandomSource& random) {
  SpawnDecision d;
  spawnDelay -= frameTime;
  // The strength caps the count by its floor: at 2.4 a virus can appear only while fewer than 2
  // exist. The delay keeps falling below 0 while the cap holds, so a spawn can follow as soon as
  // there is room.
  if (virusCount >= static_cast<int>(std::floor(strength)) || spawnDelay > 0 || tiles.empty()) return d;
  const int pick = random.Range(0, static_cast<int>(tiles.size()));
  if (tiles[static_cast<size_t>(pick)]->isCentral) return d;  // the delay stays expired
  d.spawn = true;
  d.tile = pick;
  // Drawn for plain viruses too, so each spawn takes one value from the source whatever the
  // strength.
  const float v = random.Value();
  if (strength >= 3 && v <= 0.055f && paletteSize > 3) {
    d.colorID = random.Range(3, paletteSize);
    d.rubbleRise = 5;
  } else {
    d.rubbleRise = 1;
  }
  return d;
}

int CollectibleCoins(const std::vector<TileState*>& tiles) {
  double sum = 0;
  for (const TileState* t : tiles)
    if (std::isfinite(t->coins)) sum += std::floor(static_cast<double>(t->coins));
  const double twice = 2 * sum;
  return static_cast<int>(std::clamp(twice, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace tf::DC_CatchUp
