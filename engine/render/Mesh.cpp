/*
 * Keeps the arrays it is given and derives the rest from them: bounds from the positions, smooth
 * normals from the triangles, and a copy for colliders. Each setter replaces one whole array and
 * raises version_, the sign that an uploaded copy is stale. The arrays may disagree while a mesh
 * is being filled in; Validate() returns the first mismatch it finds once that is done.
 */
#include "engine/render/Mesh.h"

#include "engine/physics/TriangleMesh.h"

#include <fmt/format.h>

namespace tf {

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  ++version_;
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  ++version_;
}
void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  ++version_;
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  ++version_;
}
void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  triangles_ = std::move(indices);
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  bounds_ = Bounds();
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (const auto& v : vertices_) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3(0));
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // A triangle with an index past the vertices is skipped, so this can run on a mesh that has
    // not passed Validate().
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // Clockwise triangles face the viewer in a left-handed frame, so (b-a) x (c-a) points out.
    Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product is twice the triangle's area long. Added without normalising, a triangle
    // of area 4 pulls a shared normal four times as hard as one of area 1.
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (auto& v : n) v = Normalized(v);
  normals_ = std::move(n);
  ++version_;
}

std::shared_ptr<TriangleMesh> Mesh::ToTriangleMesh() const {
  auto t = std::make_shared<TriangleMesh>();
  t->name = name;
  t->positions = vertices_;
  t->indices = triangles_;
  // UVs of another length than the positions are left out, not copied in part.
  if (uv_.size() == vertices_.size()) t->uvs = uv_;
  return t;
}

std::string Mesh::Validate() const {
  size_t n = vertices_.size();
  if (!normals_.empty() && normals_.size() != n) return fmt::format("{} normals for {} vertices", normals_.size(), n);
  if (!uv_.empty() && uv_.size() != n) return fmt::format("{} uvs for {} vertices", uv_.size(), n);
  if (!colors_.empty() && colors_.size() != n) return fmt::format("{} colours for {} vertices", colors_.size(), n);
  if (triangles_.size() % 3 != 0) return fmt::format("{} indices is not whole triangles", triangles_.size());
  for (uint32_t i : triangles_)
    if (i >= n) return fmt::format("index {} out of range for {} vertices", i, n);
  return {};
}

}  // namespace tf
