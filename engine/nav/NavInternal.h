// Inside the navigation module: the Detour mesh behind a NavSurface and the coordinate frame
// it is built in. Only engine/nav includes this file (and so the Detour headers).
//
// The surface writes each tile's polygons straight into Detour (no voxel pass): inside a tile
// the cells are cut along every x and every z where some row or column changes between walkable
// and missing, and each block of that grid is uniform, so every walkable block is one rectangle
// sharing whole edges with its neighbours (no T-junctions, which Detour's in-tile links cannot
// express). The union of the rectangles is exactly the union of the cells, hole corners
// included; tiles meet through Detour's portal edges. This is much faster to build than
// voxelising two triangles per cell and cannot round a corner away.
//
// Detour works in floats, so it works in a local frame: local x = world x - originX (and z),
// with the integer origin placed in the middle of the cells at each full build. A colony map
// around x = 20000 would otherwise move its agents in steps of 1/512 unit.
#pragma once

#include "engine/nav/NavSurface.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <bitset>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tf::detail {

inline constexpr int kTileCells = NavSurface::kTileCells;
inline constexpr int kMaxTiles = 4096;           // 12 bits of the 32-bit polygon reference
inline constexpr int kMaxPathPolys = 1024;       // longest corridor an agent keeps
inline constexpr int kQueryNodes = 8192;         // search nodes of one path query

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct NavTile {
  std::bitset<kTileCells * kTileCells> cells;  // bit z * kTileCells + x, tile-local cell indices
  int count = 0;
  dtTileRef ref = 0;
};

// Tiles keyed by (tile z, tile x), so walking the map visits them in a fixed order.
using NavTileMap = std::map<std::pair<int, int>, NavTile>;

struct NavMeshState {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
  dtQueryFilter filter;
  int originX = 0;
  int originZ = 0;
  float height = 0;
  int cellCount = 0;
  NavTileMap tiles;
  std::vector<NavTileCoord> lastRebuilt;
  uint64_t version = 0;
  // Bumped when the whole mesh is replaced: every polygon reference from before is void, even
  // one that happens to look valid in the new mesh.
  uint64_t generation = 0;
  std::vector<dtPolyRef> pathScratch = std::vector<dtPolyRef>(kMaxPathPolys);

  bool HasPolygons() const { return mesh && cellCount > 0; }

  // The nearest polygon and point within maxHorizontal units of a local point, on the ground
  // plane. False when there is none.
  bool FindNearest(const float* localPos, float maxHorizontal, dtPolyRef* oRef, float* oPoint) const;
};

}  // namespace tf::detail
