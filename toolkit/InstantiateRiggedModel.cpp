/*
 * Attaches a copy of the template at Start, finds its Animator and hands it the configured
 * controller. The model and animator references are filled only then, so code that runs earlier
 * cannot rely on them.
 */
#include "toolkit/InstantiateRiggedModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void InstantiateRiggedModel::Start() {
  const GameObject* templ = modelTemplate.Get();
  if (!templ) {
    LogErrorF("InstantiateRiggedModel on {}: no modelTemplate", transform().Path());
    return;
  }
  model = SharedFunctions::AttachTemplate(transform(), *templ);
  Animator* a = model->GetComponent<Animator>();
  if (!a) a = model->GetComponentInChildren<Animator>(true);
  // Stored before the null test, so animator ends up null when the model has none.
  animator = a;
  if (!a) {
    LogErrorF("InstantiateRiggedModel on {}: the model has no Animator", transform().Path());
    return;
  }
  // Assigned without a test, so an unset modelAnimationController also replaces whatever
  // controller the copy brought along.
  a->runtimeAnimatorController = modelAnimationController;
}

void InstantiateRiggedModel::Fields(FieldTable<InstantiateRiggedModel>& t) {
  t.Add("modelTemplate", &InstantiateRiggedModel::modelTemplate);
  t.Add("modelAnimationController", &InstantiateRiggedModel::modelAnimationController);
  t.Add("model", &InstantiateRiggedModel::model);
  t.Add("animator", &InstantiateRiggedModel::animator);
}

TF_REGISTER_COMPONENT(InstantiateRiggedModel);

}  // namespace tf
