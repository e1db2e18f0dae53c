/*
 * Translates SDL events into the engine's input events. Pump hands each waiting event to Handle
 * and finishes with Flush. Buttons, fingers, keys and window changes are pushed at once, but mouse
 * motion and stick positions are only stored: a move goes out before the next event of another
 * kind or at Flush, the stick at Flush if it changed. Code that calls Handle directly must
 * therefore call Flush after its batch, or the last values stay behind.
 */
#include "engine/platform/SdlEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cmath>

namespace tf {

KeyCode KeyFromSdl(int32_t k) {
  // SDL's letter codes are consecutive, so an offset is enough; KeyCode must keep A to Z, and
  // Alpha0 to Alpha9 below, consecutive as well.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    default: return KeyCode::None;
  }
}

namespace {

// SDL counts left, middle, right, while here right is 1 and middle is 2. Handle drops the buttons
// that give -1.
int MouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The raw range reaches -32768, slightly past -1 after the division, hence the clamp. Values
// outside the dead zone are not rescaled: with 0.15, raw 4915 gives 0 and 4916 gives about 0.15.
float StickAxis(Sint16 raw, float deadZone) {
  float v = raw / 32767.0f;
  if (v < -1) v = -1;
  if (std::abs(v) < deadZone) return 0;
  return v;
}

}  // namespace

void SdlEventPump::ApplyHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlEventPump::SdlEventPump(InputModule& input, Window* window) : input_(input), window_(window) {}

SdlEventPump::~SdlEventPump() {
  if (controller_) SDL_GameControllerClose(controller_);
}

void SdlEventPump::Push(InputEvent e) { input_.Push(e); }

void SdlEventPump::PushMoveNow() {
  if (!hasPendingMove_) return;
  hasPendingMove_ = false;
  Push(InputEvent::MouseMove({pendingX_, pendingY_}));
}

// Also sets the device count that Flush compares with, so unchanged touch support is not reported
// a second time.
void SdlEventPump::PushStartupEvents() {
  touchDevices_ = SDL_GetNumTouchDevices();
  InputEvent e = InputEvent::TouchSupported(touchDevices_ > 0);
  e.frame = 0;
  input_.queue().Push(e);
}

// Scales and flips y: with an 800x600 window and a 1600x1200 Screen, (100, 50) becomes (200,
// 1100). Returns false and leaves px and py untouched when a window dimension is not positive.
bool SdlEventPump::MapPoint(int x, int y, float& px, float& py) const {
  int ww = Screen::width(), wh = Screen::height();
  if (window_ && window_->handle()) SDL_GetWindowSize(window_->handle(), &ww, &wh);
  if (ww <= 0 || wh <= 0) return false;
  float sx = float(Screen::width()) / float(ww);
  float sy = float(Screen::height()) / float(wh);
  px = float(x) * sx;
  py = float(Screen::height()) - float(y) * sy;
  return true;
}

void SdlEventPump::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  Flush();
}

void SdlEventPump::Flush() {
  PushMoveNow();
  int devices = SDL_GetNumTouchDevices();
  // Only a change between none and some is reported: going from 0 devices to 1 sends an event,
  // from 1 to 2 does not.
  if (devices != touchDevices_ && (devices > 0) != (touchDevices_ > 0)) Push(InputEvent::TouchSupported(devices > 0));
  touchDevices_ = devices;
  // However many axis events came in, at most one stick event leaves per batch.
  if (stickX_ != sentStickX_ || stickY_ != sentStickY_) {
    sentStickX_ = stickX_;
    sentStickY_ = stickY_;
    Push(InputEvent::Stick({stickX_, stickY_}));
  }
}

void SdlEventPump::Handle(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    float x, y;
    if (MapPoint(e.motion.x, e.motion.y, x, y)) {
      hasPendingMove_ = true;
      pendingX_ = x;
      pendingY_ = y;
    }
    return;
  }
  // Sends the stored move first, so a click cannot overtake the motion that led to it. Motion
  // events returned above, which is what lets a run of them collapse.
  PushMoveNow();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = MouseButton(e.button.button);
      float x, y;
      if (b < 0 || !MapPoint(e.button.x, e.button.y, x, y)) break;
      Push(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(b, {x, y}) : InputEvent::MouseUp(b, {x, y}));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // SDL gives finger positions from 0 to 1 with y downwards: (0.25, 0.25) on an 800x600 Screen
      // is (200, 450).
      Vector2 p{e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * float(Screen::height())};
      int64_t id = e.tfinger.fingerId;
      if (e.type == SDL_FINGERDOWN) Push(InputEvent::TouchDown(id, p));
      else if (e.type == SDL_FINGERMOTION) Push(InputEvent::TouchMove(id, p));
      else Push(InputEvent::TouchUp(id, p));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      KeyCode k = KeyFromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) break;
      Push(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) {
        controller_ = SDL_GameControllerOpen(e.cdevice.which);
        if (controller_) {
          // The added event carries a device index, but removed and axis events carry the instance
          // id, so that is what gets stored for comparison.
          controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
          const char* name = SDL_GameControllerName(controller_);
          LogInfo(std::string("input: game controller ") + (name ? name : "(unnamed)"));
        }
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && e.cdevice.which == controllerId_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        controllerId_ = -1;
        // Without this a stick held while unplugged would stay deflected; Flush then sends the
        // centre position.
        stickX_ = stickY_ = 0;
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (!controller_ || e.caxis.which != controllerId_) break;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = StickAxis(e.caxis.value, kStickDeadZone);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = -StickAxis(e.caxis.value, kStickDeadZone);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: Push(InputEvent::Pause()); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: Push(InputEvent::Resume()); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Push(InputEvent::Focus(false)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Push(InputEvent::Focus(true)); break;
        case SDL_WINDOWEVENT_CLOSE: Push(InputEvent::Quit()); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          int w = e.window.data1, h = e.window.data2;
          // The event's own size is in window points, which can differ from drawable pixels on
          // high-density displays.
          if (window_ && window_->handle()) {
            w = window_->drawableWidth();
            h = window_->drawableHeight();
          }
          if (w > 0 && h > 0) Push(InputEvent::Resize(w, h));
          break;
        }
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: Push(InputEvent::Pause()); break;
    case SDL_APP_DIDENTERFOREGROUND: Push(InputEvent::Resume()); break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING: Push(InputEvent::Quit()); break;
    default: break;
  }
}

}  // namespace tf
