/*
 * Feeds the touches from InputTouchWrapper into the finger slots. Each frame the touches are
 * handled first and the slots updated second, so a carried object follows the point hit in that
 * same frame.
 */
#include "toolkit/FingerManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/InputTouchWrapper.h"

namespace tf {

void FingerManager::Awake() {
  for (FingerData& slot : fingersData) slot = FingerData{};
}

void FingerManager::Update() {
  ProcessTouches();
  for (FingerData& slot : fingersData) slot.Update();
}

void FingerManager::ProcessTouches() {
  Camera* camera = mainCamera.Get();
  if (!camera) camera = Camera::main();
  const int count = InputTouchWrapper::GetTouchCount();
  for (int n = 0; n < count; ++n) {
    const int id = InputTouchWrapper::GetFingerID(n);
    // The id is used as an array index below, so it must be in range.
    if (id < 0 || id >= kMaxFingers) continue;
    FingerData& slot = fingersData[static_cast<size_t>(id)];
    const TouchPhase phase = InputTouchWrapper::GetPhase(n);
    slot.touchPhase = phase;
    // Cleared before the ray is cast, so after a miss hits is null even though the position and
    // attached object remain.
    slot.hits = nullptr;
    // Comes before the camera test, so a piece is let go even without a camera. The emulated touch
    // reports Canceled in each frame without a button, and releasing an already free slot then
    // changes nothing.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
      slot.Release(maxReleaseForce);
      continue;
    }
    if (!camera) {
      if (!warnedNoCamera_) LogWarningF("FingerManager on {}: no camera to cast touches through", transform().Path());
      warnedNoCamera_ = true;
      continue;
    }
    const Vector2 p = InputTouchWrapper::GetPosition(n);
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(p.x, p.y, 0)), hit)) continue;
    slot.SetPosition(hit.point);
    slot.hits = hit.collider ? &hit.collider->gameObject() : nullptr;
    slot.fingerID = id;
    // Must follow SetPosition, which has just recorded the previous touch's last point. Clearing
    // first would leave that point in the history and distort the release speed.
    if (phase == TouchPhase::Began) slot.positionData.clear();
  }
}

void FingerManager::ReleaseAll() {
  for (FingerData& slot : fingersData) slot.Release(0);
}

void FingerManager::Fields(FieldTable<FingerManager>& t) {
  t.Add("mainCamera", &FingerManager::mainCamera);
  t.Add("maxReleaseForce", &FingerManager::maxReleaseForce);
}

TF_REGISTER_COMPONENT(FingerManager);

}  // namespace tf
