// A conveyor tile: its belt texture scrolls by speed. What it does to the chicken comes from the
// tile's name (HenrunView's down-ray).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Renderer;

class HR_MovingTile : public Component {
  TF_COMPONENT(HR_MovingTile)

 public:
  float speed = 1;
  Ref<Renderer> conveyor;

  void Update() override;
  static void Fields(FieldTable<HR_MovingTile>& t);
};

}  // namespace tf
