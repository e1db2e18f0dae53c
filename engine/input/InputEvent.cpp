/*
 * Builds input events in memory and converts them to and from the one-line text form of
 * recordings. The table kNames ties an event type to its word and argument count: FormatInputEvent
 * takes the word from it, and ParseInputEvent uses it to find the type and check the field count
 * before reading arguments. The switches in those two functions must agree on which event field
 * holds which argument and in what order, or a written line reads back as something else. Text
 * that cannot be read ends in an InputRecordingError carrying the caller's line number.
 */
#include "engine/input/InputEvent.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace tf {
namespace {

// args counts the fields after the frame number and the name, so touch_down has 3: finger id, x
// and y.
struct EventName {
  InputEventType type;
  const char* name;
  int args;
};

// A new event type needs a row here and a case in both switches below. Row order is free apart
// from the first row, which NameOf uses as its fallback.
constexpr EventName kNames[] = {
    {InputEventType::Delta, "delta", 1},
    {InputEventType::Clock, "clock", 1},
    {InputEventType::Seed, "seed", 1},
    {InputEventType::TouchDown, "touch_down", 3},
    {InputEventType::TouchMove, "touch_move", 3},
    {InputEventType::TouchUp, "touch_up", 3},
    {InputEventType::TouchCancel, "touch_cancel", 1},
    {InputEventType::MouseDown, "mouse_down", 3},
    {InputEventType::MouseUp, "mouse_up", 3},
    {InputEventType::MouseMove, "mouse_move", 2},
    {InputEventType::KeyDown, "key_down", 1},
    {InputEventType::KeyUp, "key_up", 1},
    {InputEventType::Tilt, "tilt", 3},
    {InputEventType::TiltClear, "tilt_clear", 0},
    {InputEventType::Stick, "stick", 2},
    {InputEventType::Pause, "pause", 0},
    {InputEventType::Resume, "resume", 0},
    {InputEventType::Focus, "focus", 1},
    {InputEventType::Quit, "quit", 0},
    {InputEventType::Resize, "resize", 2},
    {InputEventType::TouchSupported, "touch_supported", 1},
};

const EventName& NameOf(InputEventType t) {
  for (const auto& n : kNames)
    if (n.type == t) return n;
  // A type without a row is written as the first entry, delta, so the returned reference is valid
  // for any value.
  return kNames[0];
}

// Leaves frame at -1, which InputModule::Push reads as "not stamped yet" and replaces with the
// next frame.
InputEvent Make(InputEventType t) {
  InputEvent e;
  e.type = t;
  return e;
}

// The returned views point into line's text and must not outlive it. Runs of separators yield no
// empty fields, and '\r' counts as a separator so that lines with CRLF endings parse: "12  delta
// 0.5\r" gives "12", "delta" and "0.5".
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // After trailing separators i has reached the end and equals start, so no empty field is
    // added.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Reads the whole field as a decimal integer within lo and hi, both included. from_chars skips no
// leading spaces, accepts no '+' and ignores the locale; a value too large for Int comes back as
// an error, not wrapped.
template <typename Int>
Int ParseInt(std::string_view s, int line, const char* what, Int lo, Int hi) {
  Int v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end pointer check refuses trailing text: "12x" converts to 12 but stops before the x.
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
    throw InputRecordingError(line, fmt::format("bad {} '{}'", what, s));
  return v;
}

float ParseFloat(std::string_view s, int line, const char* what) {
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also accepts "inf" and "nan", so finiteness needs its own check.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
    throw InputRecordingError(line, fmt::format("bad {} '{}'", what, s));
  return v;
}

bool ParseFlag(std::string_view s, int line, const char* what) {
  if (s == "0") return false;
  if (s == "1") return true;
  throw InputRecordingError(line, fmt::format("bad {} '{}' (0 or 1)", what, s));
}

}  // namespace

// what() carries the line prefix, while message_ keeps the bare text for callers that build their
// own wording.
InputRecordingError::InputRecordingError(int line, const std::string& message)
    : std::runtime_error(fmt::format("line {}: {}", line, message)), line_(line), message_(message) {}

InputEvent InputEvent::Delta(float s) {
  InputEvent e = Make(InputEventType::Delta);
  e.seconds = s;
  return e;
}
InputEvent InputEvent::Clock(DateTime utc) {
  InputEvent e = Make(InputEventType::Clock);
  // Stored as UTC because the recorded line is in UTC.
  e.time = utc.ToUtc();
  return e;
}
InputEvent InputEvent::Seed(uint32_t seed) {
  InputEvent e = Make(InputEventType::Seed);
  // The 32-bit seed widens into the 64-bit id without loss, and InputModule::Apply narrows it
  // back.
  e.id = seed;
  return e;
}
InputEvent InputEvent::TouchDown(int64_t finger, Vector2 p) {
  InputEvent e = Make(InputEventType::TouchDown);
  e.id = finger;
  e.value = {p.x, p.y, 0};
  return e;
}
InputEvent InputEvent::TouchMove(int64_t finger, Vector2 p) {
  // Down, move and up carry the same fields, so only the type is changed afterwards.
  InputEvent e = TouchDown(finger, p);
  e.type = InputEventType::TouchMove;
  return e;
}
InputEvent InputEvent::TouchUp(int64_t finger, Vector2 p) {
  InputEvent e = TouchDown(finger, p);
  e.type = InputEventType::TouchUp;
  return e;
}
InputEvent InputEvent::TouchCancel(int64_t finger) {
  // A cancel has no position: value stays zero and must not be read as a place on the screen.
  InputEvent e = Make(InputEventType::TouchCancel);
  e.id = finger;
  return e;
}
InputEvent InputEvent::MouseDown(int button, Vector2 p) {
  InputEvent e = Make(InputEventType::MouseDown);
  e.id = button;
  e.value = {p.x, p.y, 0};
  return e;
}
InputEvent InputEvent::MouseUp(int button, Vector2 p) {
  InputEvent e = MouseDown(button, p);
  e.type = InputEventType::MouseUp;
  return e;
}
InputEvent InputEvent::MouseMove(Vector2 p) {
  InputEvent e = Make(InputEventType::MouseMove);
  e.value = {p.x, p.y, 0};
  return e;
}
InputEvent InputEvent::KeyDown(KeyCode key) {
  InputEvent e = Make(InputEventType::KeyDown);
  e.key = key;
  return e;
}
InputEvent InputEvent::KeyUp(KeyCode key) {
  InputEvent e = Make(InputEventType::KeyUp);
  e.key = key;
  return e;
}
InputEvent InputEvent::Tilt(Vector3 a) {
  InputEvent e = Make(InputEventType::Tilt);
  e.value = a;
  return e;
}
InputEvent InputEvent::TiltClear() { return Make(InputEventType::TiltClear); }
InputEvent InputEvent::Stick(Vector2 s) {
  InputEvent e = Make(InputEventType::Stick);
  e.value = {s.x, s.y, 0};
  return e;
}
InputEvent InputEvent::Pause() { return Make(InputEventType::Pause); }
InputEvent InputEvent::Resume() { return Make(InputEventType::Resume); }
InputEvent InputEvent::Focus(bool focused) {
  InputEvent e = Make(InputEventType::Focus);
  e.flag = focused;
  return e;
}
InputEvent InputEvent::Quit() { return Make(InputEventType::Quit); }
InputEvent InputEvent::Resize(int width, int height) {
  InputEvent e = Make(InputEventType::Resize);
  e.id = width;
  e.id2 = height;
  return e;
}
InputEvent InputEvent::TouchSupported(bool supported) {
  InputEvent e = Make(InputEventType::TouchSupported);
  e.flag = supported;
  return e;
}

std::string FormatFloat(float v) {
  std::string s = fmt::format("{}", v);
  // Whole values print without a point, so 270 becomes "270.0"; 1e+20 is left alone because it
  // already contains an e.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";  // n: inf/nan
  return s;
}

std::string FormatInputEvent(const InputEvent& e, int frame) {
  std::string out = fmt::format("{} {}", frame, NameOf(e.type).name);
  auto add = [&out](std::string_view s) {
    out += ' ';
    out += s;
  };
  switch (e.type) {
    case InputEventType::Delta: add(FormatFloat(e.seconds)); break;
    case InputEventType::Clock: add(FormatIsoUtc(e.time)); break;
    case InputEventType::Seed: add(std::to_string(e.id)); break;
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      add(std::to_string(e.id));
      add(FormatFloat(e.value.x));
      add(FormatFloat(e.value.y));
      break;
    // Unlike touch_up, a cancel is written without a position, matching its argument count of 1 in
    // kNames.
    case InputEventType::TouchCancel: add(std::to_string(e.id)); break;
    case InputEventType::MouseMove:
    case InputEventType::Stick:
      add(FormatFloat(e.value.x));
      add(FormatFloat(e.value.y));
      break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: add(KeyCodeName(e.key)); break;
    case InputEventType::Tilt:
      add(FormatFloat(e.value.x));
      add(FormatFloat(e.value.y));
      add(FormatFloat(e.value.z));
      break;
    case InputEventType::Focus:
    case InputEventType::TouchSupported: add(e.flag ? "1" : "0"); break;
    case InputEventType::Resize:
      add(std::to_string(e.id));
      add(std::to_string(e.id2));
      break;
    case InputEventType::TiltClear:
    case InputEventType::Pause:
    case InputEventType::Resume:
    case InputEventType::Quit: break;
  }
  return out;
}

// Checks run from general to specific: frame number, event name, field count, then the values. The
// first failure throws, so a partly filled event is never returned.
InputEvent ParseInputEvent(std::string_view line, int n) {
  auto f = SplitFields(line);
  if (f.size() < 2) throw InputRecordingError(n, "expected '<frame> <event> ...'");
  // Negative frames are refused, so a parsed event can't carry the -1 that Push would restamp. The
  // highest frame accepted is 1073741824.
  int frame = ParseInt<int>(f[0], n, "frame number", 0, 1 << 30);
  const EventName* name = nullptr;
  for (const auto& candidate : kNames)
    if (f[1] == candidate.name) name = &candidate;
  if (!name) throw InputRecordingError(n, fmt::format("unknown event '{}'", f[1]));
  // The exact match keeps the f[...] accesses below in range. "12 touch_down 0 270.0" has 4
  // fields, so 2 values against the 3 in the table, and reports "touch_down takes 3 values, found
  // 2".
  if (static_cast<int>(f.size()) - 2 != name->args)
    throw InputRecordingError(n, fmt::format("{} takes {} value{}, found {}", name->name, name->args,
                                             name->args == 1 ? "" : "s", f.size() - 2));
  InputEvent e = Make(name->type);
  e.frame = frame;
  // i is the index of the x field: 3 when an id comes first, 2 when the position or stick directly
  // follows the name.
  auto pos = [&](size_t i) { return Vector3{ParseFloat(f[i], n, "x"), ParseFloat(f[i + 1], n, "y"), 0}; };
  switch (e.type) {
    case InputEventType::Delta:
      e.seconds = ParseFloat(f[2], n, "delta");
      if (e.seconds < 0) throw InputRecordingError(n, fmt::format("negative delta '{}'", f[2]));
      break;
    case InputEventType::Clock: {
      auto t = ParseIsoUtc(f[2]);
      if (!t) throw InputRecordingError(n, fmt::format("bad clock '{}' (YYYY-MM-DDTHH:MM:SSZ)", f[2]));
      e.time = *t;
      break;
    }
    // The upper bound is the largest uint32_t, so the later cast in InputModule::Apply loses
    // nothing.
    case InputEventType::Seed: e.id = ParseInt<int64_t>(f[2], n, "seed", 0, 0xffffffffll); break;
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
      e.id = ParseInt<int64_t>(f[2], n, "finger id", INT64_MIN, INT64_MAX);
      e.value = pos(3);
      break;
    case InputEventType::TouchCancel:
      e.id = ParseInt<int64_t>(f[2], n, "finger id", INT64_MIN, INT64_MAX);
      break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      e.id = ParseInt<int64_t>(f[2], n, "mouse button", 0, 2);
      e.value = pos(3);
      break;
    case InputEventType::MouseMove: e.value = pos(2); break;
    case InputEventType::Stick:
      e.value = pos(2);
      // Recorded values outside the range are an error here, whereas InputModule::Apply clamps
      // them. Exactly 1 or -1 passes.
      if (std::abs(e.value.x) > 1 || std::abs(e.value.y) > 1)
        throw InputRecordingError(n, "stick values lie in -1 .. 1");
      break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      auto k = ParseKeyCode(f[2]);
      if (!k) throw InputRecordingError(n, fmt::format("unknown key '{}'", f[2]));
      e.key = *k;
      break;
    }
    case InputEventType::Tilt:
      e.value = {ParseFloat(f[2], n, "x"), ParseFloat(f[3], n, "y"), ParseFloat(f[4], n, "z")};
      break;
    case InputEventType::Focus: e.flag = ParseFlag(f[2], n, "focus"); break;
    case InputEventType::TouchSupported: e.flag = ParseFlag(f[2], n, "touch_supported"); break;
    case InputEventType::Resize:
      // The bounds keep both sizes positive and well within int, to which Apply casts them.
      e.id = ParseInt<int64_t>(f[2], n, "width", 1, 65536);
      e.id2 = ParseInt<int64_t>(f[3], n, "height", 1, 65536);
      break;
    case InputEventType::TiltClear:
    case InputEventType::Pause:
    case InputEventType::Resume:
    case InputEventType::Quit: break;
  }
  return e;
}

}  // namespace tf
