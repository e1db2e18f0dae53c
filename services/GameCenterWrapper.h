// The local best-score store: best scores per leaderboard (and achievement progress) kept on
// the device in the key-value store; it talks to no online service. One object of the scene
// "Main" tagged "GameCenterWrapper"; MainController finds it at launch and hands it to every
// view; Cauldronpair reports its match score under "grp.Cauldronpair_Highscore_1".
// Rules:
// - When created while another store lives, the new object destroys itself; the first one is
//   kept across scene loads. When the kept store goes away (its world ends), a later one may
//   take its place.
// - ReportScore keeps a higher score in memory only; SaveData writes every leaderboard's score
//   and rank and every achievement's progress and flushes the store. It runs on pause, on loss
//   of focus and on quit.
// - Keys: "GameCenter_Highscore_" + id (float, 0), "GameCenter_Rank_" + id (int, -1),
//   "GameCenter_Achievment_" + id (float, 0).
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

struct GameCenterLeaderboard {
  std::string leaderboardID;
  float playerScore = -1;          // best score; -1 before loading
  std::int32_t playerRank = -1;    // -1 before loading

  static void Fields(FieldTable<GameCenterLeaderboard>& t);
};

struct GameCenterAchievement {
  std::string achievementID;
  float percentCompleted = 0;

  static void Fields(FieldTable<GameCenterAchievement>& t);
};

class GameCenterWrapper : public Component {
  TF_COMPONENT(GameCenterWrapper)

 public:
  static constexpr const char* kScorePrefix = "GameCenter_Highscore_";
  static constexpr const char* kRankPrefix = "GameCenter_Rank_";
  static constexpr const char* kAchievementPrefix = "GameCenter_Achievment_";

  // --- scene data
  std::vector<GameCenterLeaderboard> leaderboards;
  std::vector<GameCenterAchievement> achievements;

  // Whether a store exists in this run.
  static bool created() { return created_; }

  // True when the score beat the kept best of that leaderboard (now the new best); false for
  // a lower or equal score and for an unknown id (logged "Unknown Leaderboard: " + id).
  bool ReportScore(float iScore, const std::string& iLeaderboardID);
  // The kept leaderboard of an id, or null.
  const GameCenterLeaderboard* FindLeaderboard(const std::string& id) const;
  void SaveData();

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  static void Fields(FieldTable<GameCenterWrapper>& t);

 private:
  void LoadData();

  static inline bool created_ = false;
  bool isTheStore_ = false;
};

}  // namespace tf
