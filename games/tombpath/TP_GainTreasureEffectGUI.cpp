/*
 * Pins a UI label to the pointer position taken in Awake by converting it to canvas units again in
 * every LateUpdate.
 */
#include "games/tombpath/TP_GainTreasureEffectGUI.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tf {

TF_REGISTER_COMPONENT(TP_GainTreasureEffectGUI);

void TP_GainTreasureEffectGUI::Fields(FieldTable<TP_GainTreasureEffectGUI>&) {}

void TP_GainTreasureEffectGUI::Awake() {
  position = Input::mousePosition();
  PlaceAtPosition();
}

void TP_GainTreasureEffectGUI::LateUpdate() { PlaceAtPosition(); }

void TP_GainTreasureEffectGUI::PlaceAtPosition() {
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->currentScaleFactor() : 1.0f;
  // With both anchors at the bottom-left corner, anchoredPosition counts from the same origin as
  // the pixels; at a scale of 1.5, pixel 540 becomes 360 units.
  rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
  rt->anchoredPosition = Vector2(position.x / scale, position.y / scale);
}

}  // namespace tf
