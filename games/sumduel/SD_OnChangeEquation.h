// The callback on a state of the answer buttons' animators (scene data): when that state is
// entered, the answering player's current equation moves onto their current boards, so the
// incoming boards can slide away again. It reaches the view through the object tagged
// "MainController" (its sumduelView) at the moment it fires.
// Rules: the top player's boards when the entering animator is the view's
// topChoiceButtonsAnimator, the bottom player's for any other; a missing controller or view is
// logged and nothing changes.
#pragma once

#include "engine/anim/StateBehaviour.h"

namespace tf {

class SD_OnChangeEquation : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace tf
