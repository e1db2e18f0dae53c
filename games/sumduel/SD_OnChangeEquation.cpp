/*
 * On entering an animation state, finds the Sumduel view through the tagged controller and has it
 * show the current equation for the animator's side.
 */
#include "games/sumduel/SD_OnChangeEquation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "games/sumduel/SumduelView.h"
#include "shell/controller/MainController.h"

namespace tf {

void SD_OnChangeEquation::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  GameObject* object = animator.gameObject().world().FindWithTag("MainController");
  MainController* controller = object ? object->GetComponent<MainController>() : nullptr;
  // The cast passes null through, so the one test below covers a missing controller, view or type.
  auto* view = controller ? dynamic_cast<SumduelView*>(controller->GetGameView(MainController::State::Sumduel)) : nullptr;
  if (!view) {
    LogError("SD_OnChangeEquation: no MainController with a Sumduel view");
    return;
  }
  // True only for the top choice buttons' animator; any other passes false.
  view->ShowCurrentEquation(&animator == view->topChoiceButtonsAnimator.Get());
}

TF_REGISTER_STATE_BEHAVIOUR(SD_OnChangeEquation);

}  // namespace tf
