/*
 * Places the main camera each frame, either behind its target at a fixed offset or along an
 * animated cinematic rig. PlayCinematic only moves the rig and starts a state on its animator;
 * LateUpdate then reads that state to choose between following, gliding back and copying the rig's
 * nodes. No separate flag is kept, so a cinematic ends when the animator returns to the
 * kNoCinematic state.
 */
#include "games/tombpath/TP_CameraController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_CameraController);

void TP_CameraController::Fields(FieldTable<TP_CameraController>& t) {
  t.Add("mainCamera", &TP_CameraController::mainCamera);
  t.Add("target", &TP_CameraController::target);
  t.Add("offset", &TP_CameraController::offset);
  t.Add("cinematicGO", &TP_CameraController::cinematicGO);
  t.Add("cinematicCameraPosition", &TP_CameraController::cinematicCameraPosition);
  t.Add("cinematicCameraLookAt", &TP_CameraController::cinematicCameraLookAt);
}

void TP_CameraController::Awake() {
  // A tablet keeps the full offset; phones see the maze from closer.
  if (!SharedFunctions::IsIPAD()) offset *= 0.6f;
  // The offset is scaled before ResetCameraPosition uses it, and every later follow uses the
  // scaled value: a 10-unit offset becomes 6 on a phone.
  if (GameObject* rig = cinematicGO.Get()) cinematicAnimator = rig->GetComponent<Animator>();
  ResetCameraPosition();
}

void TP_CameraController::ResetCameraPosition() {
  Camera* camera = mainCamera.Get();
  GameObject* followed = target.Get();
  if (!camera || !followed) return;
  const Vector3 at = followed->transform().position();
  // Position comes first, because LookAt aims from where the camera stands.
  camera->transform().SetPosition(at + offset);
  camera->transform().LookAt(at);
}

void TP_CameraController::PlayCinematic(const std::string& name, const Vector3& location) {
  cinematicName = name;
  if (GameObject* rig = cinematicGO.Get()) rig->transform().SetPositionAndRotation(location, IdentityQuat());
  // Starting at time 0 replays a cinematic from its beginning even if the same one is already
  // running.
  if (Animator* a = cinematicAnimator.Get()) a->Play(name, 0, 0);
}

bool TP_CameraController::IsPlayingCinematic() const {
  Animator* a = cinematicAnimator.Get();
  return a && !a->GetCurrentAnimatorStateInfo(0).IsName(kNoCinematic);
}

// Runs after the frame's updates, so the camera uses the target's new position and does not trail
// it.
void TP_CameraController::LateUpdate() {
  Camera* camera = mainCamera.Get();
  GameObject* followed = target.Get();
  if (!camera || !followed) return;
  Transform& cam = camera->transform();
  const Vector3 at = followed->transform().position();
  const Vector3 follow = at + offset;
  Animator* a = cinematicAnimator.Get();
  if (!IsPlayingCinematic()) {
    cam.SetPosition(follow);
    // The branch below uses the animator unchecked: IsPlayingCinematic is true only when there is
    // one.
    cam.LookAt(at);
  } else if (a->GetCurrentAnimatorStateInfo(0).IsName(kGlideBack)) {
    const float dt = Time::deltaTime();
    // Each frame closes a share of the remaining gap: at 0.02 s that is 16% of the distance and 8%
    // of the turn. The turn aims at a fixed angle, not at the target.
    cam.SetPosition(Lerp(cam.position(), follow, dt * 8));
    cam.SetRotation(Slerp(cam.rotation(), Euler(61.92752f, 180, 0), dt * 4));
  } else {
    if (GameObject* node = cinematicCameraPosition.Get()) cam.SetPosition(node->transform().position());
    if (GameObject* node = cinematicCameraLookAt.Get()) cam.LookAt(node->transform().position());
  }
}

}  // namespace tf
