// Physics queries and settings for game code, on the current World's physics module. Without a
// module every query misses (logged once) and settings are ignored.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace tf {

class Collider;

// Static functions only, so there is nothing to create or own. Layer masks hold one bit per layer:
// layer n is tested with 1 << n, and masks are combined with |.
class Physics {
 public:
  // A mask, not a layer number: it has the value 4, the bit of layer 2. Passing it where a layer
  // index is expected would name layer 4.
  static constexpr int kIgnoreRaycastLayer = 1 << 2;
  // Every bit but that of layer 2, so rays and sphere casts skip that layer unless the caller
  // gives a mask of their own.
  static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The active scene's gravity.
  static Vector3 gravity();
  // Writes into the settings of the scene active at the time of the call, so another scene keeps
  // its own gravity when it becomes active.
  static void SetGravity(const Vector3& g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The third argument picks the overload: a RaycastHit asks for details, a float is the distance.
  // A layer mask must come fourth, since an int in third place would convert silently to a
  // distance.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The default mask here is kAllLayers, so unlike the ray queries an overlap also finds colliders
  // on layer 2.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);
  // Takes layer indices, not masks, and affects every pair of colliders on those two layers, while
  // IgnoreCollision concerns one pair.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // See PhysicsWorld::SetAutoSyncTransforms.
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);
  static void SyncTransforms();
};

}  // namespace tf
