/*
 * Turns a stream of ground points into a carried object's movement and a throw. SetPosition
 * records the points, Update moves the attached object and shortens the history, and Release
 * derives the speed from what is left before emptying the slot.
 */
#include "toolkit/FingerData.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace tf {

void FingerData::SetPosition(const Vector3& point) {
  positionData.push_back({position, Time::time()});
  position = point;
}

Vector2 FingerData::FingerMovementForce() const {
  if (positionData.empty()) return {0, 0};
  const PositionData& oldest = positionData.front();
  const float dt = Time::time() - oldest.time;
  if (!(dt > 0)) return {0, 0};
  // From x = 1 at 2.0 s to x = 2 at 2.1 s gives 10 units per second. The result's y holds the
  // movement along z, which Release puts back into z.
  return {(position.x - oldest.position.x) / dt, (position.z - oldest.position.z) / dt};
}

void FingerData::Update() {
  if (GameObject* carried = attachedGO.Get()) {
    Transform& t = carried->transform();
    t.SetPosition({position.x, t.position().y, position.z});
  }
  const float now = Time::time();
  while (positionData.size() > 1 && now - positionData.front().time > kMaxPositionIterpolationTime)
    positionData.pop_front();
}

void FingerData::Release(float maxForce) {
  if (GameObject* carried = attachedGO.Get()) {
    Vector2 speed = FingerMovementForce();
    Vector3 v(speed.x, 0, speed.y);
    const float length = Magnitude(v);
    // Scaling keeps the direction: (3, 4) has length 5, so a cap of 2.5 gives (1.5, 2). An
    // infinite cap leaves the speed alone, and 0 stops it.
    if (length > maxForce) v = maxForce > 0 ? v * (maxForce / length) : Vector3(0, 0, 0);
    if (auto* body = carried->GetComponent<Rigidbody>()) {
      body->SetVelocity({0, 0, 0});
      body->SetAngularVelocity({0, 0, 0});
      body->AddForce(v, ForceMode::Impulse);
    }
  }
  attachedGO = nullptr;
  hits = nullptr;
  fingerID = -1;
  positionData.clear();
}

}  // namespace tf
