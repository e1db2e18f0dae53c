// The arithmetic of Paperraid's pieces, with no scene objects: the cannon's intercept course,
// the blast's ground distance, the coin reward, the explosion sound draw, the flight shuffle bag
// and the plane's steering and scoring. The components call these; tests and benchmarks too.
#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace tf {

namespace PR_Rules {

// The velocity an interceptor at Q moving at speed s needs to meet a target at P moving with V,
// or the zero vector when there is no course.
Vector3 CalculateInterceptCourse(const Vector3& targetPosition, const Vector3& targetVelocity,
                                 const Vector3& interceptorPosition, float interceptorSpeed);

// A blast at `centre` reaches an object when the ground distance (x and z only) is below radius.
inline bool InBlast(const Vector3& centre, const Vector3& object, float radius) {
  const float dx = object.x - centre.x, dz = object.z - centre.z;
  return dx * dx + dz * dz < radius * radius;
}

// round(coins x factor), halves to the even integer.
int Reward(int coins, float rewardFactor);

// Uniform integer draw in [0, n): the game's draws come from tf::Random.
using Draw = std::function<int(int n)>;
int EngineDraw(int n);

// One explosion sound index among `count`: drawn, and drawn once more when it equals `last`.
int PickExplosionSound(int count, int last, const Draw& draw = EngineDraw);

// Plane steering: g = -1.25 x acceleration x; the roll (degrees about z) moves towards -50 g by
// 5 dt (short way round), the sideways x towards -150 g by 2 dt, held to +-40.
struct Steer {
  float roll = 0;
  float x = 0;
};
Steer SteerStep(float roll, float x, float accelerationX, float dt);
inline float SteerRollTarget(float accelerationX) { return -50.0f * (-1.25f * accelerationX); }
inline float SteerXTarget(float accelerationX) { return -150.0f * (-1.25f * accelerationX); }

constexpr float kMaxSideways = 40;
constexpr float kScorePerUnit = 0.1f;
constexpr float kDistancePerUnit = 0.15f;

}  // namespace PR_Rules

// A bag drawn without repeats until it is empty; the caller refills it when it is.
template <typename T>
class PR_ShuffleBag {
 public:
  bool Empty() const { return left_.empty(); }
  size_t Left() const { return left_.size(); }
  void Fill(const std::vector<T>& items) { left_.insert(left_.end(), items.begin(), items.end()); }
  void Reset() { left_.clear(); }
  // Draws one item and removes it; the bag must not be empty.
  T Take(const PR_Rules::Draw& draw = PR_Rules::EngineDraw) {
    const size_t k = static_cast<size_t>(draw(static_cast<int>(left_.size())));
    T v = left_[k];
    left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(k));
    return v;
  }

 private:
  std::vector<T> left_;
};

}  // namespace tf
