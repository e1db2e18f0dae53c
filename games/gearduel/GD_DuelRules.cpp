/*
 * Works out the duel's movement, turning, health, gun choice and pickup decisions as plain
 * functions of their arguments. Nothing is stored between calls, so the caller keeps the values
 * and passes them back in. Misalignment feeds TurnRate, whose result times the frame's time
 * becomes RotateTowards's limit.
 */
#include "games/gearduel/GD_DuelRules.h"

#include <cmath>

namespace tf {

Vector3 GD_DuelRules::StepVelocity(const Vector3& velocity, const Vector3& pushed, float dt) {
  // The push is normalised, so a half-tilted stick still aims for speed 1, reached from rest after
  // a third of a second.
  return MoveTowards(velocity, Normalized(pushed), kAcceleration * dt);
}

float GD_DuelRules::SignedSpeed(const Vector3& velocity, const Vector3& facing) {
  const float speed = Magnitude(velocity);
  return Dot(velocity, facing) < 0 ? -speed : speed;
}

float GD_DuelRules::Misalignment(const Vector3& forward, const Vector3& to) {
  return Magnitude(Normalized(forward) - Normalized(to));
}

float GD_DuelRules::TurnRate(float distance, float misalignment) {
  const float m = misalignment + 1.0f;
  // At distance 50 and misalignment 1 this gives 0.75 x 4 x 0.19 = 0.57. Past distance 200 it
  // turns negative, which RotateTowards treats as no turn.
  return (1.0f - distance / (2.0f * kMaxDistanceBetweenRobots)) * m * m * kBaseRotationSpeed;
}

Vector3 GD_DuelRules::RotateTowards(const Vector3& from, const Vector3& to, float maxRadians) {
  const float length = Magnitude(from);
  const Vector3 a = Normalized(from);
  const Vector3 b = Normalized(to);
  if (length < kEpsilon || SqrMagnitude(b) < kEpsilon * kEpsilon) return from;
  // Rounding can push the dot product just past 1, where acos returns NaN.
  const float angle = std::acos(Clamp(Dot(a, b), -1.0f, 1.0f));
  if (angle <= maxRadians) return b * length;
  if (maxRadians <= 0) return from;
  Vector3 axis = Cross(a, b);
  if (SqrMagnitude(axis) < 1e-12f) {
    axis = Cross(a, Vec3::up);
    axis = SqrMagnitude(axis) < 1e-12f ? Vec3::right : Vec3::up;
  }
  axis = Normalized(axis);
  // Rodrigues: a turned about axis by maxRadians (axis is perpendicular to a).
  const float c = std::cos(maxRadians);
  const float s = std::sin(maxRadians);
  const Vector3 turned = a * c + Cross(axis, a) * s + axis * (Dot(axis, a) * (1.0f - c));
  return Normalized(turned) * length;
}

bool GD_DuelRules::IsSlotShown(int slot, float rockets) {
  return static_cast<float>(slot) < std::floor(rockets);
}

float GD_DuelRules::Regenerate(float health, float dt) {
  // Health at 0 stays there, so a knocked-out robot does not recover by waiting.
  if (health <= 0) return health;
  return Min(kMaxHealth, health + kRegeneration * dt);
}

GD_DuelRules::Gun GD_DuelRules::ChooseGun(const RayResult& left, const RayResult& right, float coin) {
  if (left.hitsAimCollider && right.hitsAimCollider) return coin < 0.5f ? Gun::Left : Gun::Right;
  if (left.hitsAimCollider) return Gun::Left;
  if (right.hitsAimCollider) return Gun::Right;
  return left.distanceToAim < right.distanceToAim ? Gun::Left : Gun::Right;
}

bool GD_DuelRules::ShouldOffer(float timeTillNext, bool onOffer, std::span<const float> robotDistances) {
  if (timeTillNext > 0 || onOffer) return false;
  // A robot at exactly 6, or a NaN distance, blocks the offer; an empty list does not.
  for (float d : robotDistances)
    if (!(d > kPickupClearance)) return false;
  return true;
}

int GD_DuelRules::Taker(std::span<const float> robotDistances) {
  // List order decides, not nearness: distances 1.7 and 0.5 give robot 0.
  for (size_t i = 0; i < robotDistances.size(); ++i)
    if (robotDistances[i] <= kPickupReach) return static_cast<int>(i);
  return -1;
}

}  // namespace tf
