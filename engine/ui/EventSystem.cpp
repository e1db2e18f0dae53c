/*
 * Answers game code's pointer queries by forwarding them to the current GuiModule's CanvasSystem.
 * Screen points arrive with a bottom-left origin and are flipped before each ray cast, which
 * expects a top-left one. With no current GuiModule, ray casts find nothing.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Gui.h"

namespace tf {

void PointerEvents::Fields(FieldTable<PointerEvents>& t) {
  t.Add("onPointerDown", &PointerEvents::onPointerDown);
  t.Add("onPointerUp", &PointerEvents::onPointerUp);
  t.Add("onPointerClick", &PointerEvents::onPointerClick);
}

TF_REGISTER_COMPONENT(PointerEvents);
TF_REGISTER_COMPONENT(EventSystem);

bool EventSystem::IsPointerOverGameObject() { return UI::Raycast(UI::pointerPosition()) != nullptr; }

bool EventSystem::IsTouchOverGameObject(int fingerId) {
  GuiModule* m = GuiModule::Current();
  if (!m) return false;
  // Asked before any ray cast, so a finger that pressed an element and then slid off it still
  // counts as the UI's.
  if (m->canvases().HeldBy(fingerId)) return true;
  if (fingerId == -1) {
    Vector3 p = Input::mousePosition();
    return UI::Raycast({p.x, p.y}) != nullptr;
  }
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) return UI::Raycast(t.position) != nullptr;
  // Reached when the finger holds nothing and is not among the listed touches.
  return false;
}

Vector2 UI::pointerPosition() {
  if (GuiModule* m = GuiModule::Current()) return m->canvases().pointerPosition();
  // With no GuiModule no primary pointer is tracked, so this follows the mouse position alone.
  Vector3 p = Input::mousePosition();
  return {p.x, p.y};
}

std::vector<Graphic*> UI::RaycastAll(const Vector2& screenPoint) {
  GuiModule* m = GuiModule::Current();
  if (!m) return {};
  return m->canvases().RaycastAll(FlipScreenY(screenPoint));
}

Graphic* UI::Raycast(const Vector2& screenPoint) {
  GuiModule* m = GuiModule::Current();
  return m ? m->canvases().Raycast(FlipScreenY(screenPoint)) : nullptr;
}

}  // namespace tf
