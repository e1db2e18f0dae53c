// One entry of the input queue: a touch, pointer, key or tilt change, a frame delta, a wall
// clock or seed setting, or an application event (pause, focus, quit, resize). The SDL pump,
// test scripts and replays all produce these; the InputModule consumes them frame by frame.
// Each event also has one text line in recordings, "<frame> <name> <args...>":
//   12 delta 0.016666668          frame time in seconds (finite, >= 0; at most one a frame)
//   0 clock 2026-12-26T16:31:05Z  fixes the wall clock (ISO-8601 UTC)
//   0 seed 1234                   Random::InitState (0 .. 4294967295)
//   12 touch_down 0 270.0 480.0   source finger id, pixels, origin bottom-left
//   13 touch_move 0 275.5 470.0
//   14 touch_up 0 275.5 470.0
//   14 touch_cancel 0
//   3 mouse_down 0 10.0 20.0      button (0 left, 1 right, 2 middle), pointer position
//   4 mouse_up 0 10.0 20.0
//   4 mouse_move 12.0 22.0
//   5 key_down Escape             a KeyCodeName
//   6 key_up Escape
//   7 tilt 0.5 0.0 -1.0           scripted acceleration, overrides keys and stick
//   8 tilt_clear
//   9 stick 0.25 -1.0             game controller left stick, y up, each in -1 .. 1
//   40 pause / 41 resume / 42 focus 0 / 43 focus 1 / 99 quit
//   0 resize 540 960              logical screen size in pixels (1 .. 65536)
//   0 touch_supported 1
// Blank lines and lines starting with '#' are ignored. Fields are separated by spaces or tabs.
// Numbers are written so that reading them back gives the same float.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/DateTime.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tf {

enum class InputEventType {
  Delta,
  Clock,
  Seed,
  TouchDown,
  TouchMove,
  TouchUp,
  TouchCancel,
  MouseDown,
  MouseUp,
  MouseMove,
  KeyDown,
  KeyUp,
  Tilt,
  TiltClear,
  Stick,
  Pause,
  Resume,
  Focus,
  Quit,
  Resize,
  TouchSupported,
};

struct InputEvent {
  // The frame (World frameCount, the first Step is frame 1; 0 is start-up) the event belongs
  // to. -1 until stamped.
  int frame = -1;
  InputEventType type = InputEventType::Delta;
  int64_t id = 0;         // touch source id, mouse button, seed, resize width
  int64_t id2 = 0;        // resize height
  Vector3 value{0, 0, 0}; // position (x, y), tilt (x, y, z), stick (x, y)
  float seconds = 0;      // delta
  bool flag = false;      // focus, touch_supported
  KeyCode key = KeyCode::None;
  DateTime time;          // clock

  static InputEvent Delta(float seconds);
  static InputEvent Clock(DateTime utc);
  static InputEvent Seed(uint32_t seed);
  static InputEvent TouchDown(int64_t finger, Vector2 position);
  static InputEvent TouchMove(int64_t finger, Vector2 position);
  static InputEvent TouchUp(int64_t finger, Vector2 position);
  static InputEvent TouchCancel(int64_t finger);
  static InputEvent MouseDown(int button, Vector2 position);
  static InputEvent MouseUp(int button, Vector2 position);
  static InputEvent MouseMove(Vector2 position);
  static InputEvent KeyDown(KeyCode key);
  static InputEvent KeyUp(KeyCode key);
  static InputEvent Tilt(Vector3 acceleration);
  static InputEvent TiltClear();
  static InputEvent Stick(Vector2 stick);
  static InputEvent Pause();
  static InputEvent Resume();
  static InputEvent Focus(bool focused);
  static InputEvent Quit();
  static InputEvent Resize(int width, int height);
  static InputEvent TouchSupported(bool supported);

  Vector2 position() const { return {value.x, value.y}; }
  InputEvent& At(int f) {
    frame = f;
    return *this;
  }
};

// A recording line that cannot be read. line() is 1-based; what() reads
// "line 7: unknown event 'tuch_down'".
class InputRecordingError : public std::runtime_error {
 public:
  InputRecordingError(int line, const std::string& message);
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

// "<frame> <name> <args>" without a line break, using `frame` (not e.frame).
std::string FormatInputEvent(const InputEvent& e, int frame);
inline std::string FormatInputEvent(const InputEvent& e) { return FormatInputEvent(e, e.frame); }
// One non-blank, non-comment line; throws InputRecordingError naming lineNumber.
InputEvent ParseInputEvent(std::string_view line, int lineNumber);
// Shortest text that reads back as the same float, always with a '.' ("270.0", "0.016666668").
std::string FormatFloat(float v);

}  // namespace tf
