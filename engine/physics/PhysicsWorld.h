// The physics module: a Bullet world stepped once per fixed step with the fixed delta, fed by the
// Collider, Rigidbody and ConstantForce components of one World. Game code reaches it through
// the Physics statics (Physics.h); tests and tools may call it directly.
// Each fixed step, after FixedUpdate: pick up changed colliders, bodies and transforms; apply
// constant forces, gravity (the active scene's settings.gravity), pending forces and drag; step;
// write body poses back to transforms; then send trigger and collision callbacks.
// Callback rules:
// - A pair touches when Bullet reports a contact (collisions: closer than 1 cm; triggers: overlap).
//   First step touching: Enter; each later step: Stay; first step apart: Exit.
// - Pairs: triggers against anything with a body on either side (two kinematic triggers
//   included); solid against solid only when one side is a dynamic body. Colliders of one body
//   never meet each other. The layer matrix and Physics::IgnoreCollision filter every pair.
// - Each side's callbacks go to the components of the collider's object and, when the collider
//   is a part of a body on an ancestor, to the components of the body's object too (once per
//   collider pair). Only active, enabled components are called.
// - Order per step: Exits, then Enters, then Stays; pairs in Bullet's contact order; each pair
//   tells its lower-id collider first.
// - A collider that is disabled, deactivated or destroyed (at the end of its frame) sends Exit
//   at once to the other side of every pair that had entered; it hears nothing itself.
// - A collider destroyed or deactivated inside a callback gets no further callbacks; objects
//   marked destroyed are left out of contacts and queries until they are gone.
// - A trigger enabled around a collider already inside it reports Enter on the next step.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class Collider;
class Rigidbody;
class ConstantForce;

namespace detail {
class PhysicsImpl;
}

class PhysicsWorld final : public WorldModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  int ModuleOrder() const override { return 100; }
  void FixedStep(World& world, float dt) override;
  void FrameEnd(World& world) override;

  // --- filtering
  // Symmetric; every pair of layers collides by default.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;
  // Every pair of layers collides again (the scene manager sets a scene's matrix from here).
  void ResetLayerCollisions();
  // Kept until either collider is destroyed (disabling keeps it).
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);

  // With auto sync on (the default) every query first picks up colliders and transforms changed
  // since the last step, at a cost that grows with the collider count. Off, queries see the
  // world as the last step or SyncTransforms left it (colliders added since are not found).
  bool autoSyncTransforms() const;
  void SetAutoSyncTransforms(bool on);

  // --- queries
  // Rays longer than 100 km are cut to that length.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q);
  // One hit per collider, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q);
  // Colliders already touching the sphere at its start are not reported.
  bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                  QueryTriggerInteraction q);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q);
  // Pushes transform changes into the physics world now.
  void SyncTransforms();

  // --- counts for tests and tools
  int BodyCount() const;
  int ColliderCount() const;
  int TouchingPairCount() const;

  // --- called by the components
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Forget(Collider& c);  // on destroy: drops its ignore pairs
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(ConstantForce& cf);
  void Unregister(ConstantForce& cf);

  detail::PhysicsImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::PhysicsImpl> impl_;
};

}  // namespace tf
