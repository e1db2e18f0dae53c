/*
 * Forwards animator state events to gameplay code, looking the target up afresh on each event.
 * Most callbacks climb from the animator to a component above it, while the music box goes through
 * TP_PieceLinks to reach the view. They hold no state, and an event whose target is not found is
 * dropped.
 */
#include "games/tombpath/TP_StateCallbacks.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "games/tombpath/TP_Elevator.h"
#include "games/tombpath/TP_PieceLinks.h"
#include "games/tombpath/TP_Player.h"
#include "games/tombpath/TombpathView.h"

namespace tf {

TF_REGISTER_STATE_BEHAVIOUR(TP_AmberFallDownComplete);
TF_REGISTER_STATE_BEHAVIOUR(TP_AmberFallBack);
TF_REGISTER_STATE_BEHAVIOUR(TP_OnAmberGetUp);
TF_REGISTER_STATE_BEHAVIOUR(TP_OnElevatorExit);
TF_REGISTER_STATE_BEHAVIOUR(TP_DestroyAnimatorOnEnter);
TF_REGISTER_STATE_BEHAVIOUR(TP_MusicBoxOutroComplete);

void TP_AmberFallDownComplete::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (TP_Player* player = animator.GetComponentInParent<TP_Player>()) player->OnFallDownComplete();
}

void TP_AmberFallBack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (TP_Player* player = animator.GetComponentInParent<TP_Player>()) player->OnFallBack();
}

void TP_OnAmberGetUp::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (TP_Player* player = animator.GetComponentInParent<TP_Player>()) player->OnGetUp();
}

// Hooked to leaving the state, so the elevator is told once the ride's state ends, not when it
// begins.
void TP_OnElevatorExit::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (TP_Elevator* elevator = animator.GetComponentInParent<TP_Elevator>()) elevator->OnElevatorExit();
}

void TP_DestroyAnimatorOnEnter::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  // Destroys the whole object along with its children, not just the Animator component.
  animator.gameObject().world().Destroy(&animator.gameObject());
}

void TP_MusicBoxOutroComplete::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (TombpathView* view = TP_PieceLinks::FindView(animator)) view->MusicBoxOutroComplete();
}

}  // namespace tf
