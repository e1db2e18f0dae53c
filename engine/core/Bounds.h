// An axis-aligned box by center and extents (half size), used for renderer and collider bounds,
// frustum culling and broad queries. Header-only so every module can use it.
// Rules: Contains and Intersects count touching faces as inside; IntersectRay reports the entry
// distance (0 when the origin is inside) and misses boxes behind the origin.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tf {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  Bounds() = default;
  // `size` is the full size, as in the usual constructor of a box.
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

  static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
  }

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& mn, const Vector3& mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  void SetSize(const Vector3& s) { extents = s * 0.5f; }

  bool Contains(const Vector3& p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  // Grows to take in a point or another box.
  void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& o) { SetMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }
  void Expand(float amount) { extents += Vector3(amount * 0.5f); }

  Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }
  float SqrDistance(const Vector3& p) const { return SqrMagnitude(ClosestPoint(p) - p); }

  // Slab test. True when the ray meets the box in front of (or around) its origin.
  bool IntersectRay(const Ray& ray, float* distance = nullptr) const {
    Vector3 mn = min(), mx = max();
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
      float o = ray.origin[i], d = ray.direction[i];
      if (std::fabs(d) < 1e-12f) {
        if (o < mn[i] || o > mx[i]) return false;
        continue;
      }
      float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
      if (t1 > t2) std::swap(t1, t2);
      tNear = std::max(tNear, t1);
      tFar = std::min(tFar, t2);
      if (tNear > tFar) return false;
    }
    if (distance) *distance = tNear;
    return true;
  }

  bool operator==(const Bounds&) const = default;
};

// The world-space box around a local box carried through a transform matrix (rotation and
// scale grow it to the box around the rotated corners).
inline Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
  Vector3 c = Vector3(m * Vector4(local.center, 1.0f));
  Vector3 e{0, 0, 0};
  for (int col = 0; col < 3; ++col) {
    Vector3 axis = Vector3(m[col]);
    e += glm::abs(axis) * local.extents[col];
  }
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

}  // namespace tf
