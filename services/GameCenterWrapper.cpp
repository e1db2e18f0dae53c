/*
 * Keeps leaderboard scores, ranks and achievement progress as local records, loaded from
 * PlayerPrefs when the object wakes and written back on pause, loss of focus or quit. The ids come
 * from the scene data; stored values only fill them in. The first instance to wake becomes the
 * store. ReportScore changes memory only, so a new best reaches PlayerPrefs with the next
 * SaveData.
 */
#include "services/GameCenterWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"

namespace tf {

void GameCenterLeaderboard::Fields(FieldTable<GameCenterLeaderboard>& t) {
  t.Add("leaderboardID", &GameCenterLeaderboard::leaderboardID);
  t.Add("playerScore", &GameCenterLeaderboard::playerScore);
  t.Add("playerRank", &GameCenterLeaderboard::playerRank);
}

void GameCenterAchievement::Fields(FieldTable<GameCenterAchievement>& t) {
  t.Add("achievementID", &GameCenterAchievement::achievementID);
  t.Add("percentCompleted", &GameCenterAchievement::percentCompleted);
}

void GameCenterWrapper::Fields(FieldTable<GameCenterWrapper>& t) {
  t.Add("leaderboards", &GameCenterWrapper::leaderboards);
  t.Add("achievements", &GameCenterWrapper::achievements);
}

TF_REGISTER_COMPONENT(GameCenterWrapper);

void GameCenterWrapper::Awake() {
  // A second instance leaves before it loads anything or marks itself as the store, so its own
  // OnDestroy does not clear created_ for the first.
  if (created_) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  World& world = gameObject().world();
  if (!gameObject().transform().parent()) world.DontDestroyOnLoad(&gameObject());
  created_ = true;
  isTheStore_ = true;
  LoadData();
}

void GameCenterWrapper::OnDestroy() {
  // Once the store is gone, a later instance may take its place.
  if (isTheStore_) created_ = false;
  isTheStore_ = false;
}

void GameCenterWrapper::LoadData() {
  for (GameCenterLeaderboard& board : leaderboards) {
    // Each key is a prefix plus the id, so an id changed in the scene data starts afresh with rank
    // -1 and score 0.
    board.playerRank = PlayerPrefs::GetInt(kRankPrefix + board.leaderboardID, -1);
    board.playerScore = PlayerPrefs::GetFloat(kScorePrefix + board.leaderboardID, 0.0f);
  }
  for (GameCenterAchievement& achievement : achievements)
    achievement.percentCompleted = PlayerPrefs::GetFloat(kAchievementPrefix + achievement.achievementID, 0.0f);
}

bool GameCenterWrapper::ReportScore(float iScore, const std::string& iLeaderboardID) {
  for (GameCenterLeaderboard& board : leaderboards) {
    if (board.leaderboardID != iLeaderboardID) continue;
    // Strictly greater: with 50 held, another 50 returns false, while 51 replaces it and returns
    // true. A board with nothing stored starts at 0, so a first score of 0 or less is not
    // recorded.
    if (iScore > board.playerScore) {
      board.playerScore = iScore;
      return true;
    }
    return false;
  }
  LogWarning("Unknown Leaderboard: " + iLeaderboardID);
  return false;
}

// The pointer leads into `leaderboards` and is valid only while that list is not resized.
const GameCenterLeaderboard* GameCenterWrapper::FindLeaderboard(const std::string& id) const {
  for (const GameCenterLeaderboard& board : leaderboards)
    if (board.leaderboardID == id) return &board;
  return nullptr;
}

void GameCenterWrapper::SaveData() {
  if (!isTheStore_) return;
  for (const GameCenterLeaderboard& board : leaderboards) {
    PlayerPrefs::SetFloat(kScorePrefix + board.leaderboardID, board.playerScore);
    PlayerPrefs::SetInt(kRankPrefix + board.leaderboardID, board.playerRank);
  }
  for (const GameCenterAchievement& achievement : achievements)
    PlayerPrefs::SetFloat(kAchievementPrefix + achievement.achievementID, achievement.percentCompleted);
  PlayerPrefs::Save();
}

void GameCenterWrapper::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

void GameCenterWrapper::OnApplicationFocus(bool focused) {
  if (!focused) SaveData();
}

void GameCenterWrapper::OnApplicationQuit() { SaveData(); }

}  // namespace tf
