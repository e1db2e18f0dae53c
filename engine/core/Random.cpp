/*
 * Draws every random value from one global xoshiro128** generator, so the same seed and the same
 * sequence of calls give the same results. Integer ranges, floats and points in or on shapes all
 * come down to NextU32.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace tf {
namespace {

struct State {
  uint32_t s[4];
};

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

State Seeded(uint32_t seed) {
  uint64_t x = seed;
  State st;
  // SplitMix advances x, so the two calls give different halves of the 128-bit state, and even
  // seed 0 is well spread.
  uint64_t a = SplitMix(x), b = SplitMix(x);
  st.s[0] = static_cast<uint32_t>(a);
  st.s[1] = static_cast<uint32_t>(a >> 32);
  st.s[2] = static_cast<uint32_t>(b);
  st.s[3] = static_cast<uint32_t>(b >> 32);
  return st;
}

State& Global() {
  static State st = Seeded(12345);
  return st;
}

// Unbiased draw in [0, n) for n > 0 (Lemire's method).
uint32_t Below(uint32_t n) {
  // The high half of the product is the draw scaled to n: with n = 6, a draw of 2^31 gives 3.
  uint64_t m = static_cast<uint64_t>(Random::NextU32()) * n;
  uint32_t l = static_cast<uint32_t>(m);
  if (l < n) {
    // This is 2^32 mod n, 4 for n = 6. Redrawing when the low half is below it gives each result
    // equally many draws.
    uint32_t t = (0u - n) % n;
    while (l < t) {
      m = static_cast<uint64_t>(Random::NextU32()) * n;
      l = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

}  // namespace

void Random::InitState(uint32_t seed) { Global() = Seeded(seed); }

uint32_t Random::NextU32() {
  uint32_t* s = Global().s;
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  // The end b is excluded whichever side it is on: Range(2, 5) gives 2 to 4, Range(5, 2) gives 5
  // down to 3. Equal ends consume no draw.
  if (a == b) return a;
  if (b > a) {
    // Subtracting in 64 bits keeps a span wider than int from overflowing.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Below(span)));
  }
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
  return static_cast<int>(a - static_cast<int64_t>(Below(span)));
}

float Random::Value() {
  // 24 bits spread over [0, 1] with both ends reachable.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points of the cube outside the sphere are redrawn, which keeps the density even but makes
    // the number of draws vary.
    if (Dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    float m = Magnitude(p);
    // Points too near the centre are redrawn, as their direction would be imprecise or undefined.
    if (m > 1e-4f) return p / m;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Vector2 Random::OnUnitCircle() {
  float a = Range(0.0f, 6.2831853f);
  return {std::cos(a), std::sin(a)};
}

}  // namespace tf
