// The "+N" label of a chest's payment: made under the view's canvas where the player touched,
// it records the pointer position when created and, after every frame's passes, puts itself
// back there, so its own animation can move it while it stays on the touched spot. The view
// removes it after a second.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class TP_GainTreasureEffectGUI : public Component {
  TF_COMPONENT(TP_GainTreasureEffectGUI)

 public:
  Vector3 position{0, 0, 0};  // screen pixels, origin bottom-left

  // Places the label's pivot on `position` in its canvas's units.
  void PlaceAtPosition();

  void Awake() override;
  void LateUpdate() override;

  static void Fields(FieldTable<TP_GainTreasureEffectGUI>& t);
};

}  // namespace tf
