/*
 * Computes a run's target, lays its tiles one at a time, turns its score into coins and decides
 * what the skin shop shows. Next drives the level part: it asks TrapChance, then PickWeighted, and
 * keeps the last tile and run length in the builder for the following call. The shop functions
 * keep no state and work only from their arguments.
 */
#include "games/henrun/HR_LevelRules.h"

#include <algorithm>
#include <cmath>

namespace tf {

int HR_LevelRules::RequiredLevelScore(int level) {
  return static_cast<int>(std::nearbyint(10.0 + 0.5 * (level - 1)));
}

double HR_LevelRules::TrapChance(int sequenceLength, double normalizedLevel, bool lastWasTrap) {
  if (lastWasTrap || sequenceLength <= 0) return 0.0;
  // With 3 plain tiles at level 0 the divisor is 4 - 1 = 3, a chance of 2/3; with 1 tile it is 1,
  // a chance of 0.
  const double divisor = std::pow(sequenceLength + 1.0, normalizedLevel + 1.0) - 1.0;
  return divisor > 0 ? 1.0 - 1.0 / divisor : 0.0;
}

int HR_LevelRules::PickWeighted(const std::vector<float>& shares, float u) {
  float sum = 0;
  for (size_t i = 0; i < shares.size(); ++i) {
    sum += shares[i];
    // Shares 0.5, 0.3, 0.2 with u 0.6 give index 1.
    if (u <= sum) return static_cast<int>(i);
  }
  return 0;
}

std::int32_t HR_LevelRules::RunCoins(float score, float normalizedLevelAfter, const std::function<float(float)>& adjust) {
  const double coins = std::trunc(static_cast<double>(adjust(score * (normalizedLevelAfter + 1.0f))));
  // The negated test also sends NaN to 0; clamping comes before the cast, which is undefined out
  // of range.
  if (!(coins > 0)) return coins < 0 ? static_cast<std::int32_t>(std::max(coins, -2147483648.0)) : 0;
  return static_cast<std::int32_t>(std::min(coins, 2147483647.0));
}

HR_LevelBuilder::Tile HR_LevelBuilder::Next(int required, double normalizedLevel, bool lastIsFinish,
                                            const std::vector<float>& plainShares, const std::vector<float>& trapShares,
                                            const HR_Uniform& uniform) {
  const int p = ++lastTilePosition;
  Tile tile;
  tile.position = p;
  if (p <= required - 2) {
    const double a = HR_LevelRules::TrapChance(tileSequenceLength, normalizedLevel, lastTileType < 0);
    // Strict, so a chance of 0 never lays a trap, even when the draw is 0.
    if (a > uniform()) {
      tile.kind = Kind::Trap;
      tile.index = HR_LevelRules::PickWeighted(trapShares, uniform());
      lastTileType = -(tile.index + 1);
      return tile;
    }
    tile.kind = Kind::Plain;
    if (lastTileType > 0) {
      tile.index = lastTileType - 1;
      ++tileSequenceLength;
    } else {
      // After a trap the kind is drawn afresh and the run restarts at 1.
      tile.index = HR_LevelRules::PickWeighted(plainShares, uniform());
      lastTileType = tile.index + 1;
      tileSequenceLength = 1;
    }
    return tile;
  }
  if (p <= required) {
    tile.kind = Kind::Plain;
    tile.index = 0;
    return tile;
  }
  tile.kind = lastIsFinish ? Kind::Stop : Kind::Finish;
  return tile;
}

HR_ShopRules::Display HR_ShopRules::Shown(const Skin& skin, bool unlocked, bool selected, int rewardEarned) {
  Display d;
  const int r = skin.leagueRequirement;
  // Once the requirement is met, claim and buy are both set.
  d.requirement = !unlocked && r >= 0 && rewardEarned < r;
  d.claim = !unlocked && r >= 0 && rewardEarned >= r;
  d.buy = !unlocked && !d.requirement;
  d.select = unlocked && !selected;
  d.check = selected;
  return d;
}

bool HR_ShopRules::CanClaim(const Skin& skin, bool unlocked, int rewardEarned) {
  return skin.leagueRequirement >= 0 && !unlocked && rewardEarned >= skin.leagueRequirement;
}

int HR_ShopRules::Notifications(const std::vector<Skin>& skins, std::int32_t gold, const std::function<bool(int)>& unlocked) {
  int n = 0;
  for (size_t i = 0; i < skins.size(); ++i)
    if (!unlocked(static_cast<int>(i)) && skins[i].leagueRequirement < 0 && skins[i].price <= gold) ++n;
  return n;
}

int HR_ShopRules::CheckedSelection(int stored, int count, const std::function<bool(int)>& unlocked) {
  // The range test runs first, so unlocked never receives a bad index.
  if (stored < 0 || stored >= count || !unlocked(stored)) return 0;
  return stored;
}

int HR_ShopRules::Wrap(int index, int count) {
  // Without this, index -1 of an empty list would return -1.
  if (count <= 0) return 0;
  if (index >= count) return 0;
  if (index < 0) return count - 1;
  return index;
}

}  // namespace tf
