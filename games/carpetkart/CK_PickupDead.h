// An animator state behaviour on the pickup model's graph: entering its state removes the
// pickup (the animator object's parent), so a coin whose time runs out disappears untaken.
#pragma once

#include "engine/anim/StateBehaviour.h"

namespace tf {

class CK_PickupDead : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace tf
