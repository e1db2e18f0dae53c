// What a physics query reports about one hit, and how queries treat trigger colliders.
// Pointers in a hit are valid until the end of the frame that made it.
#pragma once

#include "engine/core/Math.h"

namespace tf {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // faces the ray's origin
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null
  Transform* transform = nullptr;  // the collider's transform
  // On a MeshCollider: the hit triangle and the UV interpolated across it; elsewhere -1 / zero.
  int triangleIndex = -1;
  Vector2 textureCoord{0, 0};
};

// UseGlobal reads Physics::queriesHitTriggers() (true unless changed).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace tf
