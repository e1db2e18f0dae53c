/*
 * Forwards animator state events to the MainController found by tag in the animator's own world.
 * The lookup runs afresh at each event, so no pointer is kept that a scene change could leave
 * dangling.
 */
#include "shell/controller/ControllerCallbacks.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shell/controller/MainController.h"

namespace tf {

namespace {

// Gives null both when no object has the tag and when the object found lacks the component. The
// error is logged here, so callers only skip their call; `callback` just names the sender in the
// log.
MainController* FindController(Animator& animator, const char* callback) {
  GameObject* object = animator.gameObject().world().FindWithTag("MainController");
  MainController* controller = object ? object->GetComponent<MainController>() : nullptr;
  if (!controller) LogError(std::string(callback) + ": no object tagged MainController with its component");
  return controller;
}

}  // namespace

void OnCompleteTransition::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (MainController* c = FindController(animator, "OnCompleteTransition")) c->CompleteStateTransition();
}

void OnEndGameIntroComplete::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (MainController* c = FindController(animator, "OnEndGameIntroComplete")) c->OnEndGameIntroComplete();
}

void OnEndGameOutroComplete::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (MainController* c = FindController(animator, "OnEndGameOutroComplete")) c->OnEndGameOutroComplete();
}

TF_REGISTER_STATE_BEHAVIOUR(OnCompleteTransition);
TF_REGISTER_STATE_BEHAVIOUR(OnEndGameIntroComplete);
TF_REGISTER_STATE_BEHAVIOUR(OnEndGameOutroComplete);

}  // namespace tf
