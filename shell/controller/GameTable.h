// The one table of the games: for each top-level state its name, the names its view gives
// GameBaseView (they build its stored keys), its place in the launch and in the save of
// MainController, whether it keeps real time between launches and how many players sit at the
// screen. Every per-game list of the shell derives from it: MainController's state names, its
// view fields ("goalbrawlView" ...), its launch, save and pause orders and IsPlayable, and
// GameBaseView::FindGameNames. A game's issue adds nothing here: its row is already written.
// Rules:
// - Rows are in state order, one per game state (MainMenu has none); launch positions are
//   1..19 and save positions 1..13, each used once (checked when this file compiles).
// - A game with its own scene (the robot duel, "Gearduel") has no view in "Main": no view
//   field, no launch or save position; it is playable when its scene file exists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tf {

// The top-level state (MainController::State); its value also selects the view.
enum class TopLevelState : std::int32_t {
  MainMenu = 0,
  Goalbrawl = 1,
  Balloonsiege = 2,
  Cauldronpair = 3,
  Bubbleburst = 4,
  Carpetkart = 5,
  Sumduel = 6,
  Hatchling = 7,
  Lanedash = 8,
  Tilehop = 9,
  Paperraid = 10,
  Quicksum = 11,
  Droidcolony = 12,
  Webcrawl = 13,
  Duoblaster = 14,
  Gemfall = 15,
  Hopchords = 16,
  Spearkeep = 17,
  Tombpath = 18,
  Henrun = 19,
  Gearduel = 20,
};
inline constexpr int kTopLevelStateCount = 21;

// The names a game gives its view's constructor; they build its stored keys.
struct GameNames {
  const char* gameName;
  const char* shortGameName;
};

// How many players share the screen: one, or two at its two ends (the duels and the two
// games both sides play together, Cauldronpair and Duoblaster).
enum class Players { One, Two };

struct GameRow {
  TopLevelState state;
  const char* stateName;  // the state's name in code and scene data
  GameNames names;
  int launchPosition;  // place in the launch (LoadData, then Init), 1 first; 0: none
  int savePosition;    // place in SaveAllData, 1 first; 0: not saved there
  bool realTime;       // hears every pause and resume after the save, in state order
  Players players;
  const char* ownScene;  // the scene the game lives in instead of a view in "Main", or null
};

// clang-format off
inline constexpr std::array<GameRow, kTopLevelStateCount - 1> kGameTable = {{
  //  state                         name            GameName / short   launch save realTime players      own scene
  {TopLevelState::Goalbrawl,    "Goalbrawl",    {"Goalbrawl", "GB"},    2,  0, false, Players::Two, nullptr},
  {TopLevelState::Balloonsiege, "Balloonsiege", {"Balloonsiege", "BS"}, 3,  0, false, Players::Two, nullptr},
  // Cauldronpair's view keeps the name "Potiondrag": its stored keys and play counters use it.
  {TopLevelState::Cauldronpair, "Cauldronpair", {"Potiondrag", "CP"},   1,  0, false, Players::Two, nullptr},
  {TopLevelState::Bubbleburst,  "Bubbleburst",  {"Bubbleburst", "BB"},  4, 13, false, Players::One, nullptr},
  {TopLevelState::Carpetkart,   "Carpetkart",   {"Carpetkart", "CK"},   5,  0, false, Players::Two, nullptr},
  {TopLevelState::Sumduel,      "Sumduel",      {"Sumduel", "SD"},      6,  0, false, Players::Two, nullptr},
  {TopLevelState::Hatchling,    "Hatchling",    {"Hatchling", "HL"},    7,  0, true,  Players::One, nullptr},
  {TopLevelState::Lanedash,     "Lanedash",     {"Lanedash", "LD"},     8,  4, false, Players::One, nullptr},
  {TopLevelState::Tilehop,      "Tilehop",      {"Tilehop", "TH"},      9,  1, false, Players::One, nullptr},
  {TopLevelState::Paperraid,    "Paperraid",    {"Paperraid", "PR"},   10,  6, false, Players::One, nullptr},
  {TopLevelState::Quicksum,     "Quicksum",     {"Quicksum", "QS"},    11,  5, false, Players::One, nullptr},
  {TopLevelState::Droidcolony,  "Droidcolony",  {"Droidcolony", "DC"}, 12,  2, true,  Players::One, nullptr},
  {TopLevelState::Webcrawl,     "Webcrawl",     {"Webcrawl", "WC"},    13,  8, false, Players::Two, nullptr},
  {TopLevelState::Duoblaster,   "Duoblaster",   {"Duoblaster", "DB"},  14,  3, false, Players::Two, nullptr},
  {TopLevelState::Gemfall,      "Gemfall",      {"Gemfall", "GF"},     15,  7, false, Players::Two, nullptr},
  {TopLevelState::Hopchords,    "Hopchords",    {"Hopchords", "HC"},   16,  9, false, Players::Two, nullptr},
  {TopLevelState::Spearkeep,    "Spearkeep",    {"Spearkeep", "SK"},   17, 10, false, Players::Two, nullptr},
  {TopLevelState::Tombpath,     "Tombpath",     {"Tombpath", "TP"},    18, 11, false, Players::One, nullptr},
  {TopLevelState::Henrun,       "Henrun",       {"Henrun", "HR"},      19, 12, false, Players::One, nullptr},
  {TopLevelState::Gearduel,     "Gearduel",     {"Gearduel", "GD"},     0,  0, false, Players::Two, "Gearduel"},
}};
// clang-format on

// The row of a game state; null for MainMenu or a value outside the enumeration.
const GameRow* FindGameRow(TopLevelState state);
// The row whose view is named `gameName` ("Potiondrag" for Cauldronpair); null when none.
const GameRow* FindGameRowByName(std::string_view gameName);
// "MainMenu", "Goalbrawl" ...; "?" outside the enumeration.
const char* TopLevelStateName(TopLevelState state);
// Whether the game has a view in the scene "Main" (all but the robot duel).
inline bool HasMainView(const GameRow& row) { return row.ownScene == nullptr; }
// The controller's scene field for the game's view: "goalbrawlView", "cauldronpairView" ...
std::string ViewFieldName(const GameRow& row);

// The rows in launch order and in save order.
const std::array<const GameRow*, 19>& GamesInLaunchOrder();
const std::array<const GameRow*, 13>& GamesInSaveOrder();

namespace game_table_detail {

// Positions 1..count are each taken by exactly one row, and no row holds a larger one.
template <typename Position>
constexpr bool IsPermutation(Position position, int count) {
  for (int p = 1; p <= count; ++p) {
    int holders = 0;
    for (const GameRow& row : kGameTable) holders += position(row) == p ? 1 : 0;
    if (holders != 1) return false;
  }
  for (const GameRow& row : kGameTable)
    if (position(row) < 0 || position(row) > count) return false;
  return true;
}

constexpr bool RowsInStateOrder() {
  for (size_t i = 0; i < kGameTable.size(); ++i)
    if (static_cast<size_t>(kGameTable[i].state) != i + 1) return false;
  return true;
}

}  // namespace game_table_detail

static_assert(game_table_detail::RowsInStateOrder(), "kGameTable lists one row per game state, in state order");
static_assert(game_table_detail::IsPermutation([](const GameRow& r) { return r.launchPosition; }, 19),
              "launch positions 1..19, each once");
static_assert(game_table_detail::IsPermutation([](const GameRow& r) { return r.savePosition; }, 13),
              "save positions 1..13, each once");

}  // namespace tf
