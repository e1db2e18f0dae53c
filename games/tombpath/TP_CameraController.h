// Tombpath's follow camera: keeps the heroine in view from a fixed offset and plays the named
// camera cinematics of its rig ("PyramidIntro" at each level start). The cinematic animator's
// state "None" means no cinematic; in "MoveToTargetDestination" the camera glides back to its
// follow position; in any other state it sits on the rig's camera node and looks at its
// look-at node. The view finds the scene's one instance when it is initialised.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <string>

namespace tf {

class Animator;
class Camera;

class TP_CameraController : public Component {
  TF_COMPONENT(TP_CameraController)

 public:
  static constexpr const char* kNoCinematic = "None";
  static constexpr const char* kGlideBack = "MoveToTargetDestination";

  // --- scene data
  Ref<Camera> mainCamera;
  Ref<GameObject> target;
  Vector3 offset{0, 15, 8};  // from the target to the camera, before the phone's 0.6
  Ref<GameObject> cinematicGO;
  Ref<GameObject> cinematicCameraPosition;
  Ref<GameObject> cinematicCameraLookAt;
  // --- set by the code
  std::string cinematicName;
  Ref<Animator> cinematicAnimator;

  // Remembers the name, moves the rig to `location` (identity rotation) and plays the rig's
  // state of that name from its start.
  void PlayCinematic(const std::string& name, const Vector3& location);
  bool IsPlayingCinematic() const;
  // The camera jumps to target + offset and looks at the target.
  void ResetCameraPosition();

  void Awake() override;
  void LateUpdate() override;

  static void Fields(FieldTable<TP_CameraController>& t);
};

}  // namespace tf
