/*
 * Draws a rectangle, circle or ring as triangles whose edges fade to zero alpha, and tests points
 * against the same outlines. Populate works in pixels and collects vertices and indices in a
 * ShapeBuilder, then hands them to the list in one go. Circle and ring edges are all built from
 * one list of directions, so point k of one edge faces point k of the next, which Strip relies on.
 */
#include "engine/ui/VectorShape.h"

#include "engine/render/Draw2D.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tf {

namespace {

// The solid edge is pulled in and the transparent edge pushed out by this much, which centres the
// fade on the true outline.
constexpr float kFringe = 0.5f;  // half the soft edge, pixels
constexpr float kPi = 3.14159265358979f;

// Builds triangles in the element's pixel space (origin at the rect's lower-left, y up,
// width x height pixels) and maps them through the element's geometry.
struct ShapeBuilder {
  const UiGeometry& g;
  float width, height;
  Color color;
  std::vector<Vertex2D> verts;
  std::vector<uint32_t> idx;

  // Dividing by the size gives g.At fractions of the rectangle; Populate has already returned for
  // sizes under half a pixel. Fringe points may fall slightly outside 0..1.
  uint32_t Add(const Vector2& p, float alpha) {
    Color c = color;
    c.a *= alpha;
    verts.push_back(Vertex2D{g.At(p.x / width, p.y / height), {0, 0}, c});
    return static_cast<uint32_t>(verts.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
  // Both lists must have the same length and matching order. The strip stays open, so a closed
  // outline has to repeat its first index at the end.
  void Strip(const std::vector<uint32_t>& inner, const std::vector<uint32_t>& outer) {
    for (size_t k = 0; k + 1 < inner.size(); ++k) {
      Tri(inner[k], outer[k], outer[k + 1]);
      Tri(inner[k], outer[k + 1], inner[k + 1]);
    }
  }
  void Fan(uint32_t centre, const std::vector<uint32_t>& ring) {
    for (size_t k = 0; k + 1 < ring.size(); ++k) Tri(centre, ring[k], ring[k + 1]);
  }
};

// Segments for a full turn keeping chords within a quarter pixel of a circle of radius r.
int SegmentsFor(float r) {
  if (r <= 0.25f) return 8;
  float step = 2 * std::acos(std::max(-1.0f, 1 - 0.25f / r));
  return std::clamp(static_cast<int>(std::ceil(2 * kPi / step)), 8, 512);
}

// Values outside 0..3 are clamped, so 7 starts at the left like 3. Directions have y up.
Vector2 StartDirection(int origin) {
  switch (std::clamp(origin, 0, 3)) {
    case 0: return {0, -1};
    case 1: return {1, 0};
    case 2: return {0, 1};
    default: return {-1, 0};
  }
}

}  // namespace

void VectorShape::Populate(Draw2D& list, const UiGeometry& g) {
  Color c = drawColor();
  Vector2 px = g.pixelScale();
  float w = g.local.width * px.x, h = g.local.height * px.y;
  if (c.a <= 0 || w < 0.5f || h < 0.5f) return;
  list.SetTexture(nullptr);
  ShapeBuilder b{g, w, h, c, {}, {}};

  if (shape == ShapeKind::Rectangle) {
    // A radius of 40 pixels in a 100 x 50 rectangle becomes 25, so opposite arcs meet without
    // crossing.
    float r = std::clamp(cornerRadius * px.y, 0.0f, std::min(w, h) * 0.5f);
    // A smaller radius would make r - kFringe negative and turn the inner arcs inside out, so a
    // plain quad is drawn.
    if (r < kFringe) {
      list.AddQuad(Vertex2D{g.At(0, 1), {0, 0}, c}, Vertex2D{g.At(1, 1), {0, 0}, c}, Vertex2D{g.At(1, 0), {0, 0}, c},
                   Vertex2D{g.At(0, 0), {0, 0}, c});
      return;
    }
    // Convex outline of four quarter arcs; solid inside, a soft fringe across the edge.
    int perCorner = std::max(2, SegmentsFor(r) / 4);
    // Bottom right, top right, top left, bottom left: this order must match a0, which starts at
    // -90 degrees and gains 90 per corner. The straight sides come from joining one arc's last
    // point to the next arc's first.
    const Vector2 centres[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
    std::vector<uint32_t> inner, outer;
    uint32_t centre = b.Add({w * 0.5f, h * 0.5f}, 1);
    for (int corner = 0; corner < 4; ++corner) {
      float a0 = -kPi * 0.5f + corner * kPi * 0.5f;
      for (int k = 0; k <= perCorner; ++k) {
        float a = a0 + (kPi * 0.5f) * k / perCorner;
        Vector2 n{std::cos(a), std::sin(a)};
        inner.push_back(b.Add(centres[corner] + n * (r - kFringe), 1));
        outer.push_back(b.Add(centres[corner] + n * (r + kFringe), 0));
      }
    }
    // Repeating the first index closes the outline for Fan and Strip without a new vertex.
    inner.push_back(inner.front());
    outer.push_back(outer.front());
    b.Fan(centre, inner);
    b.Strip(inner, outer);
    list.AddTriangles(b.verts, b.idx);
    return;
  }

  float a = Clamp01(fillAmount);
  if (a <= 0) return;
  Vector2 centre{w * 0.5f, h * 0.5f};
  Vector2 radii{w * 0.5f, h * 0.5f};
  // Segments shrink with the fill: 45 for a full turn at 0.25 gives 11.25, rounded up to 12.
  int steps = std::max(1, static_cast<int>(std::ceil(SegmentsFor(std::max(radii.x, radii.y)) * a)));
  float sweep = 2 * kPi * a * (fillClockwise ? 1.0f : -1.0f);
  Vector2 start = StartDirection(fillOrigin);
  std::vector<Vector2> dirs;
  for (int k = 0; k <= steps; ++k) {
    // Clockwise on screen with y up is a negative angle.
    float t = -sweep * k / steps, cs = std::cos(t), sn = std::sin(t);
    // Rotates the start direction by t. From the top (0, 1), a clockwise quarter has t = -90
    // degrees and ends at (1, 0), the right.
    dirs.push_back({start.x * cs - start.y * sn, start.x * sn + start.y * cs});
  }
  // A positive inset moves towards the centre and a negative one outwards. Radii stop at 0, so a
  // deep inset collapses onto the centre instead of crossing it.
  auto ringAt = [&](float inset, float alpha) {
    std::vector<uint32_t> ring;
    Vector2 r = glm::max(radii - Vector2(inset, inset), Vector2(0, 0));
    for (auto& d : dirs) ring.push_back(b.Add(centre + d * r, alpha));
    return ring;
  };
  bool fringe = std::min(radii.x, radii.y) > 2 * kFringe;
  // A ring at least as thick as its shorter radius has no hole left and is drawn as a filled
  // circle.
  if (shape == ShapeKind::Circle || thickness * px.y >= std::min(radii.x, radii.y)) {
    auto solid = ringAt(fringe ? kFringe : 0, 1);
    b.Fan(b.Add(centre, 1), solid);
    if (fringe) b.Strip(solid, ringAt(-kFringe, 0));
  } else {
    float t = std::max(thickness * px.y, 0.0f);
    // Both solid edges move inwards by kFringe, so the band must be thicker than the two together.
    // With t = 8 the solid part runs from inset 0.5 to 7.5 and fades out at -0.5 and 8.5.
    bool soft = fringe && t > 2 * kFringe;
    auto outerSolid = ringAt(soft ? kFringe : 0, 1);
    auto innerSolid = ringAt(t - (soft ? kFringe : 0), 1);
    b.Strip(innerSolid, outerSolid);
    if (soft) {
      b.Strip(outerSolid, ringAt(-kFringe, 0));
      // The transparent ring lies nearer the centre here, so it takes the inner place.
      b.Strip(ringAt(t + kFringe, 0), innerSolid);
    }
  }
  list.AddTriangles(b.verts, b.idx);
}

bool VectorShape::HitTest(const UiGeometry& g, const Vector2& p) const {
  if (!g.screen.Contains(p)) return false;
  if (shape == ShapeKind::Rectangle) return true;
  // Offsets are fractions of the size, which turns the ellipse into a circle of radius 0.5: (0.4,
  // 0.4) gives 0.32, above 0.25, and misses. Fill and thickness are not read, so a ring's hole
  // counts as a hit.
  float u = (p.x - g.screen.x) / std::max(g.screen.width, 1e-3f) - 0.5f;
  float v = (p.y - g.screen.y) / std::max(g.screen.height, 1e-3f) - 0.5f;
  return u * u + v * v <= 0.25f;
}

void VectorShape::Fields(FieldTable<VectorShape>& t) {
  t.Base<Graphic>();
  t.AddEnum("shape", &VectorShape::shape,
            {{"Rectangle", ShapeKind::Rectangle}, {"Circle", ShapeKind::Circle}, {"Ring", ShapeKind::Ring}});
  t.Add("cornerRadius", &VectorShape::cornerRadius);
  t.Add("thickness", &VectorShape::thickness);
  t.Add("fillAmount", &VectorShape::fillAmount);
  t.Add("fillOrigin", &VectorShape::fillOrigin);
  t.Add("fillClockwise", &VectorShape::fillClockwise);
}

TF_REGISTER_COMPONENT(VectorShape);

}  // namespace tf
