// A 2D rectangle by corner and size, used for camera viewports (normalized, origin bottom-left),
// texture regions in UV space and the GUI pass's pixel rectangles (origin top-left).
// Which corner x, y names depends on the space it is used in; the rectangle itself does not care.
#pragma once

#include "engine/core/Math.h"

#include <algorithm>

namespace tf {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  Rect() = default;
  Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  bool Overlaps(const Rect& o) const {
    return x < o.xMax() && xMax() > o.x && y < o.yMax() && yMax() > o.y;
  }
  // The common part; zero-sized when the two do not overlap.
  Rect Intersection(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace tf
