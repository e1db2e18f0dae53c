// Pointer handling for canvases. Each frame (GuiModule::FrameBegin, after the input module) the
// CanvasSystem handles the pointer and the touches, laying the canvases out once for all of
// them, and ray casts against raycast-target graphics, topmost first (highest canvas
// sortingOrder, then later in draw order). The handler object of a hit is the first of the hit
// object and its ancestors with an enabled PointerHandler component. An element belongs to the
// root canvas it is drawn in.
// Single-pointer canvases (Canvas::multiTouch off: the menus): the primary pointer is the left
// mouse button at the mouse position; when the mouse is idle, the first touch from a touch
// screen that begins is followed until it ends. The mouse's own touches (sources Pointer and
// Emulated, InputModule.h) are left to the games. Only the primary pointer presses elements of
// these canvases.
// Multi-touch canvases: every listed touch (any source) presses the element it began on and is
// followed by its finger id, independently of the others; with the two-finger emulation off,
// button 0 is one more finger (id -1). An element is held by at most one finger: another
// finger beginning on a held element is swallowed (nothing below it is pressed, nothing
// clicks). The primary pointer of the single-pointer rules never presses these elements (its
// finger does).
// On both kinds:
// - Press: OnPointerDown on every PointerHandler of the handler object.
// - Drag: OnPointerDrag on them each frame the holding finger moved, between down and up.
// - Release: OnPointerUp on the pressed object's handlers; then, when the release ray cast
//   finds the same handler object, OnPointerClick on them (a tap = press and release on the
//   same element). A canceled touch releases without a click.
// - A held object that is destroyed, deactivated or left with no enabled PointerHandler lets
//   its finger go with no events at all; that finger presses nothing more until it lifts.
// Component-level callbacks run inside FrameBegin, before Update.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace tf {

class GameObject;
class Graphic;

struct PointerEventData {
  Vector2 position{0, 0};       // pixels, origin bottom-left (as Input reports)
  Vector2 pressPosition{0, 0};  // where the press began
  GameObject* pressed = nullptr;  // the handler object of the press (null on none)
  int fingerId = -1;            // the touch's id; -1 for the mouse acting without a touch
};

// Mixed into components that want pointer callbacks from the canvases.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

// Scene-bound pointer events for any element (like a button's onClick, for down and up too).
// Each event carries no value.
class PointerEvents : public Component, public PointerHandler {
  TF_COMPONENT(PointerEvents)

 public:
  UiEvent onPointerDown;
  UiEvent onPointerUp;
  UiEvent onPointerClick;

  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }

  static void Fields(FieldTable<PointerEvents>& t);
};

// The static queries game code asks. The component itself does nothing: it exists so that
// scenes may hold one; pointer handling runs whether or not one is present.
class EventSystem : public Component {
  TF_COMPONENT(EventSystem)

 public:
  // The primary pointer (see the top of this file) is over at least one raycast-target
  // element of an active canvas of the current world.
  static bool IsPointerOverGameObject();
  // That finger (a touch's id, or -1 for the mouse acting without a touch) holds an element,
  // or lies over a raycast-target element of an active canvas: games leave such touches to
  // the UI.
  static bool IsTouchOverGameObject(int fingerId);
};

class UI {
 public:
  static bool IsPointerOverUI() { return EventSystem::IsPointerOverGameObject(); }
  // Raycast-target graphics under a screen point (pixels, origin bottom-left), topmost first.
  static std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);
  static Graphic* Raycast(const Vector2& screenPoint);
  // The primary pointer's position (pixels, origin bottom-left).
  static Vector2 pointerPosition();
};

}  // namespace tf
