// An explosion of the robot duel (a rocket's hit, a knocked-out crate): it removes itself
// `lifetime` seconds (scaled time, default 1.5) after it was made, so effects never pile up.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GD_Explosion : public Component {
  TF_COMPONENT(GD_Explosion)

 public:
  float lifetime = 1.5f;

  void Start() override;

  static void Fields(FieldTable<GD_Explosion>& t);
};

}  // namespace tf
