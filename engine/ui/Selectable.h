// Interactive canvas elements. Selectable tints its target graphic by state: normalColor,
// pressedColor while the pointer holds it, disabledColor when not interactable (instantly,
// applied each time the canvases are laid out). A non-interactable element still takes the
// pointer (elements below it are not hit) but fires nothing.
// Button: a tap fires onClick (no value). Toggle: a tap flips isOn and fires onValueChanged
// with the new value (Dynamic calls receive it as a bool); its graphic (the check mark) is
// shown only while isOn. Writing the isOn field directly changes the state silently;
// SetIsOn notifies when the value changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace tf {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool isPressed() const { return *pressed_; }
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnDisable() override;

  // Brings the tints up to date (the CanvasSystem calls it during layout).
  virtual void RefreshVisuals();

  static void Fields(FieldTable<Selectable>& t);

 private:
  Transient<bool> pressed_;
};

class Button : public Selectable {
  TF_COMPONENT(Button)

 public:
  UiEvent onClick;

  void OnPointerClick(const PointerEventData&) override;
  // Fires onClick as a tap would (when interactable).
  void Press();

  static void Fields(FieldTable<Button>& t);
};

class Toggle : public Selectable {
  TF_COMPONENT(Toggle)

 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  UiEvent onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }

  void OnPointerClick(const PointerEventData&) override;
  void OnEnable() override { RefreshVisuals(); }
  void RefreshVisuals() override;

  static void Fields(FieldTable<Toggle>& t);
};

}  // namespace tf
