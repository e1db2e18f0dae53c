/*
 * Keeps per-game play counts and picks the next game from them. Scene data fills the records and
 * lists, Init then adds the stored totals, OnFinishGame raises the counts, and SaveData writes the
 * totals back. GetNextGame only reads the counts, so a finished game affects the choice once it
 * has been counted.
 */
#include "shell/menu/GamesInformation.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/controller/MainController.h"

#include <algorithm>

namespace tf {

namespace games_information_detail {

void RegisterGameDataFields(FieldTable<GameDataOf<MainController>>& t) {
  using GameData = GameDataOf<MainController>;
  // Built from the controller's own state names, so scene text must match StateName; the cast
  // relies on states numbered from 0 without gaps.
  std::vector<std::pair<std::string, MainController::State>> states;
  for (int i = 0; i < MainController::kStateCount; ++i) {
    const auto s = static_cast<MainController::State>(i);
    states.emplace_back(MainController::StateName(s), s);
  }
  t.Add("gameName", &GameData::gameName);
  t.Add("nextGameTexture", &GameData::nextGameTexture);
  t.AddEnum("nextGameState", &GameData::nextGameState, states);
}

}  // namespace games_information_detail

void GamesInformation::Fields(FieldTable<GamesInformation>& t) {
  t.Add("gamesInformation", &GamesInformation::gamesInformation);
  t.Add("onePlayerGames", &GamesInformation::onePlayerGames);
  t.Add("twoPlayerGames", &GamesInformation::twoPlayerGames);
}

bool GamesInformation::IsCounted(std::string_view gameName) {
  return gameName != "Hatchling" && gameName != "Droidcolony";
}

void GamesInformation::Init() {
  for (GameData& game : gamesInformation)
    game.timesPlayedAllTime = std::max(0, PlayerPrefs::GetInt(kTimesPlayedKey + game.gameName, 0));
}

// Must follow Init: before it the totals are still 0 and would overwrite the stored ones.
void GamesInformation::SaveData() {
  for (const GameData& game : gamesInformation)
    PlayerPrefs::SetInt(kTimesPlayedKey + game.gameName, game.timesPlayedAllTime);
}

void GamesInformation::OnFinishGame(std::string_view gameName) {
  if (!IsCounted(gameName)) return;
  if (GameData* game = GetGameData(gameName)) {
    ++game->timesPlayedThisSession;
    ++game->timesPlayedAllTime;
  }
}

GamesInformation::GameData* GamesInformation::GetGameData(std::string_view gameName) {
  for (GameData& game : gamesInformation)
    if (game.gameName == gameName) return &game;
  return nullptr;
}

const GamesInformation::GameData* GamesInformation::GetGameData(std::string_view gameName) const {
  for (const GameData& game : gamesInformation)
    if (game.gameName == gameName) return &game;
  return nullptr;
}

const GamesInformation::GameData* GamesInformation::GetNextGame(const std::vector<std::string>& list,
                                                                std::string_view excludedGameName) const {
  std::vector<const GameData*> offered;
  for (const std::string& name : list) {
    if (name == excludedGameName) continue;
    const GameData* game = GetGameData(name);
    if (!game) {
      // insert reports true only for a new name, which limits the warning to once per name.
      if (reportedMissing_.insert(name).second)
        LogWarning("GamesInformation: the next-game list names \"" + name + "\", which has no record");
      continue;
    }
    offered.push_back(game);
  }

  std::vector<const GameData*> candidates;
  // Appends to candidates, so a later pass may run only while it is still empty.
  auto keep = [&](auto test) {
    for (const GameData* game : offered)
      if (test(*game)) candidates.push_back(game);
  };
  keep([](const GameData& g) { return g.timesPlayedAllTime <= 0; });
  if (candidates.empty()) keep([](const GameData& g) { return g.timesPlayedThisSession <= 0; });
  if (candidates.empty()) candidates = offered;

  const GameData* choice = nullptr;
  // The strict comparison leaves ties with the earlier entry. With all-time/session counts A 5/1,
  // B 3/0 and C 7/0, no game is unplayed, the session pass keeps B and C, and C wins with 7.
  for (const GameData* game : candidates)
    if (!choice || game->timesPlayedAllTime > choice->timesPlayedAllTime) choice = game;
  return choice;
}

}  // namespace tf
