// Scripted input for tests and demos: queues touches, taps, pointer, keys, tilt and app events
// at given World frames into the same InputQueue the SDL pump feeds, then steps the world.
// Frames are absolute World frame numbers (the first Step is frame 1); NextFrame() is the
// frame the next Step will run. Finger ids passed here are source ids; the touch list gives
// each touch its own small fingerId (Input.h).
//   InputScript s(world);
//   s.Tap(s.NextFrame(), 0, {270, 480});
//   s.Step(2);
#pragma once

#include "engine/core/World.h"
#include "engine/input/InputModule.h"

namespace tf {

class InputScript {
 public:
  // Uses the world's InputModule, adding one when there is none.
  explicit InputScript(World& world);

  int NextFrame() const { return module_->nextFrame(); }
  InputModule& module() { return *module_; }

  InputScript& TouchDown(int frame, int64_t finger, Vector2 position);
  InputScript& TouchMove(int frame, int64_t finger, Vector2 position);
  InputScript& TouchUp(int frame, int64_t finger, Vector2 position);
  InputScript& TouchCancel(int frame, int64_t finger);
  // Down at `frame`, up at the same place one frame later.
  InputScript& Tap(int frame, int64_t finger, Vector2 position);
  // Down at `from`, moves linearly on each following frame, up at `to` on frame from + frames.
  InputScript& Drag(int from, int64_t finger, Vector2 start, Vector2 end, int frames);

  InputScript& Pointer(int frame, Vector2 position);
  InputScript& MouseDown(int frame, int button, Vector2 position);
  InputScript& MouseUp(int frame, int button, Vector2 position);
  // Down at `frame`, up one frame later.
  InputScript& Click(int frame, int button, Vector2 position);

  InputScript& KeyDown(int frame, KeyCode key);
  InputScript& KeyUp(int frame, KeyCode key);
  // Down at `frame`, up one frame later.
  InputScript& Key(int frame, KeyCode key);

  InputScript& Tilt(int frame, Vector3 acceleration);
  InputScript& ClearTilt(int frame);

  InputScript& Pause(int frame, bool paused);
  InputScript& Focus(int frame, bool focused);
  InputScript& Quit(int frame);
  InputScript& Resize(int frame, int width, int height);
  InputScript& Delta(int frame, float seconds);
  InputScript& Event(int frame, InputEvent e);

  // Steps the world `frames` frames through InputModule::StepFrame (queued deltas win).
  void Step(int frames, float delta = 1.0f / 60.0f);

 private:
  InputModule* module_;
};

}  // namespace tf
