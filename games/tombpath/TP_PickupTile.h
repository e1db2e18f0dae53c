// The floor tile holding the statue's staff: its glow runs while the staff lies there; the
// heroine's first step on it stops her there, and she carries the staff from then on.
// Rules beyond the plain tile:
// - Its model's animator restarts with its defaults when the tile is shown after its own
//   enable step, so a taken tile plays "idleTaken" again at its first update after a showing.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>

namespace tf {

class Animator;
class AudioSource;
class Collider;
class MainController;
class Renderer;

class TP_PickupTile : public Component {
  TF_COMPONENT(TP_PickupTile)

 public:
  // --- scene data
  Ref<GameObject> modelTemplate;
  std::shared_ptr<AnimatorController> modelAnimationController;
  Color glowColorStaff{0.25f, 0.85f, 0.95f, 1};
  // --- set when created
  Ref<GameObject> model;
  Ref<Animator> animator;
  Ref<MainController> mainController;
  Ref<AudioSource> takeStaffAudioSource;
  Ref<GameObject> staff;
  Ref<Renderer> glow;
  bool isPickedUp = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<TP_PickupTile>& t);

 private:
  bool refreshPending = false;
};

}  // namespace tf
