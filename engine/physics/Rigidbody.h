// A body simulated by the physics module: its colliders (on this object and on children without
// a body of their own) move it as one rigid compound. Game code sets the fields and calls the
// force and velocity methods; the module applies them in the next fixed step.
// Rules:
// - Forces (any ForceMode) accumulate until the next fixed step and act in that step only, so
//   a force added in Update acts once even when the next frame runs several fixed steps.
// - Each step: velocity += gravity*dt (useGravity, awake bodies only) + the accumulated forces,
//   then velocity *= 1/(1 + drag*dt) and angular velocity *= 1/(1 + angularDrag*dt).
// - Setting the transform of a dynamic body teleports it (velocity kept). A kinematic body
//   follows its transform; MovePosition/MoveRotation move it through the step with a velocity,
//   so it pushes dynamic bodies instead of jumping through them.
// - centerOfMass is relative to the object's position in its rotated frame, in world units. It
//   is computed from the solid colliders (volume weighted) until set.
// - Velocity methods on a kinematic body read what the last step moved it by; setting them, and
//   forces, are ignored. Constraints freeze world axes. A disabled Rigidbody counts as absent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace tf {

template <typename T>
class FieldTable;

namespace detail {
struct BodyRecord;
class PhysicsImpl;
}  // namespace detail

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// Bodies are never interpolated: transforms move in fixed steps. The values exist for scene data.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody final : public Component {
  TF_COMPONENT(Rigidbody)

 public:
  float mass = 1.0f;  // kept at 1e-7 or more
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);
  // Velocity of a world point moving with the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  Vector3 position() const;
  Quaternion rotation() const;
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // `force` at the explosion's centre, falling off linearly to 0 at `radius` (radius 0: no
  // falloff), measured to the nearest point of the body's collider bounds and applied there.
  // The push points away from the centre moved down by `upwardsModifier`, which lifts bodies.
  // A centre inside the bounds pushes from the centre of mass outwards at full force.
  void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  static void Fields(FieldTable<Rigidbody>& t);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsImpl;
  Transient<detail::BodyRecord*> body_;
  // Pending for the next step.
  Transient<Vector3> force_, impulse_, torque_, angularImpulse_;
  Transient<Vector3> acceleration_, velocityChange_, angularAcceleration_, angularVelocityChange_;
  Transient<bool> hasPending_;
  // Kept while the body is out of the world (and carried into it).
  Transient<Vector3> velocity_, angularVelocity_;
  Vector3 centerOfMass_{0, 0, 0};
  bool customCenterOfMass_ = false;
  Transient<bool> hasMovePosition_, hasMoveRotation_;
  Transient<Vector3> movePosition_;
  Transient<Quaternion> moveRotation_;
};

}  // namespace tf
