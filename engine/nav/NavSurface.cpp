// [SECTION] input checks and the tile grid
// [SECTION] one tile's polygons
// [SECTION] Build and SetCells
// [SECTION] queries
#include "engine/nav/NavSurface.h"

#include "engine/core/Log.h"
#include "engine/nav/NavInternal.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

namespace tf {

using detail::kMaxTiles;
using detail::kTileCells;
using detail::NavMeshState;
using detail::NavTile;
using detail::NavTileMap;

namespace {

// [SECTION] input checks and the tile grid

struct IntCell {
  int x;
  int z;
};

// Division that rounds down, for a positive b. Plain C++ division rounds toward zero, which would
// put cells -1 and 1 both in tile 0; here -1 / 32 gives -1, -32 gives -1 and -33 gives -2.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Rounds every cell; on the first bad one logs it and answers nothing.
std::optional<std::vector<IntCell>> CheckCells(const std::vector<NavCell>& cells, const char* what) {
  std::vector<IntCell> out;
  out.reserve(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const NavCell& c = cells[i];
    // The range test has to come before the casts below, because converting a non-finite or far
    // too large float to int is undefined.
    if (!std::isfinite(c.x) || !std::isfinite(c.z) || std::fabs(c.x) > NavSurface::kMaxCoordinate ||
        std::fabs(c.z) > NavSurface::kMaxCoordinate) {
      LogWarningF("NavSurface::{}: cell {} at ({}, {}) is not a usable position (finite, within +-1e6); "
                  "the surface is left as it was",
                  what, i, c.x, c.z);
      return std::nullopt;
    }
    out.push_back({static_cast<int>(std::nearbyint(c.x)), static_cast<int>(std::nearbyint(c.z))});
  }
  return out;
}

struct TileSlot {
  std::pair<int, int> key;  // (tile z, tile x)
  int bit;
};

// Finds a world cell's tile and its bit there, relative to the surface origin. With origin (0, 0),
// cell (-1, 33) gives tile z 1, tile x -1 and bit (33 - 32) * 32 + (-1 + 32) = 63. Bits run row by
// row along x, the layout BuildTileData reads.
TileSlot SlotOf(const NavMeshState& s, IntCell c) {
  int lx = c.x - s.originX, lz = c.z - s.originZ;
  int tx = FloorDiv(lx, kTileCells), tz = FloorDiv(lz, kTileCells);
  return {{tz, tx}, (lz - tz * kTileCells) * kTileCells + (lx - tx * kTileCells)};
}

// [SECTION] one tile's polygons

// Detour tile data for one tile's cells (see NavInternal.h for the cut grid), or null when
// Detour refuses it.
unsigned char* BuildTileData(const NavTile& tile, int tileX, int tileZ, float height, int* oSize) {
  constexpr int T = kTileCells;
  auto present = [&](int x, int z) { return tile.cells.test(static_cast<size_t>(z * T + x)); };

  // A border between two columns or rows becomes a cut across the whole tile as soon as one pair
  // of cells on it differs, so the blocks between cuts are wholly present or wholly empty. A full
  // tile with only cell (5, 5) missing is cut at 0, 5, 6 and 32 both ways: nine blocks, eight
  // polygons.
  std::array<bool, T + 1> cutX{}, cutZ{};
  cutX[0] = cutX[T] = cutZ[0] = cutZ[T] = true;
  for (int z = 0; z < T; ++z)
    for (int x = 1; x < T; ++x)
      if (present(x - 1, z) != present(x, z)) cutX[x] = true;
  for (int x = 0; x < T; ++x)
    for (int z = 1; z < T; ++z)
      if (present(x, z - 1) != present(x, z)) cutZ[z] = true;
  std::vector<int> xs, zs;
  for (int i = 0; i <= T; ++i) {
    if (cutX[i]) xs.push_back(i);
    if (cutZ[i]) zs.push_back(i);
  }
  const int nx = static_cast<int>(xs.size()) - 1, nz = static_cast<int>(zs.size()) - 1;

  // Polygon numbers follow row order, and the loop that fills polys below must visit blocks in the
  // same order, since neighbours are stored as these numbers. Testing a block's first cell is
  // enough because the block is uniform.
  std::vector<int> polyOf(static_cast<size_t>(nx * nz), -1);
  int polyCount = 0;
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i)
      if (present(xs[i], zs[j])) polyOf[static_cast<size_t>(j * nx + i)] = polyCount++;
  if (polyCount == 0) return nullptr;
  auto block = [&](int i, int j) { return i < 0 || j < 0 || i >= nx || j >= nz ? -1 : polyOf[static_cast<size_t>(j * nx + i)]; };

  std::vector<int> vertOf(static_cast<size_t>((nx + 1) * (nz + 1)), -1);
  std::vector<unsigned short> verts;
  auto vert = [&](int i, int j) {
    int& v = vertOf[static_cast<size_t>(j * (nx + 1) + i)];
    if (v < 0) {
      v = static_cast<int>(verts.size() / 3);
      verts.insert(verts.end(), {static_cast<unsigned short>(xs[i]), 0, static_cast<unsigned short>(zs[j])});
    }
    return static_cast<unsigned short>(v);
  };

  // Per polygon 4 vertices, then 4 edge neighbours. Vertices run (x0,z1) (x1,z1) (x1,z0) (x0,z0),
  // the winding Detour's funnel expects; an edge's neighbour is a polygon index, a wall (0xffff)
  // or a portal to the next tile (0x8000 | side: 0 is -x, 1 is +z, 2 is +x, 3 is -z).
  constexpr unsigned short kWall = 0xffff;
  auto portal = [](unsigned short side) { return static_cast<unsigned short>(0x8000 | side); };
  std::vector<unsigned short> polys;
  polys.reserve(static_cast<size_t>(polyCount) * 8);
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      if (block(i, j) < 0) continue;
      // Edge k runs from vertex k to the next, so this order makes the edges face +z, +x, -z and
      // -x. The four neighbours pushed below must keep that order.
      polys.insert(polys.end(), {vert(i, j + 1), vert(i + 1, j + 1), vert(i + 1, j), vert(i, j)});
      auto side = [&](int ni, int nj, bool atTileEdge, unsigned short portalSide) -> unsigned short {
        int n = block(ni, nj);
        if (n >= 0) return static_cast<unsigned short>(n);
        // A tile-edge side becomes a portal whether or not the next tile has cells there. Detour
        // links overlapping portals when tiles are added, so one tile can be rebuilt without its
        // neighbours, even if their cuts differ.
        return atTileEdge ? portal(portalSide) : kWall;
      };
      polys.push_back(side(i, j + 1, j + 1 == nz, 1));
      polys.push_back(side(i + 1, j, i + 1 == nx, 2));
      polys.push_back(side(i, j - 1, j == 0, 3));
      polys.push_back(side(i - 1, j, i == 0, 0));
    }

  std::vector<unsigned short> flags(static_cast<size_t>(polyCount), 1);
  std::vector<unsigned char> areas(static_cast<size_t>(polyCount), 0);
  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof(p));
  p.verts = verts.data();
  p.vertCount = static_cast<int>(verts.size() / 3);
  p.polys = polys.data();
  p.polyFlags = flags.data();
  p.polyAreas = areas.data();
  p.polyCount = polyCount;
  p.nvp = 4;
  p.tileX = tileX;
  p.tileY = tileZ;
  // Half a cell is taken off so that cell centres fall on whole numbers: tile -1 spans -32.5 to
  // -0.5, where tile 0 starts. NewMesh must use the same offset in its origin, or Detour's tile
  // lookup would disagree with the polygons.
  p.bmin[0] = static_cast<float>(tileX * T) - 0.5f;
  p.bmin[1] = height;
  p.bmin[2] = static_cast<float>(tileZ * T) - 0.5f;
  p.bmax[0] = p.bmin[0] + T;
  p.bmax[1] = height + 1;
  p.bmax[2] = p.bmin[2] + T;
  p.walkableHeight = 2;
  p.walkableRadius = 0;
  p.walkableClimb = 0.5f;
  p.cs = 1;
  p.ch = 0.5f;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&p, &data, oSize)) return nullptr;
  return data;
}

// Adds the tile's polygons to the mesh (the mesh frees them with the tile).
bool AddTile(dtNavMesh& mesh, NavTile& tile, std::pair<int, int> key, float height) {
  // A ref of 0 means the mesh holds nothing for this tile; SetCells tests it before removing. An
  // empty tile counts as success.
  tile.ref = 0;
  if (tile.count == 0) return true;
  int size = 0;
  unsigned char* data = BuildTileData(tile, key.second, key.first, height, &size);
  if (!data) return false;
  // The mesh takes over data only when addTile succeeds, so on failure it must be freed here.
  if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, &tile.ref))) {
    dtFree(data);
    tile.ref = 0;
    return false;
  }
  return true;
}

std::unique_ptr<dtNavMesh, detail::NavMeshDeleter> NewMesh(float height) {
  std::unique_ptr<dtNavMesh, detail::NavMeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh) return nullptr;
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  params.orig[0] = -0.5f;
  params.orig[1] = height;
  params.orig[2] = -0.5f;
  params.tileWidth = kTileCells;
  params.tileHeight = kTileCells;
  params.maxTiles = kMaxTiles;
  params.maxPolys = kTileCells * kTileCells;
  if (dtStatusFailed(mesh->init(&params))) return nullptr;
  return mesh;
}

}  // namespace

// [SECTION] Build and SetCells

NavSurface::NavSurface() : state_(std::make_unique<NavMeshState>()) {}
// Defined here because unique_ptr needs the full NavMeshState type to delete it, and the header
// only declares it.
NavSurface::~NavSurface() = default;

// Prepares everything in locals and moves it into the state at the end, so each early return
// leaves the old surface usable.
bool NavSurface::Build(const std::vector<NavCell>& cells, float height) {
  auto checked = CheckCells(cells, "Build");
  if (!checked) return false;
  if (!std::isfinite(height) || std::fabs(height) > kMaxCoordinate) {
    LogWarningF("NavSurface::Build: height {} is not usable; the surface is left as it was", height);
    return false;
  }
  NavMeshState& s = *state_;

  NavMeshState next;
  next.height = height;
  if (!checked->empty()) {
    auto [minX, maxX] = std::minmax_element(checked->begin(), checked->end(),
                                            [](IntCell a, IntCell b) { return a.x < b.x; });
    auto [minZ, maxZ] = std::minmax_element(checked->begin(), checked->end(),
                                            [](IntCell a, IntCell b) { return a.z < b.z; });
    // The origin is the middle of the cells' extent, which keeps local coordinates small and
    // floats precise far from the world origin. Cells from x 1000 to 1009 give 2009 / 2 = 1004, so
    // they run from -4 to 5 locally.
    next.originX = FloorDiv(minX->x + maxX->x, 2);
    next.originZ = FloorDiv(minZ->z + maxZ->z, 2);
  }
  for (IntCell c : *checked) {
    TileSlot slot = SlotOf(next, c);
    NavTile& t = next.tiles[slot.key];
    if (t.cells.test(static_cast<size_t>(slot.bit))) continue;
    t.cells.set(static_cast<size_t>(slot.bit));
    ++t.count;
    ++next.cellCount;
  }
  if (next.tiles.size() > static_cast<size_t>(kMaxTiles)) {
    LogWarningF("NavSurface::Build: the cells spread over {} tiles, more than {}; the surface is left as it was",
                next.tiles.size(), kMaxTiles);
    return false;
  }
  auto mesh = NewMesh(height);
  std::unique_ptr<dtNavMeshQuery, detail::NavMeshDeleter> query(dtAllocNavMeshQuery());
  if (!mesh || !query || dtStatusFailed(query->init(mesh.get(), detail::kQueryNodes))) {
    LogError("NavSurface::Build: the navigation mesh could not be created");
    return false;
  }
  for (auto& [key, tile] : next.tiles) {
    if (!AddTile(*mesh, tile, key, height)) {
      LogErrorF("NavSurface::Build: tile ({}, {}) could not be built; the surface is left as it was", key.second,
                key.first);
      return false;
    }
    next.lastRebuilt.push_back({key.second, key.first});
  }

  s.mesh = std::move(mesh);
  s.query = std::move(query);
  s.originX = next.originX;
  s.originZ = next.originZ;
  s.height = height;
  s.cellCount = next.cellCount;
  s.tiles = std::move(next.tiles);
  s.lastRebuilt = std::move(next.lastRebuilt);
  // SetCells raises only version, since it keeps the mesh. Here the mesh and query are replaced
  // and polygon refs into the old mesh die with it, so generation rises too.
  ++s.version;
  ++s.generation;
  return true;
}

// Edits the live mesh in the existing local frame: the origin does not move, so untouched tiles
// keep their polygons. Both lists are checked before either is applied.
bool NavSurface::SetCells(const std::vector<NavCell>& added, const std::vector<NavCell>& removed) {
  auto add = CheckCells(added, "SetCells");
  if (!add) return false;
  auto remove = CheckCells(removed, "SetCells");
  if (!remove) return false;
  NavMeshState& s = *state_;
  if (!s.mesh || s.cellCount == 0) {
    // Nothing to keep: a whole build, which also centres the local frame on the new cells.
    std::set<std::pair<int, int>> gone;
    for (IntCell c : *remove) gone.insert({c.x, c.z});
    std::vector<NavCell> cells;
    for (IntCell c : *add)
      if (!gone.count({c.x, c.z})) cells.push_back({static_cast<float>(c.x), static_cast<float>(c.z)});
    return Build(cells, s.height);
  }

  // Work on copies of the touched tiles, so a refused change leaves the surface whole.
  NavTileMap changed;
  auto edit = [&](IntCell c, bool on) {
    TileSlot slot = SlotOf(s, c);
    auto it = changed.find(slot.key);
    if (it == changed.end()) {
      auto old = s.tiles.find(slot.key);
      it = changed.emplace(slot.key, old != s.tiles.end() ? old->second : NavTile{}).first;
    }
    NavTile& t = it->second;
    const auto bit = static_cast<size_t>(slot.bit);
    // Setting a bit to the value it already has must leave count alone, or duplicates would skew
    // it.
    if (t.cells.test(bit) == on) return;
    t.cells.set(bit, on);
    t.count += on ? 1 : -1;
  };
  for (IntCell c : *add) edit(c, true);
  for (IntCell c : *remove) edit(c, false);
  // Keep only the tiles whose cells really changed.
  for (auto it = changed.begin(); it != changed.end();) {
    // Compares the end result, not the edits: a new cell that is added and then removed leaves its
    // tile equal to the old one, so the tile is dropped and not rebuilt. Without an old tile,
    // equal means still empty.
    auto old = s.tiles.find(it->first);
    bool same = old != s.tiles.end() ? old->second.cells == it->second.cells : it->second.count == 0;
    it = same ? changed.erase(it) : std::next(it);
  }
  // The tiles are counted before the mesh is touched, as this is the last point where the change
  // can be refused. Emptying one tile while opening another leaves the number as it was.
  size_t tilesAfter = s.tiles.size();
  for (auto& [key, tile] : changed) {
    bool had = s.tiles.count(key) > 0;
    if (!had && tile.count > 0) ++tilesAfter;
    if (had && tile.count == 0) --tilesAfter;
  }
  if (tilesAfter > static_cast<size_t>(kMaxTiles)) {
    LogWarningF("NavSurface::SetCells: the cells would spread over {} tiles, more than {}; the surface is left as it was",
                tilesAfter, kMaxTiles);
    return false;
  }

  s.lastRebuilt.clear();
  for (auto& [key, tile] : changed) {
    auto old = s.tiles.find(key);
    if (old != s.tiles.end()) {
      // The old tile has to go first, as Detour refuses a tile at an occupied place. Its data was
      // added with DT_TILE_FREE_DATA, so the mesh frees it and the null outputs lose nothing.
      if (old->second.ref) s.mesh->removeTile(old->second.ref, nullptr, nullptr);
      s.cellCount -= old->second.count;
      s.tiles.erase(old);
    }
    s.lastRebuilt.push_back({key.second, key.first});
    if (tile.count == 0) continue;
    if (!AddTile(*s.mesh, tile, key, s.height))
      LogErrorF("NavSurface::SetCells: tile ({}, {}) could not be built; its cells are missing", key.second, key.first);
    s.cellCount += tile.count;
    // Stored after AddTile so that the copy carries the new ref, which a later removal needs.
    s.tiles.emplace(key, tile);
  }
  // A call that changes no cell keeps the version, so nobody sees a rebuild, though lastRebuilt is
  // now empty.
  if (!changed.empty()) ++s.version;
  return true;
}

// [SECTION] queries

bool NavSurface::IsEmpty() const { return !state_->HasPolygons(); }
int NavSurface::cellCount() const { return state_->cellCount; }
float NavSurface::height() const { return state_->height; }
uint64_t NavSurface::version() const { return state_->version; }
const std::vector<NavTileCoord>& NavSurface::lastRebuiltTiles() const { return state_->lastRebuilt; }
int NavSurface::tileCount() const { return static_cast<int>(state_->tiles.size()); }

// Tiles are counted from the origin, so a whole build can move a cell to another tile. After
// building just cell (100, 0), the origin is (100, 0) and that cell lies in tile (0, 0).
NavTileCoord NavSurface::TileOf(int x, int z) const {
  TileSlot slot = SlotOf(*state_, {x, z});
  return {slot.key.second, slot.key.first};
}

bool NavSurface::HasCell(int x, int z) const {
  TileSlot slot = SlotOf(*state_, {x, z});
  auto it = state_->tiles.find(slot.key);
  return it != state_->tiles.end() && it->second.cells.test(static_cast<size_t>(slot.bit));
}

// point.y is ignored: the search runs at the surface height. oPoint may be null, and is left
// unwritten when nothing is found.
bool NavSurface::NearestPoint(const Vector3& point, float maxHorizontal, Vector3* oPoint) const {
  const NavMeshState& s = *state_;
  if (!std::isfinite(point.x) || !std::isfinite(point.z)) return false;
  float local[3] = {static_cast<float>(static_cast<double>(point.x) - s.originX), s.height,
                    static_cast<float>(static_cast<double>(point.z) - s.originZ)};
  dtPolyRef ref = 0;
  float found[3];
  if (!s.FindNearest(local, maxHorizontal, &ref, found)) return false;
  if (oPoint)
    *oPoint = {static_cast<float>(static_cast<double>(found[0]) + s.originX), found[1],
               static_cast<float>(static_cast<double>(found[2]) + s.originZ)};
  return true;
}

bool detail::NavMeshState::FindNearest(const float* localPos, float maxHorizontal, dtPolyRef* oRef,
                                       float* oPoint) const {
  *oRef = 0;
  // Written as a negated comparison so that NaN is refused along with negative reaches.
  if (!HasPolygons() || !(maxHorizontal >= 0)) return false;
  const float center[3] = {localPos[0], height, localPos[2]};
  // Most asks stand on the surface already: a tiny box finds the polygon under them.
  const float inside[3] = {1e-3f, 1, 1e-3f};
  dtPolyRef ref = 0;
  float pt[3];
  // Detour reports success with a ref of 0 when the box holds no polygon, so both are tested.
  if (dtStatusSucceed(query->findNearestPoly(center, inside, &filter, &ref, pt)) && ref &&
      dtVdist2DSqr(center, pt) < 1e-6f) {
    *oRef = ref;
    dtVcopy(oPoint, pt);
    return true;
  }
  // With a reach of 2, a nearest point 1.8 off on both axes lies inside this box but about 2.55
  // away, so it is refused. No closer point can be missed, since Detour already returned the
  // nearest.
  const float extents[3] = {maxHorizontal, 1, maxHorizontal};
  ref = 0;
  if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, &ref, pt)) || !ref) return false;
  // The search box is square; the reach is a circle.
  if (dtVdist2D(center, pt) > maxHorizontal + 1e-4f) return false;
  *oRef = ref;
  dtVcopy(oPoint, pt);
  return true;
}

}  // namespace tf
