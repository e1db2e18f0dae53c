/*
 * Turns a list of positions into ribbon points and passes them to the ribbon code for bounds and
 * drawing. Both paths build the points afresh from the current fields, so edits to positions,
 * widths or colours need no notification.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Ribbon.h"
#include "engine/render/TextureGen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace tf {

// Built on the first call and then shared by all callers, so a change made to it shows wherever it
// is used.
std::shared_ptr<Material> DefaultEffectMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = std::make_shared<Material>("Particles");
    mat->name = "Default-Effect";
    mat->SetMainTexture(TextureGen::Solid(Colors::white));
    return mat;
  }();
  return m;
}

void LineRenderer::Fields(FieldTable<LineRenderer>& t) {
  t.Add("positions", &LineRenderer::positions);
  t.Add("useWorldSpace", &LineRenderer::useWorldSpace);
  t.Add("loop", &LineRenderer::loop);
  t.Add("startWidth", &LineRenderer::startWidth);
  t.Add("endWidth", &LineRenderer::endWidth);
  t.Add("startColor", &LineRenderer::startColor);
  t.Add("endColor", &LineRenderer::endColor);
  t.Add("materials", &LineRenderer::sharedMaterials);
  t.Add("sortingOrder", &LineRenderer::sortingOrder);
}

// A negative count empties the list.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count)), Vec3::zero); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[index] : Vec3::zero;
}

std::vector<RibbonPoint> LineRenderer::Points() const {
  std::vector<RibbonPoint> pts;
  size_t n = positions.size();
  pts.reserve(n);
  const Transform& t = transform();
  for (size_t i = 0; i < n; ++i) {
    // The blend runs by index, not by distance: with 5 points, point 1 gets 0.25 however far apart
    // they lie. A lone point gets 0, which avoids dividing by zero.
    float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    RibbonPoint p;
    p.position = useWorldSpace ? positions[i] : t.TransformPoint(positions[i]);
    p.width = LerpUnclamped(startWidth, endWidth, f);
    p.color = LerpColor(startColor, endColor, f);
    p.u = f;
    pts.push_back(p);
  }
  return pts;
}

Bounds LineRenderer::bounds() const {
  // Without points the bounds shrink to a zero-size box at the object's position.
  if (positions.empty()) return Bounds(transform().position(), Vec3::zero);
  return RibbonBounds(Points());
}

void LineRenderer::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  // A single point has no segment to draw.
  if (positions.size() < 2) return;
  AddRibbonDraws(*mesh_, " line", Points(), view, loop, out);
}

TF_REGISTER_COMPONENT(LineRenderer);

}  // namespace tf
