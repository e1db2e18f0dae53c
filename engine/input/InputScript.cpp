/*
 * Each scripting call builds one or more events and passes them through Event into the module's
 * queue; nothing takes effect until Step runs the frames. The calls return the script itself, so
 * they can be chained, and the order of calls matters only between events of the same frame.
 */
#include "engine/input/InputScript.h"

namespace tf {

InputScript::InputScript(World& world) {
  // The script keeps a plain pointer to the module, so it must not be used once that module is
  // gone.
  module_ = world.GetModule<InputModule>();
  if (!module_) module_ = world.AddModule<InputModule>(world);
}

InputScript& InputScript::Event(int frame, InputEvent e) {
  // The frame given here replaces whatever the event carried, and the event goes straight to the
  // queue, past the next-frame stamping of InputModule::Push.
  e.frame = frame;
  module_->queue().Push(e);
  return *this;
}

InputScript& InputScript::TouchDown(int f, int64_t id, Vector2 p) { return Event(f, InputEvent::TouchDown(id, p)); }
InputScript& InputScript::TouchMove(int f, int64_t id, Vector2 p) { return Event(f, InputEvent::TouchMove(id, p)); }
InputScript& InputScript::TouchUp(int f, int64_t id, Vector2 p) { return Event(f, InputEvent::TouchUp(id, p)); }
InputScript& InputScript::TouchCancel(int f, int64_t id) { return Event(f, InputEvent::TouchCancel(id)); }

InputScript& InputScript::Tap(int f, int64_t id, Vector2 p) { return TouchDown(f, id, p).TouchUp(f + 1, id, p); }

InputScript& InputScript::Drag(int from, int64_t id, Vector2 start, Vector2 end, int frames) {
  // With fewer than one frame, down and up would share a frame or run backwards; one frame gives a
  // down, no moves, and an up on the next frame.
  if (frames < 1) frames = 1;
  TouchDown(from, id, start);
  // From x = 0 to 100 in 4 frames starting at 10, the moves are 25, 50 and 75 on frames 11 to 13,
  // and the up at 100 comes on frame 14.
  for (int i = 1; i < frames; ++i) TouchMove(from + i, id, Lerp(start, end, float(i) / float(frames)));
  return TouchUp(from + frames, id, end);
}

InputScript& InputScript::Pointer(int f, Vector2 p) { return Event(f, InputEvent::MouseMove(p)); }
InputScript& InputScript::MouseDown(int f, int b, Vector2 p) { return Event(f, InputEvent::MouseDown(b, p)); }
InputScript& InputScript::MouseUp(int f, int b, Vector2 p) { return Event(f, InputEvent::MouseUp(b, p)); }
InputScript& InputScript::Click(int f, int b, Vector2 p) { return MouseDown(f, b, p).MouseUp(f + 1, b, p); }

InputScript& InputScript::KeyDown(int f, KeyCode k) { return Event(f, InputEvent::KeyDown(k)); }
InputScript& InputScript::KeyUp(int f, KeyCode k) { return Event(f, InputEvent::KeyUp(k)); }
InputScript& InputScript::Key(int f, KeyCode k) { return KeyDown(f, k).KeyUp(f + 1, k); }

InputScript& InputScript::Tilt(int f, Vector3 a) { return Event(f, InputEvent::Tilt(a)); }
InputScript& InputScript::ClearTilt(int f) { return Event(f, InputEvent::TiltClear()); }

InputScript& InputScript::Pause(int f, bool paused) {
  return Event(f, paused ? InputEvent::Pause() : InputEvent::Resume());
}
InputScript& InputScript::Focus(int f, bool focused) { return Event(f, InputEvent::Focus(focused)); }
InputScript& InputScript::Quit(int f) { return Event(f, InputEvent::Quit()); }
InputScript& InputScript::Resize(int f, int w, int h) { return Event(f, InputEvent::Resize(w, h)); }
InputScript& InputScript::Delta(int f, float s) { return Event(f, InputEvent::Delta(s)); }

void InputScript::Step(int frames, float delta) { module_->StepFrames(frames, delta); }

}  // namespace tf
