// An agent's explosion: whatever it shows, it removes itself 2 s after it starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class DC_Explosion : public Component {
  TF_COMPONENT(DC_Explosion)

 public:
  static constexpr float kLifetime = 2;

  void Start() override;

  static void Fields(FieldTable<DC_Explosion>&) {}
};

}  // namespace tf
