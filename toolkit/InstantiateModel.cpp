/*
 * Makes sure the object has a model below it, starts the optional clip and then hands over to
 * baseAwake, where derived types continue.
 */
#include "toolkit/InstantiateModel.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void InstantiateModel::Awake() {
  GameObject* existing = model.Get();
  // An existing model counts only if it lies below this object. A reference to the object itself
  // or to something elsewhere in the scene leads to a fresh copy.
  if (!existing || existing == &gameObject() || !existing->transform().IsChildOf(transform())) {
    const GameObject* templ = modelTemplate.Get();
    if (!templ) {
      LogErrorF("InstantiateModel on {}: no modelTemplate", transform().Path());
      return;
    }
    model = SharedFunctions::AttachTemplate(transform(), *templ);
  }
  if (!startAnimation.empty()) {
    Animation* animation = model->GetComponent<Animation>();
    if (!animation) animation = model->GetComponentInChildren<Animation>(true);
    if (animation)
      animation->Play(startAnimation);
    else
      LogErrorF("InstantiateModel on {}: the model has no Animation to play \"{}\"", transform().Path(),
                startAnimation);
  }
  // Reached even when the clip could not be played, so baseAwake may count on the model but not on
  // an Animation.
  baseAwake();
}

void InstantiateModel::Fields(FieldTable<InstantiateModel>& t) {
  t.Add("modelTemplate", &InstantiateModel::modelTemplate);
  t.Add("startAnimation", &InstantiateModel::startAnimation);
  t.Add("model", &InstantiateModel::model);
}

TF_REGISTER_COMPONENT(InstantiateModel);

}  // namespace tf
