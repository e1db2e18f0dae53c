// What collision callbacks receive (OnCollisionEnter/Stay/Exit): the other collider, its object
// and body, the relative velocity and the contact points, all seen from the receiving side.
// Rules: relativeVelocity is the other body's linear velocity minus the receiver's, taken before
// the step resolved the contact (a ball falling onto a static floor reads +up); a contact normal
// points from the other collider towards the receiver; separation is negative when the surfaces
// overlap. Exit carries no contacts.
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
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, or null when it is static
  Vector3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> contacts;

  Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
  const std::string& tag() const { return gameObject->tag(); }
};

}  // namespace tf
