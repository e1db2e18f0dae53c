/*
 * Calculations on passed values that keep nothing between calls; only the sound draw needs a
 * random source, and a caller can replace it.
 */
#include "games/paperraid/PR_PieceRules.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace PR_Rules {

// Solves |V + S D| = s for S. Seen from the target the interceptor closes along D and arrives
// after 1 / S seconds, so the larger positive root is the earlier meeting. With D (0, 0, 10), V
// (3, 0, 0) and s 5, S is 0.4 and the course (3, 0, 4).
Vector3 CalculateInterceptCourse(const Vector3& P, const Vector3& V, const Vector3& Q, float s) {
  const Vector3 D = P - Q;
  const float a = glm::dot(D, V);
  const float b = glm::dot(D, D);
  const float d = a * a - b * (glm::dot(V, V) - s * s);
  if (d < 0.1f || b <= 0) return Vector3(0, 0, 0);
  const float r = std::sqrt(d);
  const float s1 = (-a - r) / b;
  const float s2 = (-a + r) / b;
  float S;
  if (s1 < 0.0001f) {
    if (s2 < 0.0001f) return Vector3(0, 0, 0);
    S = s2;
  } else {
    S = (s2 < 0.0001f || s1 >= s2) ? s1 : s2;
  }
  return S * D + V;
}

int Reward(int coins, float rewardFactor) {
  return static_cast<int>(std::nearbyint(static_cast<double>(coins) * static_cast<double>(rewardFactor)));
}

int EngineDraw(int n) { return n > 0 ? Random::Range(0, n) : 0; }

int PickExplosionSound(int count, int last, const Draw& draw) {
  if (count <= 0) return -1;
  int i = draw(count);
  if (i == last) i = draw(count);
  return i;
}

Steer SteerStep(float roll, float x, float accelerationX, float dt) {
  const float t5 = std::clamp(5.0f * dt, 0.0f, 1.0f);
  const float t2 = std::clamp(2.0f * dt, 0.0f, 1.0f);
  const float rollTarget = SteerRollTarget(accelerationX);
  // fmod leaves the difference within 360 either way, so one correction gives the short way: from
  // 350 to 0 it is -350, then 10.
  float delta = std::fmod(rollTarget - roll, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  Steer out;
  out.roll = roll + delta * t5;
  out.x = std::clamp(x + (SteerXTarget(accelerationX) - x) * t2, -kMaxSideways, kMaxSideways);
  return out;
}

}  // namespace PR_Rules

}  // namespace tf
