// Removes a Goalbrawl effect (the lamp flash, the ball's appear ring) a fixed time after it was
// created, so effects made during play never pile up. Scene data gives `lifetime` (seconds of
// scaled time, default 2); a lifetime of 0 or less removes the effect at the end of its first
// frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GB_EffectLifetime : public Component {
  TF_COMPONENT(GB_EffectLifetime)

 public:
  float lifetime = 2.0f;

  void Start() override;

  static void Fields(FieldTable<GB_EffectLifetime>& t);
};

}  // namespace tf
