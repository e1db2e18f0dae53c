/*
 * Keeps interactive elements' tints in step with their state and turns clicks into events. Pointer
 * handlers update pressed_ and then call the virtual RefreshVisuals, so Toggle's check mark is
 * refreshed along with the base tint. Clicks pass through IsInteractable before anything fires.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/ComponentRegistry.h"

namespace tf {

void Selectable::OnPointerDown(const PointerEventData&) {
  *pressed_ = IsInteractable();
  RefreshVisuals();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  *pressed_ = false;
  RefreshVisuals();
}

void Selectable::OnDisable() {
  *pressed_ = false;
  // RefreshVisuals returns early on a disabled element, so the tint is reset directly here.
  if (Graphic* g = targetGraphic.Get()) g->SetTint(Colors::white);
}

void Selectable::RefreshVisuals() {
  if (!isActiveAndEnabled()) return;
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // The activity check above has passed, so the field alone decides.
  if (!interactable)
    g->SetTint(disabledColor);
  else
    g->SetTint(*pressed_ ? pressedColor : normalColor);
}

void Selectable::Fields(FieldTable<Selectable>& t) {
  t.Add("interactable", &Selectable::interactable);
  t.Add("targetGraphic", &Selectable::targetGraphic);
  t.Add("normalColor", &Selectable::normalColor);
  t.Add("pressedColor", &Selectable::pressedColor);
  t.Add("disabledColor", &Selectable::disabledColor);
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::Fields(FieldTable<Button>& t) {
  t.Base<Selectable>();
  t.Add("onClick", &Button::onClick);
}

TF_REGISTER_COMPONENT(Button);

void Toggle::SetIsOn(bool on) {
  // Setting the current value again fires nothing, which also stops a listener that echoes the
  // value back from looping.
  if (on == isOn) return;
  // Set before the event, so listeners reading isOn see the new value.
  isOn = on;
  RefreshVisuals();
  onValueChanged.Invoke(UiArg::Bool(on));
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::RefreshVisuals() {
  // Runs first, so if both references name the same graphic, the check mark's tint wins.
  Selectable::RefreshVisuals();
  // The check mark follows isOn even while the toggle is disabled.
  if (Graphic* g = graphic.Get()) g->SetTint(Color(1, 1, 1, isOn ? 1.0f : 0.0f));
}

void Toggle::Fields(FieldTable<Toggle>& t) {
  t.Base<Selectable>();
  t.Add("isOn", &Toggle::isOn);
  t.Add("graphic", &Toggle::graphic);
  t.Add("onValueChanged", &Toggle::onValueChanged);
}

TF_REGISTER_COMPONENT(Toggle);

}  // namespace tf
