/*
 * Forwards static calls from game code to the physics module of whichever World is current at that
 * moment, holding no simulation state of its own. Each call looks the module up again through
 * Module(), so a change of world takes effect at once. Gravity takes another path: it lives in the
 * active scene's settings and needs a World but no module.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace tf {

namespace {
// Null when there is no current world or it lacks the module, so callers must test the result. The
// static flag limits the warning to one per process, even if several worlds lack a module.
PhysicsWorld* Module() {
  World* w = World::CurrentOrNull();
  PhysicsWorld* m = w ? w->GetModule<PhysicsWorld>() : nullptr;
  if (!m) {
    static bool warned = false;
    if (!warned) LogWarning("Physics: the current world has no physics module; queries miss");
    warned = true;
  }
  return m;
}
}  // namespace

Vector3 Physics::gravity() {
  World* w = World::CurrentOrNull();
  // With no current world this falls back to 9.81 downwards, so callers can use the result without
  // a check.
  return w ? w->ActiveScene().settings.gravity : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
  if (World* w = World::CurrentOrNull()) w->ActiveScene().settings.gravity = g;
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* m = Module();
  // The fallback of true here is what a caller reads when there is no module to hold the setting.
  return m ? m->queriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* m = Module()) m->SetQueriesHitTriggers(hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* m = Module();
  return m && m->Raycast(ray, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  // Callers that want just a yes or no still run the full query; the hit details are dropped.
  RaycastHit hit;
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* m = Module();
  return m ? m->RaycastAll(ray, maxDistance, layerMask, q) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* m = Module();
  return m && m->SphereCast(Ray(origin, direction), radius, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q) {
  PhysicsWorld* m = Module();
  return m ? m->OverlapSphere(center, radius, layerMask, q) : std::vector<Collider*>{};
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b) {
    LogError("Physics::IgnoreCollision: both colliders are needed");
    return;
  }
  if (PhysicsWorld* m = Module()) m->IgnoreCollision(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
  PhysicsWorld* m = Module();
  return m && a && b && m->GetIgnoreCollision(*a, *b);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The module stores whether two layers collide, the opposite of this parameter, hence the
  // negation here and in the getter. Ignoring layers 3 and 5 therefore passes false to
  // SetLayerCollision.
  if (PhysicsWorld* m = Module()) m->SetLayerCollision(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* m = Module();
  // Without a module this reports false, meaning not ignored, rather than negating a missing
  // answer.
  return m && !m->GetLayerCollision(a, b);
}

bool Physics::autoSyncTransforms() {
  PhysicsWorld* m = Module();
  return m ? m->autoSyncTransforms() : true;
}

void Physics::SetAutoSyncTransforms(bool on) {
  if (PhysicsWorld* m = Module()) m->SetAutoSyncTransforms(on);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* m = Module()) m->SyncTransforms();
}

}  // namespace tf
