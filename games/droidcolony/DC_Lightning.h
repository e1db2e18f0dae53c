// A lightning strike: it attaches its model, plays the model's clip "Idle" at double speed and
// removes itself when the clip has played; the bolt's alpha follows the clip's "Alpha" node
// (its local x, negated) and its texture runs up the bolt.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Renderer;
class Transform;

class DC_Lightning : public Component {
  TF_COMPONENT(DC_Lightning)

 public:
  Ref<GameObject> modelTemplate;
  Ref<GameObject> model;
  Ref<GameObject> alphaNode;
  Ref<Renderer> lightning;

  void Start() override;
  void Update() override;

  static void Fields(FieldTable<DC_Lightning>& t);
};

}  // namespace tf
