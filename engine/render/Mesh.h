// A mesh asset: vertex positions with optional normals, UVs and colours, a triangle index
// list, and the local bounds (kept up to date by SetVertices). The GL backend uploads it when
// first drawn and after each change (version() moves). Primitives come from MeshPrimitives.h
// and Assets::Get<Mesh>("Cube" | "Sphere" | ...).
// Attribute arrays are either empty or as long as the vertex array; Validate() says which is
// wrong, and the backend skips (and logs once) a mesh that fails it.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/render/GpuSlot.h"
#include "engine/scene/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

struct TriangleMesh;

class Mesh : public Asset {
 public:
  Mesh() = default;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Also recalculates the bounds.
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  void SetTriangles(std::vector<uint32_t> indices);
  void Clear();

  // Area-weighted smooth normals from the triangles.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // The positions, triangles and UVs for a mesh collider (named like the mesh).
  std::shared_ptr<TriangleMesh> ToTriangleMesh() const;

  // Empty when well formed, else what is wrong.
  std::string Validate() const;

  uint64_t version() const { return version_; }
  mutable GpuSlot gpu;
  void ReleaseUnused() override { gpu.Reset(); }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace tf
