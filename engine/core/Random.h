// The one global, seedable random source every game draws from. Integer ranges exclude the
// upper bound; float ranges and Value() include both bounds.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace tf {

class Random {
 public:
  static void InitState(uint32_t seed);
  // [a, b) for b > a; a for b == a; for b < a the draw is from (b, a], mirroring the range.
  static int Range(int a, int b);
  // [a, b], either bound possible; a > b is fine (the result lies between them).
  static float Range(float a, float b);
  // Uniform in [0, 1], both included.
  static float Value();
  static Vector3 InsideUnitSphere();
  static Vector2 InsideUnitCircle();
  static Vector2 OnUnitCircle();
  static Vector3 OnUnitSphere();

  // Raw 32 random bits (xoshiro128**).
  static uint32_t NextU32();
};

}  // namespace tf
