// The spikes' animator state callback: entering its state plays the animator object's sound.
#pragma once

#include "engine/anim/StateBehaviour.h"

namespace tf {

class HR_SpikesTrigger : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace tf
