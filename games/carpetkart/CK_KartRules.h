// The numbers of the toy car race that need no scene: which finger claims a car, how hard a car
// drives towards its finger and how much it brakes, its sounds, its bumps, its coins, the round's
// end and pay, and the track draws. CK_ToyCar, the pieces and CarpetkartView call these; the
// tests and the benchmark call them alone.
// Rules beyond the plain game:
// - A look direction of (near) zero length (the finger's point on the car's own floor point)
//   keeps the car's rotation: LooksAlong says whether there is a direction to look along.
// - The drive and carpet volumes are clamped to 0..1 here (the audio source clamps only at 0);
//   a bump's volume is its impulse's share, as loud as the bump was.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tf {

namespace kart {

inline constexpr int kMaxCoins = 50;
inline constexpr int kNoTouch = -1;

// --- touches and claims

// A touch's phase in the platform's numbering: Began 0, Moved 1, Stationary 2, Ended 3,
// Canceled 4.
enum class Phase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct TouchInfo {
  int fingerId = 0;
  Phase phase = Phase::Began;
  bool onGlow = false;  // the ray through it meets the bounds of this car's glow collider
};

// Whether a touch in this phase can claim a car (began, moved or stationary).
constexpr bool IsLive(Phase phase) { return phase == Phase::Began || phase == Phase::Moved || phase == Phase::Stationary; }

// The finger id that claims a free car, or kNoTouch: touches in order, skipping the other car's
// finger and touches that are not live; the first on this car's glow, or the first at all once
// the other car has a finger.
int ClaimFinger(std::span<const TouchInfo> touches, int otherTouchId);

// Whether a car keeps its finger: it is still listed and neither ended nor cancelled.
bool KeepsFinger(std::span<const TouchInfo> touches, int touchId);

// --- driving

// Drive strength towards a finger `distance` away on the floor: lerp(1000, 6000, d / 10) in
// play, lerp(1000, 2000, d / 10) when the tutorial's finger drives.
float DriveStrength(float distance, bool tutorial);

// Drag while the car is driven (Tutorial and InGame): 2.5 + 2 x (4 - wheels on road) + 0.15 x
// the angle in degrees between the car's rotation and its target; otherwise 5.
float Drag(int wheelsOnRoad, float angleDegrees, bool driving);
inline constexpr float kIdleDrag = 5.0f;

// Whether a floor offset (x, z) gives a direction to look along.
constexpr bool LooksAlong(float dx, float dz) { return dx * dx + dz * dz > 1e-8f; }

// Wheel texture scroll along v in one frame.
constexpr float WheelScroll(float deltaTime, float speed) { return -deltaTime * speed * 2.0f; }

// --- sounds

float DriveVolume(float speed);
float DrivePitch(float speed);
float CarpetVolume(float speed, int wheelsOnRoad);

enum class BumpKind { Car, Cube, Ground, Wall };
BumpKind BumpKindOfTag(std::string_view tag);
// The bump's volume for an impulse of magnitude `impulse` (0 for the ground, which is silent).
float BumpVolume(BumpKind kind, float impulse);

// --- coins and the round

constexpr int CappedCoins(int coins) { return coins < kMaxCoins ? coins : kMaxCoins; }
constexpr bool HasWon(int coins) { return coins >= kMaxCoins; }
// The purse's pay at the round's end: round(factor x (red + yellow)), halves to even.
std::int32_t RoundPay(int redCoins, int yellowCoins, float rewardFactor);
// A progress bar's width for a car's coins (full width 1500 at 50 coins).
inline constexpr float kProgressBarWidth = 1500.0f;
inline constexpr float kProgressBarHeight = 300.0f;
constexpr float ProgressBarTarget(int coins) { return static_cast<float>(coins) * kProgressBarWidth / kMaxCoins; }

// --- the track

// Layout index: 0 while the tutorial flag is set, else the draw (an integer in [0, count)).
int LayoutIndex(bool tutorialFlag, int draw, int count);
// Whether the layout is turned half round, from a uniform value.
constexpr bool IsTurned(float uniform) { return uniform > 0.5f; }
// A car's yaw at its start node.
constexpr float StartYaw(float nodeYaw) { return nodeYaw - 180.0f; }
// Points of a coin pickup from an integer draw in [1, 10).
inline constexpr int kMinPoints = 1;
inline constexpr int kMaxPointsExclusive = 10;

// A toy cube's mass from the length of its world scale.
constexpr float CubeMass(float scaleLength) { return scaleLength * 0.5f; }

}  // namespace kart

}  // namespace tf
