// Tombpath's two floor traps, which drop the heroine to the fragment one floor below
// (destinationFragment, set by the maze generator or the hand-built level): TP_AreaTraps
// shatters when she steps on it, TP_PeriodicTrap opens and closes by its own animation. A
// trap is open while its model's animator is in "Base Layer.OpenIdle" or "Base Layer.open";
// an open trap drops her only while she walks (TP_Player::OnTraps refuses otherwise).
// Rules beyond the plain traps:
// - The animator bool "Enabled" follows isDisabled each time the trap is shown. The model's
//   animator restarts with its defaults when it is shown after the trap's own enable step, so
//   the trap applies its state again at its first update after each showing.
// - The periodic trap's 0.5 s disable after a fall runs as a task of the view: the fall hides
//   the trap's fragment about then, which would end a task of the trap's own.
// - A trap's exit clears the heroine's "FallDown" trigger.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>

namespace tf {

class Animator;
class Collider;
class TP_Player;
class TombpathView;

class TP_BaseTraps : public Component {
 public:
  // --- scene data
  Ref<GameObject> modelTemplate;
  std::shared_ptr<AnimatorController> modelAnimationController;
  // --- set when created / by the maze
  Ref<GameObject> model;
  Ref<Animator> animator;
  int destinationFragment = 0;  // the fragment one floor below the trap
  bool isDisabled = false;

  // The animator hashes of the two open states' full paths.
  static int OpenIdleState();
  static int OpenState();

  void DisableTrap();
  void EnableTrap();
  bool IsOpen() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void Fields(FieldTable<TP_BaseTraps>& t);

 protected:
  TombpathView* View() const;
  // The pull toward the trap's centre and "FallBack" once a fall is accepted.
  void PullIn(TP_Player& heroine) const;
  // The trap's state shown on its animator ("Enabled", and "disableIdle" when disabled).
  void ApplyState();
  bool refreshPending = false;
  mutable Ref<TombpathView> tombpathView;
};

// The triggered trap: shatters under her step and drops her once, then stays broken.
class TP_AreaTraps : public TP_BaseTraps {
  TF_COMPONENT(TP_AreaTraps)

 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Fields(FieldTable<TP_AreaTraps>& t);
};

// The periodic trap: opens and closes by its animation; after a fall it is disabled 0.5 s
// later and its animator never opens again.
class TP_PeriodicTrap : public TP_BaseTraps {
  TF_COMPONENT(TP_PeriodicTrap)

 public:
  static constexpr float kDisableDelay = 0.5f;

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Fields(FieldTable<TP_PeriodicTrap>& t);
};

}  // namespace tf
