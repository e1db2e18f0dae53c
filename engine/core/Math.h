// Vector, quaternion and colour types for the whole engine and game, and the small math helpers
// the games rely on. Coordinates: x right, y up, z forward (left-handed, as the scene data is
// written); Euler angles are degrees applied in the order z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace tf {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
// r, g, b, a in 0..1.
using Color = glm::vec4;

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
}  // namespace Vec3

namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92f, 0.016f, 1};
}  // namespace Colors

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;
inline constexpr float kEpsilon = 1e-5f;

inline Quaternion IdentityQuat() { return Quaternion(1, 0, 0, 0); }

// Rotation from Euler degrees, z first, then x, then y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Euler degrees of a rotation, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) points along `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
// Rotation taking direction `from` onto `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped

// Round to nearest, halves to the even neighbour: RoundToInt(2.5f) == 2, RoundToInt(3.5f) == 4.
// The ...ToInt forms saturate: past the int range they give its limits, NaN gives 0.
float Round(float x);
int RoundToInt(float x);
int FloorToInt(float x);
int CeilToInt(float x);

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
// lerp(a, b, t) = a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Color LerpColor(const Color& a, const Color& b, float t);
// Interpolates angles in degrees the short way round.
float LerpAngle(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// Critically damped spring towards target; velocity is kept by the caller between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = INFINITY);
// 1 for v >= 0, else -1.
float Sign(float v);
// t wrapped into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero stays zero
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 Scale(const Vector3& a, const Vector3& b);

// Colour from 0-255 components.
inline Color Color32(int r, int g, int b, int a = 255) {
  return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

}  // namespace tf
