// The colony's map and its queries, with no engine calls: the 200 x 200 grid of tiles over the
// map window, the nearest-first order of a tile list and the neighbourhood and work lists the
// droids and the catch-up ask for. Templates over the tile type: the game uses DC_Tile, tests
// a plain record with IsCentral(), GetRubble(), GetPositionX() and GetPositionZ().
// The nearest-first order is a selection sort's: position i takes the first element of the
// nearest distance among positions i to the end, swapped in. Equal distances therefore do not
// keep their order ([A 1, C 1, B 0] gives [B, C, A]); SortByDistance reproduces that order in
// n log n steps, and FirstInDistanceOrder walks it only as far as the first accepted tile.
#pragma once

#include "engine/core/Math.h"
#include "games/droidcolony/DC_ColonyRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace tf::DC_TileQueries {

// One entry per integer position of the window; none outside it.
template <typename Tile>
class Grid {
 public:
  static constexpr int kSize = DC_ColonyRules::kWindowSize;

  Grid() : cells_(static_cast<std::size_t>(kSize) * kSize, nullptr) {}

  Tile* Get(int x, int z) const {
    if (!DC_ColonyRules::InWindow(x, z)) return nullptr;
    return cells_[Index(x, z)];
  }
  // False (and nothing stored) outside the window.
  bool Put(int x, int z, Tile* tile) {
    if (!DC_ColonyRules::InWindow(x, z)) return false;
    cells_[Index(x, z)] = tile;
    return true;
  }
  void Clear() { std::fill(cells_.begin(), cells_.end(), nullptr); }

 private:
  static std::size_t Index(int x, int z) {
    return static_cast<std::size_t>(x - DC_ColonyRules::kWindowMinX) * kSize +
           static_cast<std::size_t>(z - DC_ColonyRules::kWindowMinZ);
  }
  std::vector<Tile*> cells_;
};

// Straight-line distance on the ground from a tile's integer position to (x, z).
template <typename Tile>
float DistanceTo(const Tile& tile, float x, float z) {
  const float dx = static_cast<float>(tile.GetPositionX()) - x;
  const float dz = static_cast<float>(tile.GetPositionZ()) - z;
  return std::sqrt(dx * dx + dz * dz);
}

// The selection sort itself, n^2 steps (the reference the faster sort is held to).
template <typename Tile>
void SelectionSortByDistance(std::vector<Tile*>& list, float x, float z) {
  std::vector<float> d(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) d[i] = DistanceTo(*list[i], x, z);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::size_t best = i;
    for (std::size_t k = i + 1; k < list.size(); ++k)
      if (d[k] < d[best]) best = k;
    std::swap(list[i], list[best]);
    std::swap(d[i], d[best]);
  }
}

// The same order in n log n steps: the remaining elements are kept ordered by (distance,
// position now), and the element a swap moves from position i to position j is re-keyed.
template <typename Tile>
void SortByDistance(std::vector<Tile*>& list, float x, float z) {
  const std::size_t n = list.size();
  std::vector<float> d(n);
  for (std::size_t i = 0; i < n; ++i) d[i] = DistanceTo(*list[i], x, z);
  std::set<std::pair<float, std::size_t>> rest;
  for (std::size_t i = 0; i < n; ++i) rest.emplace(d[i], i);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = rest.begin()->second;
    rest.erase(rest.begin());
    if (j != i) {
      rest.erase({d[i], i});
      rest.emplace(d[i], j);
      std::swap(list[i], list[j]);
      std::swap(d[i], d[j]);
    }
  }
}

// The first tile of the nearest-first order that `accept` takes, or null; walks the selection
// sort only as far as needed (the list is left partly sorted).
template <typename Tile, typename Accept>
Tile* FirstInDistanceOrder(std::vector<Tile*>& list, float x, float z, Accept accept) {
  std::vector<float> d(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) d[i] = DistanceTo(*list[i], x, z);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::size_t best = i;
    for (std::size_t k = i + 1; k < list.size(); ++k)
      if (d[k] < d[best]) best = k;
    std::swap(list[i], list[best]);
    std::swap(d[i], d[best]);
    if (accept(*list[i])) return list[i];
  }
  return nullptr;
}

// Every non-motherbase tile under construction (-60 < rubble <= -10), in list order.
template <typename Tile>
std::vector<Tile*> ConstructionTiles(const std::vector<Tile*>& tiles) {
  std::vector<Tile*> out;
  for (Tile* t : tiles) {
    if (t->IsCentral()) continue;
    const float r = t->GetRubble();
    if (r > DC_ColonyRules::kMinRubble && r <= DC_ColonyRules::kConstructionStart) out.push_back(t);
  }
  return out;
}

// The tiles of the square around (x, z), x outer and z inner, that are neither motherbase nor
// finished.
template <typename Tile>
std::vector<Tile*> AdjacentCorrupted(const Grid<Tile>& grid, int x, int z, int radius) {
  std::vector<Tile*> out;
  for (int i = x - radius; i <= x + radius; ++i)
    for (int k = z - radius; k <= z + radius; ++k)
      if (Tile* t = grid.Get(i, k); t && !t->IsCentral() && t->GetRubble() > DC_ColonyRules::kMinRubble) out.push_back(t);
  return out;
}

// A block of map cells, [x0, x1] x [z0, z1] inclusive; empty when x1 < x0 or z1 < z0.
struct CellRange {
  int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
  bool Empty() const { return x1 < x0 || z1 < z0; }
  bool Contains(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  bool operator==(const CellRange&) const = default;
};

// Every cell of the map window.
inline CellRange WholeWindow() {
  return {DC_ColonyRules::kWindowMinX, DC_ColonyRules::kWindowMinX + DC_ColonyRules::kWindowSize - 1,
          DC_ColonyRules::kWindowMinZ, DC_ColonyRules::kWindowMinZ + DC_ColonyRules::kWindowSize - 1};
}

inline CellRange Intersect(const CellRange& a, const CellRange& b) {
  return {std::max(a.x0, b.x0), std::min(a.x1, b.x1), std::max(a.z0, b.z0), std::min(a.z1, b.z1)};
}

// The least block holding both (an empty one adds nothing).
inline CellRange Span(const CellRange& a, const CellRange& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.z0, b.z0), std::max(a.z1, b.z1)};
}

// The cells a view volume can show: those whose square (half a unit about the cell's integer
// position) meets the part of the volume between the heights `low` and `high` (where a tile's
// models stand), widened by `margin` cells on each side. The volume is given by its eight corners,
// corner i at clip x = i & 1, y = i & 2, z = i & 4; the part between the heights is the convex hull
// of the corners inside them and of the points where the volume's twelve edges cross them.
inline CellRange CellsInView(const std::array<Vector3, 8>& corners, float low, float high, int margin) {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  bool any = false;
  auto take = [&](const Vector3& p) {
    if (!any) {
      minX = maxX = p.x;
      minZ = maxZ = p.z;
      any = true;
      return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  };
  for (const Vector3& c : corners)
    if (c.y >= low && c.y <= high) take(c);
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (i & bit) continue;
      const Vector3& a = corners[static_cast<std::size_t>(i)];
      const Vector3& b = corners[static_cast<std::size_t>(i | bit)];
      for (float h : {low, high})
        if ((a.y - h) * (b.y - h) < 0) take(a + (b - a) * ((h - a.y) / (b.y - a.y)));
    }
  if (!any || !std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minZ) || !std::isfinite(maxZ)) return {};
  // A point at p lies on the cells within half a unit of it.
  auto lowCell = [](float v) { return static_cast<int>(std::ceil(std::max(v, -1e8f) - 0.5f)); };
  auto highCell = [](float v) { return static_cast<int>(std::floor(std::min(v, 1e8f) + 0.5f)); };
  return {lowCell(minX) - margin, highCell(maxX) + margin, lowCell(minZ) - margin, highCell(maxZ) + margin};
}

}  // namespace tf::DC_TileQueries
