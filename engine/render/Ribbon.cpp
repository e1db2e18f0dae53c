/*
 * Builds camera-facing strips as meshes and queues them for drawing. AddRibbonDraws rebuilds the
 * caller's mesh for the current view through BuildRibbon, then adds items with an identity matrix,
 * so points are taken as world positions. The mesh is overwritten at each call, so one camera's
 * draw must finish before the next collects.
 */
#include "engine/render/Ribbon.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace tf {

void BuildRibbon(const std::vector<RibbonPoint>& pts, const RenderView& view, bool loop, Mesh& mesh) {
  std::vector<Vector3> v;
  std::vector<Vector3> n;
  std::vector<Vector2> uv;
  std::vector<Color> c;
  std::vector<uint32_t> tri;
  size_t count = pts.size();
  if (count >= 2) {
    // A loop repeats point 0 as an extra row, which gives the seam its own u value.
    size_t rows = loop ? count + 1 : count;
    v.reserve(rows * 2);
    for (size_t r = 0; r < rows; ++r) {
      size_t i = r % count;
      const RibbonPoint& p = pts[i];
      Vector3 prev, next;
      if (loop) {
        prev = pts[(i + count - 1) % count].position;
        next = pts[(i + 1) % count].position;
      } else {
        prev = pts[i == 0 ? 0 : i - 1].position;
        next = pts[std::min(i + 1, count - 1)].position;
      }
      Vector3 tangent = Normalized(next - prev);
      Vector3 toEye = view.orthographic ? -view.forward : Normalized(view.position - p.position);
      Vector3 side = Normalized(Cross(tangent, toEye));
      // Looking straight along the strip leaves no sideways direction, so the camera's up is used
      // to keep some width.
      if (SqrMagnitude(side) < 1e-12f) side = view.up;
      Vector3 h = side * (p.width * 0.5f);
      // The closing row continues the last step: with u of 0, 0.25, 0.5 and 0.75 it gets 1, where
      // point 0's own 0 would run the texture backwards.
      float u = loop && r == count ? pts.back().u + (pts.back().u - pts[count - 2].u) : p.u;
      v.push_back(p.position - h);
      v.push_back(p.position + h);
      n.push_back(toEye);
      n.push_back(toEye);
      uv.emplace_back(u, 0.0f);
      uv.emplace_back(u, 1.0f);
      c.push_back(p.color);
      c.push_back(p.color);
    }
    for (size_t r = 0; r + 1 < rows; ++r) {
      auto a = static_cast<uint32_t>(r * 2);
      // Rows 0 and 1 hold vertices 0 to 3 and give triangles 0, 1, 3 and 0, 3, 2.
      tri.insert(tri.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  // Also reached with under two points, so empty arrays replace the old strip.
  mesh.SetVertices(std::move(v));
  mesh.SetNormals(std::move(n));
  mesh.SetUV(std::move(uv));
  mesh.SetColors(std::move(c));
  mesh.SetTriangles(std::move(tri));
}

Bounds RibbonBounds(const std::vector<RibbonPoint>& pts) {
  if (pts.empty()) return Bounds();
  Vector3 mn = pts[0].position, mx = pts[0].position;
  float w = 0;
  for (const auto& p : pts) {
    mn = glm::min(mn, p.position);
    mx = glm::max(mx, p.position);
    w = std::max(w, p.width);
  }
  Bounds b = Bounds::FromMinMax(mn, mx);
  b.Expand(w);
  return b;
}

}  // namespace tf

namespace tf {

void Renderer::AddRibbonDraws(std::shared_ptr<Mesh>& mesh, const char* suffix, const std::vector<RibbonPoint>& points,
                              const RenderView& view, bool loop, std::vector<DrawItem>& out) const {
  if (!mesh) {
    mesh = std::make_shared<Mesh>();
    mesh->name = name() + suffix;
  }
  BuildRibbon(points, view, loop, *mesh);
  if (sharedMaterials.empty()) {
    DrawItem item;
    item.mesh = mesh.get();
    item.material = DefaultEffectMaterial().get();
    item.renderer = this;
    item.queue = item.material->renderQueue();
    item.sortingOrder = sortingOrder;
    item.twoSided = true;
    out.push_back(item);
    return;
  }
  AddMaterialDraws(mesh.get(), Matrix4(1.0f), out, true);
}

}  // namespace tf
