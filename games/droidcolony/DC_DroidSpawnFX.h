// A droid's spawn flash: when it starts it attaches its model (a glowing ring) tinted with the
// spawn colour; the ring's texture scrolls and its alpha drops by the frame time until it is
// gone, and then the effect removes its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Renderer;

class DC_DroidSpawnFX : public Component {
  TF_COMPONENT(DC_DroidSpawnFX)

 public:
  Ref<GameObject> modelTemplate;
  Color spawnColor{1, 1, 1, 1};
  Ref<GameObject> model;
  Ref<Renderer> modelRenderer;

  void Start() override;
  void Update() override;

  static void Fields(FieldTable<DC_DroidSpawnFX>& t);
};

}  // namespace tf
