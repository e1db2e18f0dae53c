/*
 * Keeps a list of positions with their birth times and turns it into a ribbon for drawing.
 * BeforeRender drops expired points and records new ones; bounds and CollectDraws then build their
 * strip from that list through Ribbon. New points are appended with the current time, which keeps
 * the list ordered oldest first.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Ribbon.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace tf {

void TrailRenderer::Fields(FieldTable<TrailRenderer>& t) {
  t.Add("time", &TrailRenderer::time);
  t.Add("startWidth", &TrailRenderer::startWidth);
  t.Add("endWidth", &TrailRenderer::endWidth);
  t.Add("startColor", &TrailRenderer::startColor);
  t.Add("endColor", &TrailRenderer::endColor);
  t.Add("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.Add("emitting", &TrailRenderer::emitting);
  t.Add("materials", &TrailRenderer::sharedMaterials);
  t.Add("sortingOrder", &TrailRenderer::sortingOrder);
}

double TrailRenderer::Now() const { return gameObject().world().time().time; }

void TrailRenderer::Clear() { points_->clear(); }

void TrailRenderer::AddPosition(const Vector3& p) { points_->push_back({p, Now()}); }

// An index outside the list gives the zero vector, which looks the same as a point recorded at the
// origin.
Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? (*points_)[index].position : Vec3::zero;
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  // A trail switched back on starts where the object is, not where it was switched off.
  points_->clear();
}

void TrailRenderer::BeforeRender() {
  auto& pts = *points_;
  double now = Now();
  // Ages fall along the list, so the scan stops at the first live point and one erase at the front
  // drops the whole expired run.
  size_t dead = 0;
  while (dead < pts.size() && now - pts[dead].born > time) ++dead;
  pts.erase(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(dead));
  // Expiry comes before this return, so a trail that stopped emitting still shrinks.
  if (!emitting) return;
  Vector3 p = transform().position();
  if (pts.empty() || Distance(pts.back().position, p) >= minVertexDistance) pts.push_back({p, now});
}

std::vector<RibbonPoint> TrailRenderer::Ribbon() const {
  const auto& pts = *points_;
  std::vector<RibbonPoint> out;
  out.reserve(pts.size() + 1);
  double now = Now();
  auto add = [&](const Vector3& pos, double born) {
    // With time 5, a point born 2 seconds ago has age 0.4, and widths 1 to 0 give 0.6 there. A
    // time of zero or less counts as fully aged, which avoids the division.
    float age = time > 0 ? Clamp01(static_cast<float>((now - born) / time)) : 1.0f;
    RibbonPoint r;
    r.position = pos;
    r.width = LerpUnclamped(startWidth, endWidth, age);
    r.color = LerpColor(startColor, endColor, age);
    r.u = age;
    out.push_back(r);
  };
  for (const Point& p : pts) add(p.position, p.born);
  // The head follows the object between recorded points.
  if (emitting && !pts.empty()) {
    Vector3 head = transform().position();
    // A head lying on the last point would add a segment of no length.
    if (Distance(head, pts.back().position) > 1e-5f) add(head, now);
  }
  return out;
}

Bounds TrailRenderer::bounds() const {
  auto r = Ribbon();
  return r.empty() ? Bounds(transform().position(), Vec3::zero) : RibbonBounds(r);
}

void TrailRenderer::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  auto pts = Ribbon();
  if (pts.size() < 2) return;
  AddRibbonDraws(*mesh_, " trail", pts, view, false, out);
}

TF_REGISTER_COMPONENT(TrailRenderer);

}  // namespace tf
