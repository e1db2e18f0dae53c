// Class-level access to the current touches for the multi-finger games (FingerManager and the
// games' own touch code): count, finger id, phase and screen position (pixels, origin
// bottom-left) of touch n.
// Desktop emulation: while the platform reports no touch screen and the touch list holds no
// touch other than the left mouse button's own one (source Pointer, see InputModule.h) with
// finger id 0, the primary pointer stands in as one touch: count 1, finger id 0, phase Began in the frame the
// left button went down, else Ended in the frame it went up, else Moved while it is held, else
// Canceled; position = the pointer while the button is held, else (0, 0). As soon as the list
// holds a real touch or a finger the mouse emulates (the right button's, a parked one), the
// list is reported as it is, the left button's touch included with its own id: a left drag
// read as touch 0 goes on as touch 0 when the right button goes down, and a left drag that
// began as touch 1 beside the right finger stays touch 1 to its end when the right finger
// lifts first. On a touch screen the list is always reported.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace tf {

class InputTouchWrapper {
 public:
  // True while the pointer stands in for a touch (see above).
  static bool IsEmulatingTouch();

  static int GetTouchCount();
  // n outside [0, GetTouchCount()) throws std::out_of_range (from the touch list) when real
  // touches are reported; the emulated touch answers for any n.
  static int GetFingerID(int n);
  static TouchPhase GetPhase(int n);
  static Vector2 GetPosition(int n);
};

}  // namespace tf
