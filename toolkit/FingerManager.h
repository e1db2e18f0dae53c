// Tracks up to five fingers for a multi-finger game view (Goalbrawl, Spearkeep, Hopchords,
// Cauldronpair, Balloonsiege, Bubbleburst): each frame it casts every live touch into the
// scene through `mainCamera` and keeps one FingerData slot per finger id (slot i serves finger
// id i; ids 5 and up are ignored). The games switch the component on for play and read the
// slots in their own Update, which runs after this one (ExecutionOrder -100).
// Rules:
// - Ended / Canceled touches release their slot with maxReleaseForce.
// - Began / Moved / Stationary touches cast a ray (default ray-cast layers, no distance
//   limit); a hit stores the point, the hit collider's object and the finger id (Began also
//   clears the history); a miss leaves the slot as it was, so a carried piece stays at the
//   last hit point.
// - Without a mainCamera the first "MainCamera" is used; without either no ray is cast (one
//   warning).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "toolkit/FingerData.h"

#include <array>
#include <limits>

namespace tf {

class Camera;

class FingerManager : public Component {
  TF_COMPONENT(FingerManager)

 public:
  static constexpr int kMaxFingers = 5;

  std::array<FingerData, kMaxFingers> fingersData;
  Ref<Camera> mainCamera;
  float maxReleaseForce = std::numeric_limits<float>::infinity();

  void SetMaxReleaseForce(float force) { maxReleaseForce = force; }
  // Every slot lets go with no speed and becomes free.
  void ReleaseAll();

  int ExecutionOrder() const override { return -100; }
  void Awake() override;
  void Update() override;

  static void Fields(FieldTable<FingerManager>& t);

 private:
  void ProcessTouches();
  bool warnedNoCamera_ = false;
};

}  // namespace tf
