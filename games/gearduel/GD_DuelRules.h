// The numbers of the robot duel that need no engine: how a robot's velocity follows its
// joystick, how fast it turns toward the other robot, its rockets, health and fire-button
// display, which gun fires a rocket, and when a pickup platform offers or hands out a pickup.
// GD_Player, GD_PickupPlatform and GearduelView call these; the tests and the benchmark call
// them alone.
#pragma once

#include "engine/core/Math.h"

#include <span>

namespace tf {

struct GD_DuelRules {
  static constexpr float kAcceleration = 3.0f;             // velocity change per second
  static constexpr float kSpeed = 300.0f;                  // body speed per physics step length
  static constexpr float kBaseRotationSpeed = 0.19f;       // radians per second at the slowest turn
  static constexpr float kMaxDistanceBetweenRobots = 100.0f;  // distance at which turning is slowest
  static constexpr float kMaxRockets = 4.0f;
  static constexpr float kMaxHealth = 100.0f;
  static constexpr float kRegeneration = 4.0f;  // health per second while above 0
  static constexpr float kRocketDamage = 40.0f;
  static constexpr float kRocketSpeed = 30.0f;
  static constexpr float kPickupClearance = 6.0f;  // every robot farther than this: a pickup appears
  static constexpr float kPickupReach = 1.8f;      // a robot this close takes the pickup
  static constexpr float kPickupHeight = 1.25f;
  static constexpr float kPickupCooldown = 10.0f;  // seconds after OnPickupTaken

  // --- movement
  // The joystick's (x, y) as the robot reads it: both axes negated for the player who sees the
  // arena turned round.
  static Vector2 ReadJoystick(Vector2 direction, bool reversed) { return reversed ? Vector2(-direction.x, -direction.y) : direction; }
  // One frame of velocity: toward normalize(f + r) by at most kAcceleration x dt. A released
  // joystick (f + r zero) brakes toward zero.
  static Vector3 StepVelocity(const Vector3& velocity, const Vector3& pushed, float dt);
  // The animator's "Velocity": |velocity|, negative when it points against the robot's facing
  // (backing), so the walk can play backwards.
  static float SignedSpeed(const Vector3& velocity, const Vector3& facing);
  // The body's velocity for the physics: velocity x physics step length x kSpeed.
  static Vector3 BodyVelocity(const Vector3& velocity, float physicsStep) { return velocity * (physicsStep * kSpeed); }

  // --- turning toward the other robot
  // m: |normalize(forward) - normalize(to)|, 0 when facing it, up to 2 facing away.
  static float Misalignment(const Vector3& forward, const Vector3& to);
  // Radians per second at distance d and misalignment m: (1 - d / 200) x (m + 1)^2 x 0.19.
  static float TurnRate(float distance, float misalignment);
  // `from` turned toward `to` by at most maxRadians (keeping from's length); a direction
  // exactly opposite turns about the world's up axis.
  static Vector3 RotateTowards(const Vector3& from, const Vector3& to, float maxRadians);

  // --- rockets, health and the fire button
  static float Refill(float rockets, float dt) { return Min(kMaxRockets, rockets + dt); }
  static bool CanShoot(float rockets) { return rockets >= 1.0f; }
  static float FireButtonFill(float rockets) { return Min(1.0f, rockets); }
  // Rocket slot i (from 0) is shown exactly while i < floor(rockets).
  static bool IsSlotShown(int slot, float rockets);
  static float Regenerate(float health, float dt);
  static float Damaged(float health) { return Max(0.0f, health - kRocketDamage); }
  static float HealthBarScale(float health) { return health / kMaxHealth; }

  // --- which gun fires
  enum class Gun { Left, Right };
  struct RayResult {
    bool hitsAimCollider = false;  // hit a collider named like the aim ray's
    float distanceToAim = 0;       // from its hit point to the aim point
  };
  // Both guns on the aim's collider: left when `coin` < 0.5 (a uniform draw), else right; one
  // of them: that one; neither: the one whose hit lies nearer the aim point, right on a tie.
  static Gun ChooseGun(const RayResult& left, const RayResult& right, float coin);

  // --- pickup platforms
  // A pickup appears when the timer is at most 0, none is on offer and every robot is more
  // than kPickupClearance away.
  static bool ShouldOffer(float timeTillNext, bool onOffer, std::span<const float> robotDistances);
  // The robot (index in the list) that takes the pickup on offer: the first within
  // kPickupReach, or -1.
  static int Taker(std::span<const float> robotDistances);

  // --- the round
  struct RoundEnd {
    bool topWins = false;     // the bottom robot fell
    bool bottomWins = false;  // the top robot fell
    bool Over() const { return topWins || bottomWins; }
  };
  static RoundEnd Decide(float topHealth, float bottomHealth) { return {bottomHealth <= 0, topHealth <= 0}; }

 private:
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
};

}  // namespace tf
