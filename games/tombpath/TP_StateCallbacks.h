// The animator state callbacks of Tombpath's scene data. Each runs when its state is entered
// (TP_OnElevatorExit when its state is left) and finds what it calls from the animator's
// object: the heroine's fall sequence calls TP_Player above her model; the elevator's ride
// calls TP_Elevator, the parent of the elevator model's animator.
#pragma once

#include "engine/anim/StateBehaviour.h"

namespace tf {

// The heroine has dropped out of sight: her model stops rendering and the view shows the
// fragment she falls into.
class TP_AmberFallDownComplete : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// She lands on the floor below: shown again, and the fall's coin loss.
class TP_AmberFallBack : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// She gets up: the get-up sound.
class TP_OnAmberGetUp : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// The elevator's ride is over: the view shows the fragment it leads to (run when the state
// is left).
class TP_OnElevatorExit : public StateBehaviour {
 public:
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

// Removes the animator's object (a one-shot effect whose last state is reached).
class TP_DestroyAnimatorOnEnter : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace tf

namespace tf {

// The music box's outro is over: the maze view leaves the treasury for its end screen (run
// when the state is left).
class TP_MusicBoxOutroComplete : public StateBehaviour {
 public:
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace tf
