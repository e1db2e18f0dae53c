// Copies a model template under its own object when the object is created, optionally starts a
// clip on the copy, then calls the overridable baseAwake. Game pieces that need the model at
// creation derive from it (Quicksum's track tiles, Tombpath's destination and lost coins,
// Hopchords' coins, Webcrawl's coin glow, Tilehop's tiles) and put that set-up in baseAwake.
// Rules:
// - Order in Awake: model = AttachTemplate(own transform, modelTemplate); then
//   startAnimation (when not empty) plays on the model's clip Animation (its root, else the
//   first below it; a model without one logs an error); then baseAwake.
// - A copy of a live attacher (World::Instantiate of an object that already made its model)
//   brings the copied model along; that copy is kept instead of attaching a second one.
// - Without a modelTemplate an error is logged and baseAwake is not called (it relies on the
//   model).
// Derived types repeat the fields with t.Base<InstantiateModel>().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <string>

namespace tf {

class InstantiateModel : public Component {
  TF_COMPONENT(InstantiateModel)

 public:
  Ref<GameObject> modelTemplate;
  std::string startAnimation;
  Ref<GameObject> model;

  void Awake() override;

  static void Fields(FieldTable<InstantiateModel>& t);

 protected:
  // Creation-time set-up of derived pieces; `model` exists when it runs.
  virtual void baseAwake() {}
};

}  // namespace tf
