// Static input queries for game code: the touch list, the primary pointer (mouse), keys (with
// the back button as Escape) and the tilt vector. Everything reads the InputModule of the
// current World, whose state changes only at the start of a frame, so every query returns the
// same answer for the whole frame. Without a current world or input module the queries report
// no input (no touches, nothing pressed, pointer at 0,0, acceleration (0, 0, -1)).
//
// Touch rules (see InputModule.h for how events become this state):
// - fingerId is a small integer given at touch-down: the lowest id no listed touch holds.
//   A touch that ended is listed (phase Ended/Canceled) for one frame and frees its id after.
// - A touch that begins and ends within one frame is listed as Began in that frame and as
//   Ended (at its last position) in the next.
// - Moved when the position changed since the previous frame, else Stationary.
// - Positions are pixels with origin bottom-left; deltaPosition is the change since the
//   previous frame (zero in the Began frame).
// - tapCount: 1, or one more than the previous touch's when this touch begins within 0.5 s
//   (unscaled time) and 50 pixels of where the previous touch ended (not canceled).
//
// On a desktop the mouse is the primary pointer: GetMouseButton* and mousePosition report it.
// With the two-finger emulation on (InputModule.h) the mouse also puts touches in the list:
// the left button's own touch (source Pointer) and the fingers of the right button and of
// Shift parking (source Emulated). On a touch screen the first touch drives button 0 and
// mousePosition as well (InputModule.h, "Primary pointer on touch screens"); pointerIsTouch()
// says so, from that touch's start until the next real mouse press.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <vector>

namespace tf {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// Where a touch comes from: a real touch screen, the left mouse button's own touch, or a
// finger the mouse emulates (the right button's fixed finger, a parked finger).
enum class TouchSource { Screen, Pointer, Emulated };

struct Touch {
  int fingerId = 0;
  TouchSource source = TouchSource::Screen;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  int tapCount = 1;
};

class Input {
 public:
  static int touchCount();
  // Throws std::out_of_range for i outside [0, touchCount()).
  static Touch GetTouch(int i);
  static std::vector<Touch> touches();
  static bool touchSupported();
  static bool multiTouchEnabled() { return true; }

  // Buttons: 0 left, 1 right, 2 middle. Down/Up are true for one frame; a press and release
  // within one frame reads as Down (and held) in that frame and Up in the next, like touches.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels, origin bottom-left, z = 0.
  static Vector3 mousePosition();
  static bool pointerIsTouch();

  // Same frame rules as mouse buttons.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  // GetKeyDown for the first caller of the frame only: a screen that acts on a press takes it,
  // and screens that ask later in the same frame see none (one back press acts once).
  static bool TakeKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // Device acceleration in g, (0, 0, -1) lying flat. On desktops: a scripted tilt when set,
  // else each held arrow key adds 1 on its axis (right +x, up +y) plus the game controller's
  // left stick, each axis clamped to -1 .. 1, z = -1.
  static Vector3 acceleration();
};

}  // namespace tf
