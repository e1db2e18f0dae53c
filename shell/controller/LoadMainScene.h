// The first scene's only component: when it starts it loads the scene "Main" in single mode,
// which replaces the first scene. A failed load is logged by the scene manager and leaves the
// first scene as it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class LoadMainScene : public Component {
  TF_COMPONENT(LoadMainScene)

 public:
  void Start() override;

  static void Fields(FieldTable<LoadMainScene>& t);
};

}  // namespace tf
