// Turns SDL's events into InputQueue events for the app's frame loop: fingers, mouse, keys,
// a game controller's left stick and window/app events. Called once a frame before the step.
//
// Rules:
// - Touch screens give finger events only and the mouse gives mouse events only (SDL's
//   synthesized touch<->mouse events are switched off by ApplyHints and ignored if they come).
// - Positions become logical screen pixels (Screen size), origin bottom-left: a finger at
//   normalized (nx, ny) is (nx * W, (1 - ny) * H); the mouse is scaled from window points.
// - Mouse motion between other events is collapsed into one move (the last position).
// - Window: minimised or hidden -> pause; restored, maximised or shown -> resume; focus lost or
//   gained -> focus 0/1; close or SDL_QUIT -> quit; size changed -> resize with the drawable
//   size. Mobile background/foreground app events -> pause/resume.
// - Keys: held-key repeats are dropped; SDLK_AC_BACK reads as Escape.
// - Controller: the first connected game controller's left stick (dead zone 0.15, y up).
#pragma once

#include "engine/input/KeyCode.h"

#include <cstdint>

union SDL_Event;
struct _SDL_GameController;

namespace tf {

class InputModule;
class Window;
struct InputEvent;

// KeyCode::None for keys the games do not read.
KeyCode KeyFromSdl(int32_t sdlKeycode);

class SdlEventPump {
 public:
  static constexpr float kStickDeadZone = 0.15f;

  // Call before SDL's video subsystem starts.
  static void ApplyHints();

  // `window` may be null (events pushed by tests); positions then use the Screen size as the
  // window size.
  SdlEventPump(InputModule& input, Window* window);
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  // Queues, as frame 0 events, what the game may read before its first frame (touch support).
  void PushStartupEvents();
  // Drains SDL's event queue into the input queue (events of the next frame).
  void Pump();
  // One event; Pump calls this for each. Call Flush after a batch.
  void Handle(const SDL_Event& e);
  void Flush();

 private:
  void Push(InputEvent e);
  void PushMoveNow();
  bool MapPoint(int x, int y, float& px, float& py) const;

  InputModule& input_;
  Window* window_;
  bool hasPendingMove_ = false;
  float pendingX_ = 0, pendingY_ = 0;
  _SDL_GameController* controller_ = nullptr;
  int32_t controllerId_ = -1;
  float stickX_ = 0, stickY_ = 0;
  float sentStickX_ = 0, sentStickY_ = 0;
  int touchDevices_ = -1;
};

}  // namespace tf
