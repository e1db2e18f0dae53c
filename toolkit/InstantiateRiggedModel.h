// Copies a rigged model template under its own object when it starts (before its first frame)
// and gives the copy's Animator the scene's animation graph. Characters and droids whose
// animator graph is chosen per scene use it.
// Rules: the animator is the model root's, else the first below it; a missing template or a
// model without an Animator logs an error (the model stays attached in the latter case).
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>

namespace tf {

class Animator;

class InstantiateRiggedModel : public Component {
  TF_COMPONENT(InstantiateRiggedModel)

 public:
  Ref<GameObject> modelTemplate;
  std::shared_ptr<AnimatorController> modelAnimationController;
  Ref<GameObject> model;
  Ref<Animator> animator;

  void Start() override;

  static void Fields(FieldTable<InstantiateRiggedModel>& t);
};

}  // namespace tf
