// Play counters and the next-game choice: one record per game (scene data, held by
// MainController::gamesInformation) counting the games finished in this run and over all runs,
// and the two suggestion lists the end screens pick the next game from. MainController loads
// the all-time counts at launch (Init) and stores them on pause and quit (SaveData); the end
// screens count a finished game (OnFinishGame) and ask for a suggestion (GetNextGame).
// Rules where the data could be broken:
// - Records are found by name, first match wins; a listed name without a record is never
//   suggested (logged once per name and run).
// - GetNextGame returns null when no listed game but the excluded one has a record; callers
//   then offer no next game.
// - Hatchling and Droidcolony have no end screen and are never counted, even when asked to.
// - Only timesPlayedAllTime is stored ("TimesPlayed_" + name); a negative stored count reads as 0.
#pragma once

#include "engine/scene/FieldTable.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class MainController;
class Texture;

namespace games_information_detail {

// The record type takes the controller as a parameter only so that its state enum can be named
// here, where the controller (which holds these records) is not yet complete.
template <typename Controller>
struct GameDataOf {
  std::string gameName;                      // the game's GameName ("Gearduel" for the robot duel)
  std::shared_ptr<Texture> nextGameTexture;  // the picture an end screen shows for it
  typename Controller::State nextGameState{};
  std::int32_t timesPlayedThisSession = 0;  // never stored
  std::int32_t timesPlayedAllTime = 0;      // stored

  static void Fields(FieldTable<GameDataOf>& t) { RegisterGameDataFields(t); }
};

void RegisterGameDataFields(FieldTable<GameDataOf<MainController>>& t);

}  // namespace games_information_detail

class GamesInformation {
 public:
  using GameData = games_information_detail::GameDataOf<MainController>;

  static constexpr const char* kTimesPlayedKey = "TimesPlayed_";

  // --- scene data
  std::vector<GameData> gamesInformation;
  std::vector<std::string> onePlayerGames;  // suggestion order
  std::vector<std::string> twoPlayerGames;

  // Reads every record's all-time count.
  void Init();
  // Writes every record's all-time count (no flush).
  void SaveData();
  // Both counters of the first record with that name + 1.
  void OnFinishGame(std::string_view gameName);
  GameData* GetGameData(std::string_view gameName);
  const GameData* GetGameData(std::string_view gameName) const;
  // Never played first (the earliest in the list), else not played in this run, else the most
  // played; ties go to the earliest in the list. Null when there is no candidate.
  const GameData* GetNextGame(const std::vector<std::string>& list, std::string_view excludedGameName) const;

  // Games without an end screen, never counted.
  static bool IsCounted(std::string_view gameName);

  static void Fields(FieldTable<GamesInformation>& t);

 private:
  mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace tf
