// An on-screen joystick: a ring element (an Image that is a raycast target) on a multi-touch
// canvas, with a knob (a child element anchored at the ring's centre) that shows the offset.
// - A touch that begins on the ring owns it by finger id until it ends or is canceled. Touches
//   begun elsewhere never take it; a second finger on an owned ring is swallowed by the canvas.
// - direction(): in screen axes (x right, y up), the finger's offset from the ring's centre in
//   the ring's units (canvas units, unless the ring or a parent is scaled) divided by the
//   radius, its length clamped to 1, and zero inside the dead zone (a length below deadZone).
//   The knob's anchoredPosition is that offset in the ring's own frame, clamped to the radius,
//   and (0, 0) at rest.
// - radius: in the ring's units; 0 means half the ring's width. One that comes out at 0 or less
//   is logged once, naming the object, and the joystick then reports zero. deadZone is a
//   fraction of the radius, clamped to 0 .. 0.9.
// - Keys (key names in scene data, default None): while no finger owns the joystick, the held
//   keys give (right - left, up - down) in the control's own frame, at most length 1, turned
//   into screen axes by the control's rotation on screen: on a control turned half round, its
//   "up" key pushes away from the player it faces.
// - Release() acts as if the finger were lifted: knob centred, direction zero, no owner. That
//   finger cannot take the joystick again until it lifts and a new touch begins on it.
//   Disabling or hiding the control releases it too; a hidden or disabled joystick reports zero.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace tf {

class Joystick : public Component, public PointerHandler {
  TF_COMPONENT(Joystick)

 public:
  Ref<RectTransform> knob;
  float radius = 0;
  float deadZone = 0.1f;
  KeyCode keyUp = KeyCode::None;
  KeyCode keyDown = KeyCode::None;
  KeyCode keyLeft = KeyCode::None;
  KeyCode keyRight = KeyCode::None;

  Vector2 direction() const;
  // A finger owns the joystick; ownerFinger() is its id (-1: the mouse acting without a touch).
  bool owned() const { return *owned_; }
  int ownerFinger() const { return *finger_; }
  void Release();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerDrag(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnDisable() override;

  static void Fields(FieldTable<Joystick>& t);

 private:
  // The radius in the ring's units, or 0 (logged once) when it comes out at 0 or less.
  float EffectiveRadius() const;
  void Follow(const Vector2& screenPosition);
  void Centre();

  Transient<bool> owned_;
  Transient<int> finger_;
  Transient<Vector2> fingerDirection_;
  mutable Transient<bool> warned_;
};

}  // namespace tf
