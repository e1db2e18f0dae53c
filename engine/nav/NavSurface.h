// The walkable surface of one world, built from unit cells: cell (x, z) is the square from
// x - 0.5 to x + 0.5 and z - 0.5 to z + 0.5 at y = height, and the surface is exactly their
// union. The world's NavModule owns it; game code builds it once its map exists and changes it
// cell by cell with SetCells, which rebuilds only the tiles those cells lie in.
// Agents (NavMeshAgent) walk on it; a change reaches them in their next step.
// Rules:
// - Coordinates are rounded to the nearest integer; a cell listed twice counts once.
// - A non-finite coordinate or one beyond +-10^6 refuses the whole call with one log line
//   naming the first bad cell; the surface stays as it was.
// - An empty cell list gives no surface: every query misses.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

namespace detail {
struct NavMeshState;
}

struct NavCell {
  float x = 0;
  float z = 0;
};

struct NavTileCoord {
  int x = 0;
  int z = 0;
  bool operator==(const NavTileCoord&) const = default;
};

class NavSurface {
 public:
  // Cells per tile side: a tile is kTileCells x kTileCells cells.
  static constexpr int kTileCells = 32;
  static constexpr float kMaxCoordinate = 1e6f;

  NavSurface();
  ~NavSurface();
  NavSurface(const NavSurface&) = delete;
  NavSurface& operator=(const NavSurface&) = delete;

  // Replaces the whole surface. False (and nothing changed) on bad input.
  bool Build(const std::vector<NavCell>& cells, float height = 0);
  // Adds and removes cells (a cell in both lists ends up removed) and rebuilds only the tiles
  // whose cells changed. On a surface never built this builds one at height 0. False (and
  // nothing changed) on bad input.
  bool SetCells(const std::vector<NavCell>& added, const std::vector<NavCell>& removed);

  bool IsEmpty() const;
  int cellCount() const;
  bool HasCell(int x, int z) const;
  float height() const;
  // The tile grid: which tile a cell lies in, and the tiles the last Build or SetCells rebuilt
  // (sorted by z, then x).
  NavTileCoord TileOf(int x, int z) const;
  const std::vector<NavTileCoord>& lastRebuiltTiles() const;
  int tileCount() const;

  // The nearest surface point within `maxHorizontal` units of `point`, measured on the ground
  // plane; false when there is none.
  bool NearestPoint(const Vector3& point, float maxHorizontal, Vector3* oPoint) const;

  // Bumped by every change; agents compare it to notice a rebuild.
  uint64_t version() const;

  // For the agents of this module.
  detail::NavMeshState& state() const { return *state_; }

 private:
  std::unique_ptr<detail::NavMeshState> state_;
};

}  // namespace tf
