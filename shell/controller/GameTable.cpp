/*
 * Finds rows of the game table by state, view name or position and hands out pointers into that
 * constant table, which stay valid for the whole run.
 */
#include "shell/controller/GameTable.h"

#include <cctype>

namespace tf {

const GameRow* FindGameRow(TopLevelState state) {
  const int i = static_cast<int>(state);
  // States count from 1 and rows from 0: Goalbrawl (1) is row 0, Gearduel (20) is row 19, and 0 or
  // 21 gives null.
  return i >= 1 && i < kTopLevelStateCount ? &kGameTable[static_cast<size_t>(i - 1)] : nullptr;
}

const GameRow* FindGameRowByName(std::string_view gameName) {
  for (const GameRow& row : kGameTable)
    if (gameName == row.names.gameName) return &row;
  return nullptr;
}

const char* TopLevelStateName(TopLevelState state) {
  if (state == TopLevelState::MainMenu) return "MainMenu";
  const GameRow* row = FindGameRow(state);
  return row ? row->stateName : "?";
}

std::string ViewFieldName(const GameRow& row) {
  std::string name = row.stateName;
  name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name + "View";
}

namespace {

// Puts each row at its position minus one, so Cauldronpair, launch position 1, lands in slot 0;
// position 0 is left out. N must equal the highest position, which the header's static_asserts
// check.
template <size_t N, typename Position>
std::array<const GameRow*, N> Ordered(Position position) {
  std::array<const GameRow*, N> out{};
  for (const GameRow& row : kGameTable)
    if (const int p = position(row); p > 0) out[static_cast<size_t>(p - 1)] = &row;
  return out;
}

}  // namespace

const std::array<const GameRow*, 19>& GamesInLaunchOrder() {
  static const auto order = Ordered<19>([](const GameRow& r) { return r.launchPosition; });
  return order;
}

const std::array<const GameRow*, 13>& GamesInSaveOrder() {
  static const auto order = Ordered<13>([](const GameRow& r) { return r.savePosition; });
  return order;
}

}  // namespace tf
