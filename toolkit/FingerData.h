// One finger slot of a FingerManager: what the finger's ray hits this frame, the piece the game
// attached to it, and a short history of ground points from which the release speed is taken.
// The games read hits / attachedGO / fingerID / touchPhase and call Attach and Release.
// Rules:
// - A free slot has fingerID -1 and reads touchPhase Canceled until a touch is seen.
// - The history holds (replaced position, frame time) entries; Update trims entries older than
//   kMaxPositionIterpolationTime but always keeps one.
// - FingerMovementForce is (0, 0) when the history is empty or spans no time (a release in the
//   frame its oldest entry was made, or while the time scale is 0), so such a release flings
//   nothing.
// - Release zeroes the carried piece's rigid-body velocities and applies the (capped) speed as
//   an impulse; a piece without a Rigidbody is just let go.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

#include <deque>

namespace tf {

class FingerData {
 public:
  struct PositionData {
    Vector3 position{0, 0, 0};
    float time = 0;
  };

  static constexpr float kMaxPositionIterpolationTime = 0.1f;

  Ref<GameObject> attachedGO;
  Ref<GameObject> hits;
  int fingerID = -1;
  TouchPhase touchPhase = TouchPhase::Canceled;
  Vector3 position{0, 0, 0};
  std::deque<PositionData> positionData;

  void Attach(GameObject* object) { attachedGO = object; }
  // Appends (current position, now) to the history, then stores the new point.
  void SetPosition(const Vector3& point);
  // Ground velocity (x, z) in world units per second over the history.
  Vector2 FingerMovementForce() const;
  // Carries the attached piece over the ground at its own height and trims the history.
  void Update();
  // Lets go: flings the carried piece with the finger's speed capped at `maxForce`, then frees
  // the slot.
  void Release(float maxForce);

  bool isFree() const { return fingerID < 0; }
};

}  // namespace tf
