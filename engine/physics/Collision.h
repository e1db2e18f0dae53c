// What collision callbacks receive (OnCollisionEnter/Stay/Exit): the other collider, its object
// and body, the relative velocity, the contact points and the impulse, all seen from the receiving
// side. Rules: relativeVelocity is the other body's linear velocity minus the receiver's, taken
// before the step resolved the contact (a ball falling onto a static floor reads +up); a contact
// normal points from the other collider towards the receiver; separation is negative when the
// surfaces overlap. A point's impulse is the normal impulse the solver applied there in this step
// (N·s, never negative); Collision::impulse sums impulse × normal over the step's points, so it
// pushes the receiver (a resting body of mass m reads about m × g × dt up). Exit carries no
// contacts and no impulse.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace tf {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;
  float impulse = 0;  // N·s along the normal, applied by this step's solver
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, or null when it is static
  Vector3 relativeVelocity{0, 0, 0};
  Vector3 impulse{0, 0, 0};  // N·s on the receiver: the sum of the points' impulse × normal
  std::vector<ContactPoint> contacts;

  Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
  const std::string& tag() const { return gameObject->tag(); }
};

}  // namespace tf
