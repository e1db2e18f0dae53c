// The engine's input subsystem (module order 0): owns the InputQueue, turns the events of each
// frame into the state Input's static queries read, forwards application events to the World
// and writes recordings. The app's frame loop (and InputScript in tests) run frames through
// StepFrame so that frame deltas and the wall clock pass through the queue as well.
//
// Frame numbering: an event stamped frame F is taken at the start of the World frame whose
// frameCount is F (the first Step is frame 1); events pushed without a frame belong to the next
// frame. Frame 0 holds start-up settings (clock, seed, screen size) that the app applies with
// ApplyStartupEvents before loading the first scene. Events left over from an earlier frame are
// taken with the next frame.
//
// Application events: pause/resume -> World::SendApplicationPause(true/false) (repeats are
// dropped), focus -> SendApplicationFocus, quit -> World::RequestQuit, resize ->
// Screen::SetSize, clock -> WallClock::SetFixed, seed -> Random::InitState.
//
// Two-finger emulation (desktop play; on unless switched off). "Shift" is either shift key,
// as held when the mouse event is taken (events are taken in the order they came).
// - Left press: a touch (source Pointer) at the pointer; it follows the pointer while the left
//   button is held and ends at the left release.
// - Right press: a fixed finger (source Emulated) at the pointer; it never follows the pointer
//   and ends at the right release. So "hold the right button, use the left" gives two fingers.
// - Parking: a button released while Shift is held does not lift its finger: it stays listed,
//   Stationary, where it was, as a parked finger (source Emulated).
// - Taking a parked finger back: a press (left or right) made with Shift held within
//   kParkPixels of a parked finger takes the nearest one instead of starting a new touch: it
//   keeps its id and shows no new Began. Taken by the left button it goes to the pointer and
//   follows it (source Pointer); taken by the right it stays put. Its release lifts it, or
//   parks it again with Shift held.
// - Parked fingers end (Ended, where they are) when the window loses focus (Focus false) and
//   when the application pauses. Switching the emulation off ends every finger of the mouse
//   (Ended, where it is) at the start of the next frame; from then on the mouse makes no touch.
// - Every finger gets its id like any touch (lowest free id), and the frame rules of Input.h
//   hold (a press and release within one frame is Began, then Ended in the next frame).
// - The mouse buttons and the pointer report the physical mouse all the while; the mouse's
//   fingers never drive them.
// - Recordings need nothing of their own: the rules run on the recorded mouse and key events.
//
// Primary pointer on touch screens: the first real touch that begins while the left button is
// up drives button 0 and the pointer position (down at its start, following it, up at its end
// or cancel), so screens that read only the pointer work with a finger. Further touches do not
// move the pointer; the emulated fingers never drive it.
//
// Recording: every event is written when it is taken, with the frame that took it, so a replay
// sees exactly what the recorded run saw.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class InputModule : public WorldModule {
 public:
  static constexpr float kTapSeconds = 0.5f;
  static constexpr float kTapPixels = 50.0f;
  static constexpr int kMouseButtons = 3;
  // How near a Shift press must be to a parked finger to take it back (pixels, inclusive).
  static constexpr float kParkPixels = 32.0f;

  explicit InputModule(World& world);
  int ModuleOrder() const override { return 0; }
  void FrameBegin(World& world) override;

  InputQueue& queue() { return queue_; }
  // Stamps events without a frame with the next frame.
  void Push(InputEvent e);
  int nextFrame() const;

  // Runs one World frame: takes the frame's queued delta if there is one (replays, scripts),
  // else uses `delta` and queues it; advances a fixed WallClock by it; then World::Step.
  // Returns the delta used.
  float StepFrame(float delta = 1.0f / 60.0f);
  void StepFrames(int frames, float delta = 1.0f / 60.0f);
  // Takes the frame-0 events (clock, seed, screen size, ...) before the first frame.
  void ApplyStartupEvents();

  bool StartRecording(const std::filesystem::path& path, std::string* error = nullptr);
  void StopRecording();
  bool recording() const { return recorder_.isOpen(); }

  // Switching it off ends the mouse's fingers at the start of the next frame.
  void SetTwoFingerEmulation(bool on);
  bool twoFingerEmulation() const { return emulateTwoFingers_; }
  bool paused() const { return paused_; }

  // --- state read by Input
  const std::vector<Touch>& touches() const { return touchView_; }
  bool touchSupported() const { return touchSupported_; }
  bool GetMouseButton(int b) const;
  bool GetMouseButtonDown(int b) const;
  bool GetMouseButtonUp(int b) const;
  Vector2 mousePosition() const { return mousePosition_; }
  bool pointerIsTouch() const { return pointerIsTouch_; }
  bool GetKey(KeyCode k) const;
  bool GetKeyDown(KeyCode k) const;
  // GetKeyDown once per press: true for the first call of the frame, false after it.
  bool TakeKeyDown(KeyCode k);
  bool GetKeyUp(KeyCode k) const;
  Vector3 acceleration() const;

 private:
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
    bool pendingUp = false;  // released in the frame it was pressed: reads Up next frame
    bool taken = false;      // this frame's press has been taken (TakeKeyDown)
  };
  struct TouchSlot {
    int64_t source = 0;
    Touch touch;
    Vector2 previous{0, 0};
    bool parked = false;  // a mouse finger no button holds (Shift at its release)
    bool began = false;   // began this frame
    bool ended = false;  // Ended/Canceled this frame, leaves the list next frame
    bool pendingEnd = false;
    TouchPhase pendingPhase = TouchPhase::Ended;
    Vector2 pendingPosition{0, 0};
  };

  void Apply(const InputEvent& e);
  void BeginState();
  void FinishState();
  TouchSlot* LiveTouch(int64_t source);
  void TouchDown(int64_t source, Vector2 p, TouchSource kind = TouchSource::Screen);
  void TouchMove(int64_t source, Vector2 p);
  void TouchEnd(int64_t source, Vector2 p, TouchPhase phase, bool usePosition);
  // The two-finger emulation (see the top of this file).
  bool ShiftHeld() const;
  void MouseFingerDown(int button);
  void MouseFingerUp(int button);
  TouchSlot* NearestParked(Vector2 p);
  void EndParkedFingers();
  void EndMouseFingers();
  static void Press(Button& b);
  static void Release(Button& b);
  static void BeginButton(Button& b);
  void Take(const std::vector<InputEvent>& events, int frame);

  World& world_;
  InputQueue queue_;
  InputRecorder recorder_;
  bool emulateTwoFingers_ = true;
  bool endMouseFingers_ = false;  // the emulation was switched off: end its fingers next frame
  bool paused_ = false;
  bool touchSupported_ = false;

  std::vector<TouchSlot> slots_;
  std::vector<Touch> touchView_;
  std::array<Button, kMouseButtons> mouse_{};
  std::array<Button, kKeyCodeCount> keys_{};
  Vector2 mousePosition_{0, 0};
  std::optional<int64_t> pointerTouch_;  // the real touch driving button 0, if any
  // Sources of the mouse's fingers: the one the left / right button holds now, if any; every
  // mouse finger (held or parked) gets a fresh source from nextMouseSource_.
  std::optional<int64_t> leftFinger_;
  std::optional<int64_t> rightFinger_;
  int64_t nextMouseSource_;
  bool pointerIsTouch_ = false;          // button 0 last went down for a touch
  bool hasTilt_ = false;
  Vector3 tilt_{0, 0, -1};
  Vector2 stick_{0, 0};

  bool hasLastTap_ = false;
  double lastTapTime_ = 0;
  Vector2 lastTapPosition_{0, 0};
  int lastTapCount_ = 0;
};

}  // namespace tf
