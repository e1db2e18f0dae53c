// Animator state callbacks that reach the application controller: the transition graph
// carries OnCompleteTransition on the state where the screen is fully covered, and the end
// screens' graphs carry the other two. Each looks up the object tagged "MainController" in
// the animator's world when it fires (a missing controller is logged and nothing happens).
#pragma once

#include "engine/anim/StateBehaviour.h"

namespace tf {

// On entering its state: MainController::CompleteStateTransition.
class OnCompleteTransition : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// On entering its state: MainController::OnEndGameIntroComplete.
class OnEndGameIntroComplete : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// On leaving its state: MainController::OnEndGameOutroComplete.
class OnEndGameOutroComplete : public StateBehaviour {
 public:
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace tf
