// A triangle list that mesh colliders are built from: positions, three indices per triangle and,
// optionally, one UV per position (ray hits on a mesh collider report the interpolated UV).
// The renderer's meshes convert to it; colliders hold it through std::shared_ptr so one list
// (and the collision tree built from it) serves every collider that uses it. Bullet reads the
// vectors in place: do not change a mesh while colliders use it; give them a new one instead.
// As an asset, Assets::Get<TriangleMesh>(name) is the mesh asset of that name, converted (the
// render module registers the loader), so a scene's MeshCollider can name a mesh.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

struct TriangleMesh : Asset {
  std::vector<Vector3> positions;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<Vector2> uvs;       // empty, or one per position

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Empty when usable; otherwise what is wrong with it (for the log).
  std::string Problem() const {
    if (indices.empty() || indices.size() % 3 != 0) return "index count must be a non-zero multiple of 3";
    for (uint32_t i : indices)
      if (i >= positions.size()) return "index " + std::to_string(i) + " is past the last position";
    if (!uvs.empty() && uvs.size() != positions.size()) return "uv count differs from position count";
    return {};
  }
};

}  // namespace tf
