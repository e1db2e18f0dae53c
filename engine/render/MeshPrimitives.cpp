/*
 * Generates meshes from formulas. Each shape appends points with normals and UVs to a local
 * Builder, joins them into triangles, mostly as bent grids, and ends with Finish(), which settles
 * the winding and makes the mesh. Round shapes repeat their first column at the end, at the same
 * place but with U at 1 instead of 0, so a texture does not run backwards across the seam. Segment
 * counts that are too low are raised to the least that gives a shape.
 */
#include "engine/render/MeshPrimitives.h"

#include "engine/scene/Asset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tf::Primitives {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Add() appends to v, n and uv together, which keeps them equally long, and returns the index to
// use in Tri(). Finish() moves the arrays out, so a Builder makes one mesh.
struct Builder {
  std::vector<Vector3> v;
  std::vector<Vector3> n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;

  uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& tex) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(tex);
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { t.insert(t.end(), {a, b, c}); }
  // The corners must follow one another around the edge, in either direction; the two triangles
  // share the diagonal from a to c.
  void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // A (cols+1) x (rows+1) vertex grid added before, starting at `base`, row-major.
  void Grid(uint32_t base, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // With cols = 4 a row holds 5 vertices, so from base 0 the cell at r = 1, c = 2 starts at
        // 7 and joins 7, 8, 13 and 12.
        uint32_t i = base + r * (cols + 1) + c;
        QuadIdx(i, i + 1, i + cols + 2, i + cols + 1);
      }
  }

  // Winds every triangle so it faces the way its vertex normals point: the generators only
  // choose which vertices make a triangle, the facing is settled here once for all shapes.
  // Triangles too thin to have a facing are dropped.
  std::shared_ptr<Mesh> Finish() {
    std::vector<uint32_t> kept;
    kept.reserve(t.size());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      uint32_t a = t[i], b = t[i + 1], c = t[i + 2];
      Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
      // Compares the squared length of the cross product, and the limit is absolute, not relative
      // to the shape: legs of 0.0001 at a right angle give 1e-16, and the triangle is dropped. Its
      // vertices stay in the mesh.
      if (glm::dot(face, face) < 1e-14f) continue;
      // The sum is not divided by three because only the sign of the dot product matters.
      Vector3 avg = n[a] + n[b] + n[c];
      if (glm::dot(face, avg) < 0) std::swap(b, c);
      kept.insert(kept.end(), {a, b, c});
    }
    auto m = std::make_shared<Mesh>();
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(kept));
    return m;
  }
};

}  // namespace

std::shared_ptr<Mesh> Box(const Vector3& size) {
  Builder b;
  Vector3 h = size * 0.5f;
  // Each face: normal, and two axes spanning it (u to the right, w up as seen from outside).
  struct Face {
    Vector3 normal, u, w;
  };
  const Face faces[6] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards -z)
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
  };
  for (const Face& f : faces) {
    // The product picks out the half size along the normal. For size (2, 4, 6) the right face has
    // its centre at (1, 0, 0), u = (0, 0, 3) and w = (0, 2, 0).
    Vector3 c = f.normal * h;
    Vector3 u = f.u * h, w = f.w * h;
    // Every face gets four vertices of its own, 24 in all, because corners shared between faces
    // would need one normal for three directions. ColorBox() counts on this number and order.
    uint32_t i0 = b.Add(c - u - w, f.normal, {0, 0});
    uint32_t i1 = b.Add(c - u + w, f.normal, {0, 1});
    uint32_t i2 = b.Add(c + u + w, f.normal, {1, 1});
    uint32_t i3 = b.Add(c + u - w, f.normal, {1, 0});
    b.QuadIdx(i0, i1, i2, i3);
  }
  return b.Finish();
}

std::shared_ptr<Mesh> Sphere(float radius, int lon, int lat) {
  lon = std::max(3, lon);
  lat = std::max(2, lat);
  Builder b;
  for (int r = 0; r <= lat; ++r) {
    float theta = kPi * static_cast<float>(r) / lat;  // 0 at the bottom pole
    // Rows rise from the bottom: with lat = 2, theta is 0, pi/2 and pi, and y is -1, 0 and 1. At
    // the poles the ring shrinks to about a point, which leaves one flat triangle in each cell
    // there for Finish() to drop.
    float y = -std::cos(theta), ring = std::sin(theta);
    for (int c = 0; c <= lon; ++c) {
      float phi = 2 * kPi * static_cast<float>(c) / lon;
      Vector3 n(ring * std::cos(phi), y, ring * std::sin(phi));
      b.Add(n * radius, n, {static_cast<float>(c) / lon, static_cast<float>(r) / lat});
    }
  }
  b.Grid(0, lon, lat);
  return b.Finish();
}

namespace {

// A closed ring of vertices (segments + 1 with the seam repeated) at height y.
void Ring(Builder& b, float radius, float y, int segments, float v, const Vector3* fixedNormal) {
  for (int c = 0; c <= segments; ++c) {
    float phi = 2 * kPi * static_cast<float>(c) / segments;
    Vector3 dir(std::cos(phi), 0, std::sin(phi));
    b.Add(Vector3(dir.x * radius, y, dir.z * radius), fixedNormal ? *fixedNormal : dir,
          {static_cast<float>(c) / segments, v});
  }
}

// The rim is added again instead of reusing the side's ring, since its normals point along the
// axis and its UVs trace a circle inside the texture square.
void Cap(Builder& b, float radius, float y, int segments, const Vector3& normal) {
  uint32_t centre = b.Add(Vector3(0, y, 0), normal, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(b.v.size());
  for (int c = 0; c <= segments; ++c) {
    float phi = 2 * kPi * static_cast<float>(c) / segments;
    float x = std::cos(phi), z = std::sin(phi);
    b.Add(Vector3(x * radius, y, z * radius), normal, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
  }
  for (int c = 0; c < segments; ++c) b.Tri(centre, first + c, first + c + 1);
}

}  // namespace

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Builder b;
  float h = height * 0.5f;
  // The two rings must be the first vertices added: Grid() below reads them as rows 0 and 1 from
  // index 0. The caps come after and keep their own indices.
  Ring(b, radius, -h, segments, 0, nullptr);
  Ring(b, radius, h, segments, 1, nullptr);
  b.Grid(0, segments, 1);
  Cap(b, radius, h, segments, Vec3::up);
  Cap(b, radius, -h, segments, Vec3::down);
  return b.Finish();
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  // A height below the diameter is raised to it, so half is never negative; at exactly the
  // diameter the capsule is a sphere.
  height = std::max(height, radius * 2);
  float half = height * 0.5f - radius;  // centre height of each hemisphere
  Builder b;
  int rows = 0;
  // Bottom hemisphere from the pole up to the equator, then the top one from its equator.
  for (int part = 0; part < 2; ++part) {
    for (int r = 0; r <= capRings; ++r) {
      float a = 0.5f * kPi * static_cast<float>(r) / capRings;  // 0 at a pole, pi/2 at the equator
      // theta goes from 0 to pi/2 in the first part and from pi/2 to pi in the second, so all rows
      // run from bottom to top and can form one grid.
      float theta = part == 0 ? a : 0.5f * kPi + a;
      float ny = -std::cos(theta), ring = std::sin(theta);
      float cy = part == 0 ? -half : half;
      for (int c = 0; c <= segments; ++c) {
        float phi = 2 * kPi * static_cast<float>(c) / segments;
        Vector3 n(ring * std::cos(phi), ny, ring * std::sin(phi));
        Vector3 p = n * radius + Vector3(0, cy, 0);
        // V follows the height, not the row number, so the texture is not squeezed into the caps.
        // With radius 0.5 and height 2, the lower equator at y = -0.5 gets 0.25.
        b.Add(p, n, {static_cast<float>(c) / segments, (p.y + height * 0.5f) / height});
      }
      ++rows;
    }
  }
  // The equator was added twice, at -half and at half, and the strip between those two rows is the
  // straight wall. capRings = 4 gives 10 rows and so 9 strips. When half is 0 the wall has no
  // height and Finish() drops it.
  b.Grid(0, segments, rows - 1);
  return b.Finish();
}

std::shared_ptr<Mesh> Plane(float size, int subdivisions) {
  subdivisions = std::max(1, subdivisions);
  Builder b;
  float h = size * 0.5f;
  for (int r = 0; r <= subdivisions; ++r)
    for (int c = 0; c <= subdivisions; ++c) {
      float u = static_cast<float>(c) / subdivisions, w = static_cast<float>(r) / subdivisions;
      // Both U and V run from 0 to 1 over the whole plane, so subdividing adds vertices without
      // repeating the texture.
      b.Add(Vector3(-h + u * size, 0, -h + w * size), Vec3::up, {u, w});
    }
  b.Grid(0, subdivisions, subdivisions);
  return b.Finish();
}

std::shared_ptr<Mesh> Quad(const Vector2& size) {
  Builder b;
  Vector2 h = size * 0.5f;
  uint32_t i0 = b.Add({-h.x, -h.y, 0}, Vec3::back, {0, 0});
  uint32_t i1 = b.Add({-h.x, h.y, 0}, Vec3::back, {0, 1});
  uint32_t i2 = b.Add({h.x, h.y, 0}, Vec3::back, {1, 1});
  uint32_t i3 = b.Add({h.x, -h.y, 0}, Vec3::back, {1, 0});
  b.QuadIdx(i0, i1, i2, i3);
  return b.Finish();
}

std::shared_ptr<Mesh> Disc(float radius, int segments) {
  segments = std::max(3, segments);
  Builder b;
  uint32_t centre = b.Add(Vec3::zero, Vec3::back, {0.5f, 0.5f});
  for (int c = 0; c <= segments; ++c) {
    // Starts at the top and goes clockwise as seen from the front, the way radial fills run.
    float phi = 0.5f * kPi - 2 * kPi * static_cast<float>(c) / segments;
    float x = std::cos(phi), y = std::sin(phi);
    b.Add(Vector3(x * radius, y * radius, 0), Vec3::back, {0.5f + 0.5f * x, 0.5f + 0.5f * y});
  }
  // The centre is vertex 0, so the rim starts at 1. The last triangle uses the repeated rim
  // vertex, not vertex 1.
  for (int c = 0; c < segments; ++c) b.Tri(centre, 1 + c, 2 + c);
  return b.Finish();
}

std::shared_ptr<Mesh> Torus(float radius, float tube, int segments, int tubeSegments) {
  segments = std::max(3, segments);
  tubeSegments = std::max(3, tubeSegments);
  Builder b;
  for (int r = 0; r <= tubeSegments; ++r) {
    float a = 2 * kPi * static_cast<float>(r) / tubeSegments;
    for (int c = 0; c <= segments; ++c) {
      float phi = 2 * kPi * static_cast<float>(c) / segments;
      Vector3 dir(std::cos(phi), 0, std::sin(phi));
      // A unit vector from the middle of the tube outwards: a = 0 points away from the axis and a
      // = pi towards it. With radius 0.5 and tube 0.2 those points lie 0.7 and 0.3 from the axis.
      Vector3 n = dir * std::cos(a) + Vector3(0, std::sin(a), 0);
      b.Add(dir * radius + n * tube, n, {static_cast<float>(c) / segments, static_cast<float>(r) / tubeSegments});
    }
  }
  b.Grid(0, segments, tubeSegments);
  return b.Finish();
}

std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int cornerSegments) {
  cornerSegments = std::max(1, cornerSegments);
  Vector3 h = size * 0.5f;
  radius = Clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  // The half size of the box left after taking the radius off each side. The surface is made of
  // points at distance radius from it.
  Vector3 inner = h - Vector3(radius);
  // Grid coordinates along one axis of a face: the rounded band at each end, flat in between.
  auto axisSamples = [&](float half) {
    // With half = 1, radius = 0.25 and two corner segments the samples are -1, -0.875, -0.75,
    // 0.75, 0.875 and 1.
    std::vector<float> s;
    float flat = half - radius;
    for (int i = 0; i <= cornerSegments; ++i) s.push_back(-half + radius * static_cast<float>(i) / cornerSegments);
    if (flat > 1e-6f)
      for (int i = 0; i <= cornerSegments; ++i) s.push_back(flat + radius * static_cast<float>(i) / cornerSegments);
    // With radius 0 the samples at each end coincide, and only -half and half remain.
    s.erase(std::unique(s.begin(), s.end(), [](float a, float b) { return std::fabs(a - b) < 1e-7f; }), s.end());
    return s;
  };
  struct Face {
    int axis;  // the axis the face is perpendicular to
    float sign;
    int ua, wa;  // the axes across the face
  };
  const Face faces[6] = {{2, -1, 0, 1}, {2, 1, 0, 1}, {0, 1, 2, 1}, {0, -1, 2, 1}, {1, 1, 0, 2}, {1, -1, 0, 2}};
  Builder b;
  for (const Face& f : faces) {
    std::vector<float> us = axisSamples(h[f.ua]), ws = axisSamples(h[f.wa]);
    uint32_t base = static_cast<uint32_t>(b.v.size());
    for (float w : ws)
      for (float u : us) {
        Vector3 q;
        q[f.axis] = f.sign * h[f.axis];
        q[f.ua] = u;
        q[f.wa] = w;
        // The nearest point of the inner box. For half sizes 1 and radius 0.25, q = (1, 1, 0)
        // gives core (0.75, 0.75, 0), a diagonal normal and a final point near (0.927, 0.927, 0).
        // The face on the other side of the edge computes the same point, so the two meet without
        // a gap.
        Vector3 core = glm::clamp(q, -inner, inner);
        Vector3 d = q - core;
        Vector3 n;
        if (radius > 0 && glm::dot(d, d) > 1e-12f) {
          n = glm::normalize(d);
        } else {
          // With radius 0 the inner box reaches the surface and d is zero, which cannot be
          // normalised, so the face's own direction is used.
          n = Vector3(0);
          n[f.axis] = f.sign;
        }
        Vector3 p = radius > 0 ? core + n * radius : q;
        // UVs come from the flat grid position, not from the rounded point, so each face covers
        // the full 0 to 1 square.
        b.Add(p, n, {(u + h[f.ua]) / size[f.ua], (w + h[f.wa]) / size[f.wa]});
      }
    // The six faces share one Builder, so each grid starts at its own base. Sample counts are one
    // more than cell counts.
    b.Grid(base, static_cast<int>(us.size()) - 1, static_cast<int>(ws.size()) - 1);
  }
  return b.Finish();
}

std::shared_ptr<Mesh> ColorBox(const Vector3& size) {
  auto m = Box(size);
  // Faces in Box order: front, back, right, left, top, bottom; four vertices each.
  const Color faces[6] = {{1, 0.25f, 0.2f, 1}, {0.2f, 0.8f, 1, 1}, {0.3f, 0.9f, 0.3f, 1},
                          {1, 0.85f, 0.2f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.6f, 0.3f, 0.9f, 1}};
  std::vector<Color> c;
  // Four copies per face make 24 colours, one for each Box() vertex; another number would fail
  // Mesh::Validate().
  for (const Color& f : faces) c.insert(c.end(), 4, f);
  // Shade one corner of each face darker so the vertex blend shows.
  for (size_t i = 0; i < c.size(); i += 4) c[i] = Color(Vector3(c[i]) * 0.35f, 1);
  m->SetColors(std::move(c));
  return m;
}

// Names must match exactly, case included. Each call builds a new mesh with the default sizes, and
// null tells the mesh loader to look for a file instead.
std::shared_ptr<Mesh> ByName(std::string_view name) {
  if (name == "ColorCube") return ColorBox();
  if (name == "Cube" || name == "Box") return Box();
  if (name == "Sphere") return Sphere();
  if (name == "Cylinder") return Cylinder();
  if (name == "Capsule") return Capsule();
  if (name == "Plane") return Plane();
  if (name == "Quad") return Quad();
  if (name == "Disc") return Disc();
  if (name == "Torus") return Torus();
  if (name == "RoundedBox") return RoundedBox();
  return nullptr;
}

}  // namespace tf::Primitives
