// The statue that bars the exit branch until the heroine brings it the staff. The maze
// generator calls Init with the maze centre in world cells before the statue starts; the
// statue then faces that point at its own height. Walking into it without the staff shows a
// hint (the statue tutorial panel the first time, later a staff hint over the statue) and a
// refusal; with the staff it allows her, takes the staff 0.7 s later and sits down, and a
// seated statue no longer blocks the passage.
// Rules beyond the plain statue:
// - The 0.7 s hand-over runs as a task of the view: it still completes when the statue's
//   fragment is hidden meanwhile.
// - Its model's animator restarts with its defaults when the statue is shown after its own
//   enable step, so a statue holding its staff plays "IdleSit" again at its first update
//   after a showing.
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
class ParticleSystem;
class TP_Player;
class TombpathView;

class TP_AnubisStatue : public Component {
  TF_COMPONENT(TP_AnubisStatue)

 public:
  static constexpr float kHandOverDelay = 0.7f;

  // --- scene data
  Ref<GameObject> anubisStatueTemplate;
  std::shared_ptr<AnimatorController> anubisStatueAnimatorTemplate;
  Ref<GameObject> staffRevealParticlesTemplate;
  Ref<GameObject> tutorialAnubisStaffTemplate;
  // --- set when it starts
  Ref<GameObject> model;
  Ref<Animator> animator;
  Ref<TP_Player> player;
  Ref<MainController> mainController;
  Ref<GameObject> anubisStaff;
  Ref<ParticleSystem> staffRevealParticles[2];
  Ref<AudioSource> denyEntrance1Sound, denyEntrance2Sound, allowEntranceSound;
  Ref<GameObject> tutorialAnubisStaff;
  bool denyedEntrance = false;
  Vector3 lookAtDirection{0, 0, 0};  // the point the statue faces (world)
  bool isInited = false;

  void Init(int lookAtX, int lookAtZ);
  // After 0.7 s: the statue's staff shown, hers taken, both reveal effects played.
  void ReceiveStaff();

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<TP_AnubisStatue>& t);

 private:
  TombpathView* View() const;
  void ShowHint();
  bool refreshPending = false;
  mutable Ref<TombpathView> tombpathView;
};

}  // namespace tf
