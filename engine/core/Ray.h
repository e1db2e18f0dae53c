// A half-line from an origin along a unit direction, as cameras (ScreenPointToRay) and physics
// ray casts use it. The direction is normalized on construction; a zero direction stays zero.
#pragma once

#include "engine/core/Math.h"

namespace tf {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace tf
