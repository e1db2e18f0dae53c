#include "toolkit/InputTouchWrapper.h"

namespace tf {

bool InputTouchWrapper::IsEmulatingTouch() {
  if (Input::touchSupported()) return false;
  // The left button's touch stands in as touch 0 only while it is touch 0: once it went down
  // beside another finger it keeps its own id to its end, so whoever follows that id sees it
  // end instead of losing it to a fresh touch 0.
  for (const Touch& t : Input::touches())
    if (t.source != TouchSource::Pointer || t.fingerId != 0) return false;
  return true;
}

int InputTouchWrapper::GetTouchCount() { return IsEmulatingTouch() ? 1 : Input::touchCount(); }

int InputTouchWrapper::GetFingerID(int n) { return IsEmulatingTouch() ? 0 : Input::GetTouch(n).fingerId; }

TouchPhase InputTouchWrapper::GetPhase(int n) {
  if (!IsEmulatingTouch()) return Input::GetTouch(n).phase;
  if (Input::GetMouseButtonDown(0)) return TouchPhase::Began;
  if (Input::GetMouseButtonUp(0)) return TouchPhase::Ended;
  if (Input::GetMouseButton(0)) return TouchPhase::Moved;
  return TouchPhase::Canceled;
}

Vector2 InputTouchWrapper::GetPosition(int n) {
  if (!IsEmulatingTouch()) return Input::GetTouch(n).position;
  if (Input::GetMouseButton(0)) {
    Vector3 p = Input::mousePosition();
    return {p.x, p.y};
  }
  return {0, 0};
}

}  // namespace tf
