/*
 * Turns queued input events into the touch, button, key and tilt state that game code queries.
 * StepFrame settles the frame's delta and steps the World; FrameBegin ages the previous state,
 * applies the events due and then works out touch phases and deltas, and these three steps must
 * keep that order. Events are written to an open recording as they are applied, so a replay can
 * feed the same ones back. A press or touch that starts and ends within one frame has its end held
 * back until the next, so that both edges can be seen. With two-finger emulation on, mouse buttons
 * feed the same touch slots as a screen.
 */
#include "engine/input/InputModule.h"

#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/platform/WallClock.h"

#include <algorithm>
#include <limits>

namespace tf {
namespace {

// Touch sources of the mouse's fingers count up from here; real finger ids never come this low.
constexpr int64_t kFirstMouseSource = std::numeric_limits<int64_t>::min();

bool ValidButton(int b) { return b >= 0 && b < InputModule::kMouseButtons; }
// Returns the slot in keys_, or -1 for key value 0 and for values outside the table; callers must
// test for -1 before indexing.
int KeyIndex(KeyCode k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeyCodeCount ? i : -1;
}

}  // namespace

InputModule::InputModule(World& world) : world_(world), nextMouseSource_(kFirstMouseSource) {}

void InputModule::SetTwoFingerEmulation(bool on) {
  // The fingers are lifted by the next FrameBegin and not here, so the touch list does not change
  // in the middle of a frame. Switching back on before then cancels the lift.
  if (!on && emulateTwoFingers_) endMouseFingers_ = true;
  if (on) endMouseFingers_ = false;
  emulateTwoFingers_ = on;
}

int InputModule::nextFrame() const { return world_.time().frameCount + 1; }

void InputModule::Push(InputEvent e) {
  // Events that already carry a frame, such as scripted ones, keep it.
  if (e.frame < 0) e.frame = nextFrame();
  queue_.Push(e);
}

bool InputModule::StartRecording(const std::filesystem::path& path, std::string* error) {
  return recorder_.Open(path, error);
}

void InputModule::StopRecording() { recorder_.Close(); }

float InputModule::StepFrame(float delta) {
  int frame = nextFrame();
  // A queued delta wins over the argument, so a replay repeats its recorded frame times.
  if (auto queued = queue_.TakeDelta(frame)) delta = *queued;
  // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
  // negative values.
  if (!(delta >= 0)) delta = 0;
  // Take skips deltas, so they are recorded here, with the corrected value that Step receives.
  if (recorder_.isOpen()) recorder_.Write(InputEvent::Delta(delta), frame);
  // A fixed clock moves with the frame delta, before the step, so code run by the step reads the
  // new time.
  if (WallClock::IsFixed()) WallClock::Advance(delta);
  world_.Step(delta);
  recorder_.Flush();
  return delta;
}

void InputModule::StepFrames(int frames, float delta) {
  for (int i = 0; i < frames; ++i) StepFrame(delta);
}

// Applies queued settings such as clock, seed and screen size before any further step, and puts
// the other events back in the queue.
void InputModule::ApplyStartupEvents() {
  int frame = world_.time().frameCount;
  std::vector<InputEvent> settings, later;
  for (InputEvent& e : queue_.TakeUpTo(frame)) {
    switch (e.type) {
      case InputEventType::Clock:
      case InputEventType::Seed:
      case InputEventType::Resize:
      case InputEventType::TouchSupported:
      case InputEventType::Tilt:
      case InputEventType::TiltClear:
      case InputEventType::Stick: settings.push_back(e); break;
      default: later.push_back(e); break;
    }
  }
  Take(settings, frame);
  // Touches, keys and app events need a frame to be seen in: they go to the next one.
  for (const InputEvent& e : later) queue_.Push(e);
  recorder_.Flush();
}

void InputModule::FrameBegin(World& world) {
  int frame = world.time().frameCount;
  BeginState();
  // This must follow BeginState, which erases slots marked ended: fingers lifted before it would
  // vanish without a frame in which they are listed as Ended.
  if (endMouseFingers_) {
    endMouseFingers_ = false;
    EndMouseFingers();
  }
  Take(queue_.TakeUpTo(frame), frame);
  FinishState();
}

void InputModule::Take(const std::vector<InputEvent>& events, int frame) {
  for (const InputEvent& e : events) {
    // A delta not taken by StepFrame belongs to a frame that has passed.
    if (e.type == InputEventType::Delta) continue;
    // Recorded under the frame in which it is applied, which can be later than its own stamp, and
    // before Apply, so events that Apply ignores are recorded too.
    if (recorder_.isOpen()) recorder_.Write(e, frame);
    Apply(e);
  }
}

// [SECTION] per-frame state

void InputModule::BeginButton(Button& b) {
  b.down = false;
  b.up = false;
  b.taken = false;
  // Delivers the release that Release held back: pressed and released in frame 5 reads as down and
  // held in 5, then as up and no longer held in 6.
  if (b.pendingUp) {
    b.pendingUp = false;
    b.held = false;
    b.up = true;
  }
}

void InputModule::Press(Button& b) {
  if (b.pendingUp) {
    // Down, up and down again within one frame: still held.
    b.pendingUp = false;
    return;
  }
  // A repeated press of a held button gives no second down. One released earlier in this frame is
  // no longer held, so pressing it again reports both up and down.
  if (b.held) return;
  b.held = true;
  b.down = true;
}

void InputModule::Release(Button& b) {
  if (!b.held || b.pendingUp) return;
  if (b.down) {
    // Clearing held now would leave a quick press without a frame in which it reads as held.
    b.pendingUp = true;
  } else {
    b.held = false;
    b.up = true;
  }
}

void InputModule::BeginState() {
  // Ended slots have had their one frame in the list; removing them is what frees their fingerIds.
  std::erase_if(slots_, [](const TouchSlot& s) { return s.ended; });
  for (TouchSlot& s : slots_) {
    // Saved before the pending end position is copied in, so the last stretch counts as movement.
    // A touch that began at (10, 10) and ended at (30, 10) in one frame gets a delta of (20, 0) in
    // the next.
    s.previous = s.touch.position;
    s.began = false;
    if (s.pendingEnd) {
      s.pendingEnd = false;
      s.ended = true;
      s.touch.phase = s.pendingPhase;
      s.touch.position = s.pendingPosition;
    }
  }
  for (Button& b : mouse_) BeginButton(b);
  for (Button& b : keys_) BeginButton(b);
}

void InputModule::FinishState() {
  touchView_.clear();
  for (TouchSlot& s : slots_) {
    if (s.began) {
      s.touch.phase = TouchPhase::Began;
      s.touch.deltaPosition = {0, 0};
    } else {
      s.touch.deltaPosition = s.touch.position - s.previous;
      // The comparison is with the position at the start of the frame, so a finger that moves away
      // and back within one frame is Stationary.
      if (!s.ended) s.touch.phase = s.touch.position != s.previous ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    touchView_.push_back(s.touch);
  }
}

// Finds the slot of a finger that is still down. Slots that have ended or wait to end don't match,
// so the same source can come down again in the same frame and get a slot of its own.
InputModule::TouchSlot* InputModule::LiveTouch(int64_t source) {
  for (TouchSlot& s : slots_)
    if (s.source == source && !s.ended && !s.pendingEnd) return &s;
  return nullptr;
}

void InputModule::TouchDown(int64_t source, Vector2 p, TouchSource kind) {
  if (TouchSlot* s = LiveTouch(source)) {
    // A second down for a finger that is still down: read it as a move.
    s->touch.position = p;
    return;
  }
  // Slots that ended this frame still hold their id. With ids 0 and 2 in use the new touch gets 1.
  int id = 0;
  while (std::any_of(slots_.begin(), slots_.end(), [id](const TouchSlot& s) { return s.touch.fingerId == id; })) ++id;
  TouchSlot s;
  s.source = source;
  s.touch.fingerId = id;
  s.touch.source = kind;
  s.touch.phase = TouchPhase::Began;
  s.touch.position = p;
  s.previous = p;
  s.began = true;
  double now = world_.time().unscaledTime;
  // The gap runs from the end of the previous touch to this start, whichever finger made it; the
  // small tolerance absorbs rounding at the limit. After a touch with tapCount 1 ended at 10.0 s,
  // a start at 10.4 s and 30 pixels away gets 2.
  bool repeat = hasLastTap_ && now - lastTapTime_ <= kTapSeconds + 1e-6 &&
                glm::length(p - lastTapPosition_) <= kTapPixels;
  s.touch.tapCount = repeat ? lastTapCount_ + 1 : 1;
  slots_.push_back(s);
}

void InputModule::TouchMove(int64_t source, Vector2 p) {
  if (TouchSlot* s = LiveTouch(source)) s->touch.position = p;
}

void InputModule::TouchEnd(int64_t source, Vector2 p, TouchPhase phase, bool usePosition) {
  TouchSlot* s = LiveTouch(source);
  if (!s) return;
  Vector2 at = usePosition ? p : s->touch.position;
  // A canceled touch leaves the tap history as it was, so it neither counts as a tap nor breaks a
  // series.
  if (phase == TouchPhase::Ended) {
    hasLastTap_ = true;
    lastTapTime_ = world_.time().unscaledTime;
    lastTapPosition_ = at;
    lastTapCount_ = s->touch.tapCount;
  }
  // A touch that began this frame must first be listed as Began, so its end and final position
  // wait for the next BeginState.
  if (s->began) {
    s->pendingEnd = true;
    s->pendingPhase = phase;
    s->pendingPosition = at;
  } else {
    s->ended = true;
    s->touch.phase = phase;
    s->touch.position = at;
  }
}

void InputModule::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::Delta: break;
    case InputEventType::Clock: WallClock::SetFixed(e.time); break;
    case InputEventType::Seed: Random::InitState(static_cast<uint32_t>(e.id)); break;
    case InputEventType::TouchDown:
      TouchDown(e.id, e.position());
      // The first finger drives button 0 until it lifts. Fingers that come down meanwhile don't
      // take over when it does; the next touch down can.
      if (!pointerTouch_ && !mouse_[0].held) {
        pointerTouch_ = e.id;
        pointerIsTouch_ = true;
        mousePosition_ = e.position();
        Press(mouse_[0]);
      }
      break;
    case InputEventType::TouchMove:
      TouchMove(e.id, e.position());
      // An empty optional equals no id, so this does nothing while no touch drives the pointer.
      if (pointerTouch_ == e.id) mousePosition_ = e.position();
      break;
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel: {
      const bool up = e.type == InputEventType::TouchUp;
      TouchEnd(e.id, e.position(), up ? TouchPhase::Ended : TouchPhase::Canceled, up);
      if (pointerTouch_ == e.id) {
        // A cancel event carries a zero position, and copying it would make the pointer jump to
        // the corner.
        if (up) mousePosition_ = e.position();
        Release(mouse_[0]);
        pointerTouch_.reset();
      }
      break;
    }
    case InputEventType::MouseDown: {
      int b = static_cast<int>(e.id);
      if (!ValidButton(b)) break;
      mousePosition_ = e.position();
      if (leftFinger_) TouchMove(*leftFinger_, mousePosition_);
      // A mouse press during a touch that drives the pointer doesn't claim the pointer from it.
      if (b == 0 && !pointerTouch_) pointerIsTouch_ = false;
      Press(mouse_[b]);
      if (emulateTwoFingers_) MouseFingerDown(b);
      break;
    }
    case InputEventType::MouseUp: {
      int b = static_cast<int>(e.id);
      if (!ValidButton(b)) break;
      mousePosition_ = e.position();
      if (leftFinger_) TouchMove(*leftFinger_, mousePosition_);
      Release(mouse_[b]);
      // Called even with emulation off; it returns at once when the button holds no finger.
      MouseFingerUp(b);
      break;
    }
    case InputEventType::MouseMove:
      mousePosition_ = e.position();
      if (leftFinger_) TouchMove(*leftFinger_, mousePosition_);
      break;
    case InputEventType::KeyDown:
      if (int i = KeyIndex(e.key); i >= 0) Press(keys_[i]);
      break;
    case InputEventType::KeyUp:
      if (int i = KeyIndex(e.key); i >= 0) Release(keys_[i]);
      break;
    case InputEventType::Tilt:
      hasTilt_ = true;
      tilt_ = e.value;
      break;
    case InputEventType::TiltClear: hasTilt_ = false; break;
    // InputEvent::Stick does no range check, so events built in code are limited here.
    case InputEventType::Stick: stick_ = {Clamp(e.value.x, -1.0f, 1.0f), Clamp(e.value.y, -1.0f, 1.0f)}; break;
    case InputEventType::Pause:
    case InputEventType::Resume: {
      bool pause = e.type == InputEventType::Pause;
      // A repeated pause or resume is dropped, so the world is told once per change.
      if (pause == paused_) break;
      paused_ = pause;
      // A parked finger has no button whose release would end it, so it would otherwise stay down
      // through the pause.
      if (pause) EndParkedFingers();
      world_.SendApplicationPause(pause);
      break;
    }
    case InputEventType::Focus:
      if (!e.flag) EndParkedFingers();
      world_.SendApplicationFocus(e.flag);
      break;
    case InputEventType::Quit: world_.RequestQuit(); break;
    case InputEventType::Resize: Screen::SetSize(static_cast<int>(e.id), static_cast<int>(e.id2)); break;
    case InputEventType::TouchSupported: touchSupported_ = e.flag; break;
  }
}

// [SECTION] two-finger emulation

bool InputModule::ShiftHeld() const {
  for (KeyCode k : {KeyCode::LeftShift, KeyCode::RightShift}) {
    const Button& b = keys_[KeyIndex(k)];
    // held stays set until the next frame after a quick press and release, so pendingUp is tested
    // to treat such a Shift as already up.
    if (b.held && !b.pendingUp) return true;
  }
  return false;
}

InputModule::TouchSlot* InputModule::NearestParked(Vector2 p) {
  TouchSlot* best = nullptr;
  // Starting from the limit makes it the search radius, with a distance of exactly kParkPixels
  // included. On a tie the later slot wins.
  float bestDistance = kParkPixels;
  for (TouchSlot& s : slots_) {
    if (!s.parked || s.ended || s.pendingEnd) continue;
    float d = glm::length(s.touch.position - p);
    if (d <= bestDistance) {
      best = &s;
      bestDistance = d;
    }
  }
  return best;
}

void InputModule::MouseFingerDown(int button) {
  std::optional<int64_t>& held = button == 0 ? leftFinger_ : rightFinger_;
  // The middle button has no finger and leaves before the reference above is used. A button whose
  // finger is still live gets no second one.
  if (button > 1 || (held && LiveTouch(*held))) return;
  const TouchSource kind = button == 0 ? TouchSource::Pointer : TouchSource::Emulated;
  if (TouchSlot* parked = ShiftHeld() ? NearestParked(mousePosition_) : nullptr) {
    // Picking a parked finger up keeps its slot, so game code sees the same fingerId go on with no
    // new Began. The left finger jumps to the mouse, while the right one stays where it was
    // parked.
    parked->parked = false;
    parked->touch.source = kind;
    if (button == 0) parked->touch.position = mousePosition_;
    held = parked->source;
    return;
  }
  // Each new mouse finger gets its own source number, which keeps several parked fingers apart.
  held = nextMouseSource_++;
  TouchDown(*held, mousePosition_, kind);
}

void InputModule::MouseFingerUp(int button) {
  std::optional<int64_t>& held = button == 0 ? leftFinger_ : rightFinger_;
  if (button > 1 || !held) return;
  const int64_t source = *held;
  held.reset();
  TouchSlot* s = LiveTouch(source);
  if (!s) return;
  // With Shift down the touch isn't ended: its slot stays in the list, no longer tied to a button,
  // until it is picked up again or ended by EndParkedFingers.
  if (ShiftHeld()) {
    if (button == 0) s->touch.position = mousePosition_;
    s->parked = true;
    s->touch.source = TouchSource::Emulated;
  } else {
    // The left finger ends where the button came up; the right one where it stood.
    TouchEnd(source, mousePosition_, TouchPhase::Ended, button == 0);
  }
}

void InputModule::EndParkedFingers() {
  std::vector<int64_t> parked;
  for (const TouchSlot& s : slots_)
    if (s.parked && !s.ended && !s.pendingEnd) parked.push_back(s.source);
  for (int64_t source : parked) TouchEnd(source, {}, TouchPhase::Ended, false);
}

// Ends parked and held fingers where they stand. The buttons themselves stay pressed, and with the
// held sources cleared their later release finds no finger to end.
void InputModule::EndMouseFingers() {
  EndParkedFingers();
  for (std::optional<int64_t>* held : {&leftFinger_, &rightFinger_}) {
    if (*held) TouchEnd(**held, {}, TouchPhase::Ended, false);
    held->reset();
  }
}

// [SECTION] queries

bool InputModule::GetMouseButton(int b) const { return ValidButton(b) && mouse_[b].held; }
bool InputModule::GetMouseButtonDown(int b) const { return ValidButton(b) && mouse_[b].down; }
bool InputModule::GetMouseButtonUp(int b) const { return ValidButton(b) && mouse_[b].up; }
bool InputModule::GetKey(KeyCode k) const { return KeyIndex(k) >= 0 && keys_[KeyIndex(k)].held; }
bool InputModule::GetKeyDown(KeyCode k) const { return KeyIndex(k) >= 0 && keys_[KeyIndex(k)].down; }
bool InputModule::TakeKeyDown(KeyCode k) {
  const int i = KeyIndex(k);
  // taken affects this method alone, so GetKeyDown still reports the press. BeginButton clears it
  // for the next frame.
  if (i < 0 || !keys_[i].down || keys_[i].taken) return false;
  keys_[i].taken = true;
  return true;
}
bool InputModule::GetKeyUp(KeyCode k) const { return KeyIndex(k) >= 0 && keys_[KeyIndex(k)].up; }

Vector3 InputModule::acceleration() const {
  // A scripted tilt is returned as given, without the clamping applied below.
  if (hasTilt_) return tilt_;
  auto held = [this](KeyCode k) { return GetKey(k) ? 1.0f : 0.0f; };
  // Opposite arrows cancel out and leave the stick. Right arrow with the stick at 0.5 sums to 1.5,
  // which is clamped to 1.
  float x = held(KeyCode::RightArrow) - held(KeyCode::LeftArrow) + stick_.x;
  float y = held(KeyCode::UpArrow) - held(KeyCode::DownArrow) + stick_.y;
  return {Clamp(x, -1.0f, 1.0f), Clamp(y, -1.0f, 1.0f), -1.0f};
}

TF_REGISTER_MODULE(InputModule, 0, [](World& w, const ModuleContext&) { w.AddModule<InputModule>(w); });

}  // namespace tf
