/*
 * Turns entry into an animator state into the removal of the animator's parent object, through
 * that object's own world; a missing or already destroyed parent is left alone.
 */
#include "games/carpetkart/CK_PickupDead.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace tf {

void CK_PickupDead::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Transform* parent = animator.transform().parent();
  if (!parent || parent->gameObject().isDestroyed()) return;
  parent->gameObject().world().Destroy(&parent->gameObject());
}

TF_REGISTER_STATE_BEHAVIOUR(CK_PickupDead);

}  // namespace tf
