/*
 * Keeps the board as one array of optional jewels and changes it in a take-then-refill cycle: the
 * caller asks for a group, removes its cells, then calls UpdateTargetPositions once. That refill
 * changes the cells itself and returns the moves and spawns, so a caller with its own objects can
 * replay them. Filled cells hold no trace of whether their jewel moved or is new; the returned
 * lists alone tell.
 */
#include "games/gemfall/GF_JewelGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tf {

int GF_JewelGrid::ColumnAt(float px) {
  return static_cast<int>(std::nearbyint((px - kGridOffsetX) / kGridScaleFactor));
}

int GF_JewelGrid::RowAt(float pz) { return static_cast<int>(std::nearbyint((pz - kGridOffsetY) / kGridScaleFactor)); }

int GF_JewelGrid::JewelsToScore(int n) {
  if (n <= 0) return 0;
  // floor(n^1.25) is the largest k with k^4 <= n^5. The double power lands on it or next to it
  // (16^1.25 may come out a hair under 32); whole numbers settle it exactly.
  const std::int64_t n5 = static_cast<std::int64_t>(n) * n * n * n * n;
  auto fourth = [](std::int64_t k) { return k * k * k * k; };
  // For n = 5 the power is about 7.48, so k starts at 7; 7^4 = 2401 <= 5^5 = 3125 < 8^4 = 4096,
  // and neither loop below changes it.
  std::int64_t k = static_cast<std::int64_t>(std::floor(std::pow(static_cast<double>(n), 1.25)));
  while (fourth(k + 1) <= n5) ++k;
  while (k > 0 && fourth(k) > n5) --k;
  return static_cast<int>(k);
}

void GF_JewelGrid::Clear() {
  for (std::optional<Jewel>& cell : cells_) cell.reset();
}

bool GF_JewelGrid::IsFull() const {
  return std::all_of(cells_.begin(), cells_.end(), [](const std::optional<Jewel>& c) { return c.has_value(); });
}

int GF_JewelGrid::GetNumberOfJewels(int player) const {
  return static_cast<int>(std::count_if(cells_.begin(), cells_.end(),
                                        [player](const std::optional<Jewel>& c) { return c && c->player == player; }));
}

std::vector<GF_JewelGrid::Cell> GF_JewelGrid::GetLinkedJewels(int x, int y) const {
  std::vector<Cell> group;
  if (!IsInside(x, y) || IsEmpty(x, y)) return group;
  std::array<bool, kGridSizeX * kGridSizeY> visited{};
  std::vector<Cell> stack;
  stack.reserve(cells_.size());
  stack.push_back({x, y});
  // Cells are marked when pushed, so none enters the stack or the group twice and the start never
  // joins its own group.
  visited[Index(x, y)] = true;
  static constexpr Cell kNeighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  while (!stack.empty()) {
    const Cell top = stack.back();
    const Jewel& jewel = *At(top.x, top.y);
    bool pushed = false;
    for (const Cell& d : kNeighbours) {
      const Cell n{top.x + d.x, top.y + d.y};
      if (!IsInside(n.x, n.y) || visited[Index(n.x, n.y)]) continue;
      const std::optional<Jewel>& other = At(n.x, n.y);
      if (!other || !DoesJewelMatch(jewel, *other)) continue;
      visited[Index(n.x, n.y)] = true;
      stack.push_back(n);
      group.push_back(n);
      pushed = true;
      // Go on from the new jewel at once; the one below stays on the stack and has its other
      // neighbours tried when the walk comes back.
      break;
    }
    if (!pushed) stack.pop_back();
  }
  return group;
}

GF_JewelGrid::Refill GF_JewelGrid::UpdateTargetPositions(GF_Random& random) {
  Refill out;
  int a = GetNumberOfJewels(1);
  int b = GetNumberOfJewels(2);
  std::array<int, kGridSizeX> spawned{};
  // Rows nearest the centre go first: a jewel pulled inwards leaves its hole in a row still to be
  // visited.
  for (int y = kHalfRows - 1; y >= 0; --y)
    for (int x = 0; x < kGridSizeX; ++x)
      if (IsEmpty(x, y)) FillCell(x, y, -1, 0, spawned[x], a, b, random, out);
  spawned.fill(0);
  for (int y = kHalfRows; y < kGridSizeY; ++y)
    for (int x = 0; x < kGridSizeX; ++x)
      if (IsEmpty(x, y)) FillCell(x, y, +1, kGridSizeY - 1, spawned[x], a, b, random, out);
  return out;
}

void GF_JewelGrid::FillCell(int x, int y, int step, int last, int& spawnCount, int& a, int& b, GF_Random& random,
                            Refill& out) {
  // With rows 3 and 2 of a column empty, row 3 takes row 1's jewel, row 2 takes row 0's, then rows
  // 1 and 0 spawn from rows -1 and -2.
  for (int from = y + step; step < 0 ? from >= last : from <= last; from += step) {
    if (IsEmpty(x, from)) continue;
    Set(x, y, *At(x, from));
    Remove(x, from);
    out.moves.push_back({{x, from}, {x, y}});
    return;
  }
  // Nothing left further out in this column: a new jewel comes in from beyond the edge.
  const int spawnRow = step < 0 ? -1 - spawnCount : kGridSizeY + 1 + spawnCount;
  ++spawnCount;
  const float v = random.Value();
  // The owner with fewer jewels is favoured: a = 30, b = 10 gives player 2 a share of 0.75. On an
  // empty grid the share is 0, so the first jewel is player 1's.
  const float share = static_cast<float>(a) / std::max(1.0f, static_cast<float>(a + b));
  Jewel jewel;
  jewel.player = v < share ? 2 : 1;
  (jewel.player == 1 ? a : b) += 1;
  jewel.type = random.Range(0, kMaxType);
  Set(x, y, jewel);
  out.spawns.push_back({{x, y}, spawnRow, jewel});
}

}  // namespace tf
