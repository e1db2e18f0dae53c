/*
 * Free functions without shared state: rotations built on glm, rounding to int, interpolation and
 * angle helpers, and vector arithmetic. The rotation builders depend on Normalized returning an
 * exact zero for very short input, which they test before dividing or building an axis. Clamped
 * interpolation goes through Clamp01, and the angle helpers build on Repeat.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tf {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalized(axis);
  if (SqrMagnitude(n) == 0) return IdentityQuat();
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
  // The rightmost factor acts first, so this product turns about z, then x, then y. ToEuler
  // assumes the same order.
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Vector3 ToEuler(const Quaternion& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; the rotation is Ry * Rx * Rz.
  float m02 = m[2][0], m12 = m[2][1], m22 = m[2][2];
  float m10 = m[0][1], m11 = m[1][1], m00 = m[0][0], m20 = m[0][2];
  // In this rotation order m12 is -sin(x). The clamp stops rounding error from taking asin outside
  // its domain, which would give NaN.
  float sx = -std::clamp(m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line and can't be told apart, so
    // z is set to 0 and y takes the whole turn.
    y = std::atan2(-m20, m00);
    z = 0;
  }
  auto wrap = [](float rad) {
    float d = rad * kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, so this second check brings it back
    // to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0) return IdentityQuat();
  Vector3 r = Cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // forward parallel to up: pick any right vector
    r = Cross(std::abs(f.y) < 0.9f ? Vec3::up : Vec3::forward, f);
  }
  r = Normalized(r);
  // Up is rebuilt from the other two axes, so the matrix stays orthogonal even when the given up
  // is not perpendicular to forward.
  Vector3 u = Cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Normalized(from), b = Normalized(to);
  float d = Dot(a, b);
  if (d > 0.999999f) return IdentityQuat();
  // For opposite directions the cross product vanishes and gives no axis. A half turn about any
  // perpendicular works; up replaces right when the direction lies along x.
  if (d < -0.999999f) {
    Vector3 axis = Cross(Vec3::right, a);
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(Vec3::up, a);
    return glm::angleAxis(glm::pi<float>(), Normalized(axis));
  }
  Vector3 c = Cross(a, b);
  // This is the half-angle quaternion before scaling, so no trigonometry is needed. At 90 degrees
  // d is 0 and c has length 1; normalizing gives w = 0.707, the cosine of 45 degrees.
  Quaternion q(1 + d, c.x, c.y, c.z);
  return glm::normalize(q);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value; the upper limit keeps acos in its
  // domain.
  float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  // Nearly equal rotations count as exactly 0 degrees, which RotateTowards tests before dividing
  // by the angle.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  // With 90 degrees to go and a maxDegrees of 30, t is 1/3; a step longer than the angle stops at
  // the target.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

float Round(float x) { return std::nearbyint(x); }  // default rounding mode: to nearest, ties to even
namespace {

// A whole number held in a double, as an int: values past the int range stop at its limits
// and NaN is 0 (casting either directly is undefined).
int SaturatedInt(double whole) {
  if (std::isnan(whole)) return 0;
  // Both int limits are exact in a double, so these comparisons are exact too; a float could not
  // hold the upper one.
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

}  // namespace

int RoundToInt(float x) { return SaturatedInt(std::nearbyint(static_cast<double>(x))); }
int FloorToInt(float x) { return SaturatedInt(std::floor(static_cast<double>(x))); }
int CeilToInt(float x) { return SaturatedInt(std::ceil(static_cast<double>(x))); }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }
Color LerpColor(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }

float Repeat(float t, float length) {
  if (length == 0) return 0;
  // Floor rounds down for negatives too: Repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
  // rounding error at the ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  // For length 3 and t = 4 this gives 3 - |4 - 3| = 2, on the way back down.
  return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // The result lies in (-180, 180]: from 350 to 10 it is 20, and from 10 to 350 it is 340 - 360 =
  // -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float len = Magnitude(d);
  if (len <= maxDelta || len == 0) return target;
  return current + d / len * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of e^-x, the spring's decay over this step.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to the target limits the speed. The target is then moved to match, and
  // the real one stays in originalTo for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // A step that would pass the real target lands on it, and the velocity becomes 0 so the spring
  // doesn't swing back.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
  }
  return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  Vector3 out;
  float maxAxis = maxSpeed;  // per axis: good enough for camera follow
  out.x = SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxAxis);
  out.y = SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxAxis);
  out.z = SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxAxis);
  return out;
}

float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
  // The tolerance is a millionth of the larger value, with a floor of about 9.5e-7 so that
  // comparisons near zero still work.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.1920929e-7f * 8);
}

float Magnitude(const Vector3& v) { return std::sqrt(Dot(v, v)); }
float SqrMagnitude(const Vector3& v) { return Dot(v, v); }
Vector3 Normalized(const Vector3& v) {
  float m = Magnitude(v);
  return m > kEpsilon ? v / m : Vector3(0);
}
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float m = Magnitude(v);
  return m > maxLength && m > 0 ? v / m * maxLength : v;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float sq = Dot(normal, normal);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length means normal need not be a unit vector: (1, 2, 0) with normal
  // (0, 2, 0) gives (1, 0, 0).
  return v - normal * (Dot(v, normal) / sq);
}
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

}  // namespace tf
