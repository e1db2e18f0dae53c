/*
 * Gameplay calls on a rigid body either reach the Bullet body at once or are parked in fields for
 * the physics module to pick up. Velocity setters, WakeUp and Sleep write through body_, while
 * forces, torques and move targets only fill sums and flags. body_ points at the module's record
 * and can be null, so each use checks it first; velocity reads then fall back to the values stored
 * here. Enabling and disabling register the component with PhysicsWorld, and ConstantForce does
 * the same.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

namespace tf {

TF_REGISTER_COMPONENT(Rigidbody);
TF_REGISTER_COMPONENT(ConstantForce);

using detail::FromBt;
using detail::ToBt;

void Rigidbody::OnEnable() {
  // A world without a PhysicsWorld is allowed: the component then simply stays unregistered.
  if (auto* m = gameObject().world().GetModule<PhysicsWorld>()) m->Register(*this);
}

void Rigidbody::OnDisable() {
  if (auto* m = gameObject().world().GetModule<PhysicsWorld>()) m->Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
  detail::BodyRecord* b = *body_;
  return b && b->body ? FromBt(b->body->getLinearVelocity()) : *velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  // Returns before the store, so a kinematic body's remembered velocity stays unchanged too.
  if (isKinematic) return;
  *velocity_ = v;
  detail::BodyRecord* b = *body_;
  // The record has its own kinematic flag beside the public field. If it is still set, the new
  // value is kept in velocity_ only.
  if (b && b->body && !b->kinematic) {
    b->body->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a non-zero velocity has to wake it. A zero velocity
    // leaves a sleeper asleep.
    if (SqrMagnitude(v) > 0) b->body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  detail::BodyRecord* b = *body_;
  return b && b->body ? FromBt(b->body->getAngularVelocity()) : *angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (isKinematic) return;
  *angularVelocity_ = w;
  detail::BodyRecord* b = *body_;
  if (b && b->body && !b->kinematic) {
    b->body->setAngularVelocity(ToBt(w));
    if (SqrMagnitude(w) > 0) b->body->activate(true);
  }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
  // Linear velocity plus spin times arm: with no linear motion, spin (0, 0, 2) and a point at (1,
  // 0, 0) from the centre of mass, the result is (0, 2, 0).
  return velocity() + Cross(angularVelocity(), p - worldCenterOfMass());
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

// Only stores the target, so position() still returns the old place after this call, and a second
// call replaces the first.
void Rigidbody::MovePosition(const Vector3& p) {
  *hasMovePosition_ = true;
  *movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  *hasMoveRotation_ = true;
  *moveRotation_ = q;
}

bool Rigidbody::IsSleeping() const {
  detail::BodyRecord* b = *body_;
  return b && b->body && b->inWorld && b->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  detail::BodyRecord* b = *body_;
  if (b && b->body && !b->kinematic) b->body->activate(true);
}

void Rigidbody::Sleep() {
  detail::BodyRecord* b = *body_;
  if (!b || !b->body || b->kinematic) return;
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  // The forced variant is needed because Bullet's setActivationState does nothing on a body whose
  // deactivation is disabled.
  b->body->forceActivationState(ISLAND_SLEEPING);
}

Vector3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_) return centerOfMass_;
  detail::BodyRecord* b = *body_;
  // Without a record the centre is the object's own origin.
  return b ? b->com : Vector3(0);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  customCenterOfMass_ = true;
  centerOfMass_ = local;
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  if (detail::BodyRecord* b = *body_) b->dirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass(); }

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  if (isKinematic) return;
  // Each mode has its own sum because modes differ in whether mass and step length count. Calls
  // add up: two of (0, 5, 0) in one mode leave (0, 10, 0).
  switch (mode) {
    case ForceMode::Force: *force_ += f; break;
    case ForceMode::Acceleration: *acceleration_ += f; break;
    case ForceMode::Impulse: *impulse_ += f; break;
    case ForceMode::VelocityChange: *velocityChange_ += f; break;
  }
  *hasPending_ = true;
}

// The rotation is applied now, so turning the object afterwards does not turn a force already
// queued.
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force: *torque_ += t; break;
    case ForceMode::Acceleration: *angularAcceleration_ += t; break;
    case ForceMode::Impulse: *angularImpulse_ += t; break;
    case ForceMode::VelocityChange: *angularVelocityChange_ += t; break;
  }
  *hasPending_ = true;
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& position, ForceMode mode) {
  if (isKinematic) return;
  // This call also sets hasPending_, which the turning sums below rely on.
  AddForce(f, mode);
  // The turning part acts through the inertia in every mode; the mass-free modes scale by mass.
  Vector3 arm = position - worldCenterOfMass();
  float m = std::max(mass, 1e-7f);
  switch (mode) {
    case ForceMode::Force: *torque_ += Cross(arm, f); break;
    // With mass 2, arm (1, 0, 0) and f (0, 3, 0), the scaled force is (0, 6, 0) and the torque
    // added is (0, 0, 6).
    case ForceMode::Acceleration: *torque_ += Cross(arm, f * m); break;
    case ForceMode::Impulse: *angularImpulse_ += Cross(arm, f); break;
    case ForceMode::VelocityChange: *angularImpulse_ += Cross(arm, f * m); break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier, ForceMode mode) {
  if (isKinematic) return;
  Vector3 com = worldCenterOfMass();
  // A body with no solid collider keeps this zero-size box and is treated as a point at its centre
  // of mass.
  Bounds box(com, Vector3(0));
  bool any = false;
  if (detail::BodyRecord* b = *body_) {
    for (detail::ColliderPart* p : b->parts) {
      if (!p->alive || p->trigger) continue;
      Bounds pb = p->collider->bounds();
      // The first box replaces the starting point instead of growing it, so a centre of mass
      // outside the colliders does not stretch the bounds.
      if (!any)
        box = pb;
      else
        box.Encapsulate(pb);
      any = true;
    }
  }
  Vector3 nearest = box.ClosestPoint(centre);
  float dist = Distance(nearest, centre);
  if (radius > 0 && dist > radius) return;
  // At distance 4 with radius 10 the factor is 0.6. The return above keeps it from going negative.
  float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
  Vector3 from = centre - Vec3::up * upwardsModifier;
  Vector3 at = nearest;
  // Distance uses the true centre, direction the lowered one: centre at the origin, nearest (3, 0,
  // 0) and modifier 4 give (3, 4, 0), normalized to (0.6, 0.8, 0).
  Vector3 dir = nearest - from;
  if (dist <= 0 || SqrMagnitude(dir) < 1e-12f) {
    at = com;
    dir = com - from;
  }
  // The centre of mass coincides with the lowered centre, so there is no direction to normalize
  // and no force is added.
  if (SqrMagnitude(dir) < 1e-12f) return;
  AddForceAtPosition(Normalized(dir) * (force * falloff), at, mode);
}

void Rigidbody::Fields(FieldTable<Rigidbody>& t) {
  t.Add("mass", &Rigidbody::mass);
  t.Add("drag", &Rigidbody::drag);
  t.Add("angularDrag", &Rigidbody::angularDrag);
  t.Add("useGravity", &Rigidbody::useGravity);
  t.Add("isKinematic", &Rigidbody::isKinematic);
  // Some combined masks have names of their own: FreezePositionXZ is 2 | 8 = 10.
  t.AddEnum("constraints", &Rigidbody::constraints,
            {{"None", RigidbodyConstraints::None},
             {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
             {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
             {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
             {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
             {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
             {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
             {"FreezePosition", RigidbodyConstraints::FreezePosition},
             {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
             {"FreezeAll", RigidbodyConstraints::FreezeAll},
             {"FreezePositionXZ", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ},
             {"FreezeRotationXZ", RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ},
             {"FreezePositionY_Rotation",
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation}});
  t.AddEnum("interpolation", &Rigidbody::interpolation,
            {{"None", RigidbodyInterpolation::None},
             {"Interpolate", RigidbodyInterpolation::Interpolate},
             {"Extrapolate", RigidbodyInterpolation::Extrapolate}});
  // Goes through the accessors rather than the field, so a write is dropped while isKinematic is
  // true and otherwise also reaches a live Bullet body.
  t.AddProperty<Vector3>(
      "velocity", [](const Rigidbody& r) { return r.velocity(); },
      [](Rigidbody& r, const Vector3& v) { r.SetVelocity(v); });
}

void ConstantForce::OnEnable() {
  if (auto* m = gameObject().world().GetModule<PhysicsWorld>()) m->Register(*this);
}

void ConstantForce::OnDisable() {
  if (auto* m = gameObject().world().GetModule<PhysicsWorld>()) m->Unregister(*this);
}

void ConstantForce::Fields(FieldTable<ConstantForce>& t) {
  t.Add("force", &ConstantForce::force);
  t.Add("relativeForce", &ConstantForce::relativeForce);
  t.Add("torque", &ConstantForce::torque);
  t.Add("relativeTorque", &ConstantForce::relativeTorque);
}

}  // namespace tf
