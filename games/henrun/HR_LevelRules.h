// Henrun's level shape, coins and skin-shop arithmetic, with no scene objects: the view and its
// tests drive them with an injected uniform random source.
// A level is laid tile by tile from z 3: runs of one plain kind broken by single traps whose
// chance grows with the run's length and the player's level, plain tile 0 at the target R - 1
// and R, and the finish at R + 1. The builder remembers only the last tile it laid, so it can
// never lay two traps in a row.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tf {

// A uniform value in [0, 1].
using HR_Uniform = std::function<float()>;

struct HR_LevelRules {
  static constexpr int kFirstTilePosition = 3;
  static constexpr float kTrimBehind = 5.0f;
  static constexpr float kRunSpeed = 2.0f;
  static constexpr float kForwardBoost = 2.5f;
  static constexpr float kBackwardDrag = -1.25f;
  static constexpr float kRunSoundInterval = 0.2f;
  static constexpr int kSkinGoldPrice = 10;
  static constexpr std::int32_t kSkinCoinPrice = 1000;

  // round(10 + 0.5 (level - 1)), halves to even: 10 at levels 1 and 2, 60 at level 100.
  static int RequiredLevelScore(int level);
  // The chance that the next tile is a trap after `sequenceLength` plain tiles of one kind, at
  // the normalised level; 0 right after a trap and before any plain tile (no division by zero).
  static double TrapChance(int sequenceLength, double normalizedLevel, bool lastWasTrap);
  // The first index whose running sum of shares reaches u; 0 when none does.
  static int PickWeighted(const std::vector<float>& shares, float u);
  // The coins of a run: trunc(adjust(score (NL + 1))), NL after the level change.
  static std::int32_t RunCoins(float score, float normalizedLevelAfter, const std::function<float(float)>& adjust);
  // The speed along the track: running adds 2, the tile under the chicken adds its belt.
  static float Speed(bool running, float belt) { return (running ? kRunSpeed : 0.0f) + belt; }
};

// The level builder's memory and its choice of the next tile.
struct HR_LevelBuilder {
  enum class Kind { Plain, Trap, Finish, Stop };
  struct Tile {
    Kind kind = Kind::Stop;
    int index = 0;     // the template of its list (plain or trap)
    int position = 0;  // z
  };

  int lastTilePosition = kStartPosition;
  // 0 nothing laid; k + 1 plain tile k; -(k + 1) trap k.
  int lastTileType = 0;
  int tileSequenceLength = 0;

  static constexpr int kStartPosition = HR_LevelRules::kFirstTilePosition - 1;

  void Reset() { *this = HR_LevelBuilder{}; }
  // The next tile of a level with target `required` at the normalised level; lastIsFinish says
  // the last tile laid is the finish, and the building stops.
  Tile Next(int required, double normalizedLevel, bool lastIsFinish, const std::vector<float>& plainShares,
            const std::vector<float>& trapShares, const HR_Uniform& uniform);
};

// The skin shop's rules over a list of skins.
struct HR_ShopRules {
  struct Skin {
    std::int32_t price = 0;            // gold, read only by the badge
    std::int32_t leagueRequirement = -1;  // negative: bought
  };
  struct Display {
    bool requirement = false, claim = false, buy = false, select = false, check = false;
  };
  static Display Shown(const Skin& skin, bool unlocked, bool selected, int rewardEarned);
  static bool CanClaim(const Skin& skin, bool unlocked, int rewardEarned);
  static bool CanBuy(bool unlocked, std::int32_t gold) { return !unlocked && gold >= HR_LevelRules::kSkinGoldPrice; }
  // Locked bought skins whose price the gold covers.
  static int Notifications(const std::vector<Skin>& skins, std::int32_t gold, const std::function<bool(int)>& unlocked);
  // A stored selection that is not a skin or names a locked one is skin 0.
  static int CheckedSelection(int stored, int count, const std::function<bool(int)>& unlocked);
  static int Wrap(int index, int count);
};

}  // namespace tf
