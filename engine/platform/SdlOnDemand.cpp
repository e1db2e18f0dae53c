// The SDL functions the engine calls, for the self-contained executable (TF_STATIC_APP): they
// open the SDL library on the first call instead of the loader opening it, with the fifty
// display, sound and bus libraries it pulls in, at every start. A headless run calls none of
// them and so never loads it; a window run loads it as it opens the window. The shared engine
// library links SDL directly and does not use this file.
// When the library cannot be opened, each call fails the way SDL reports a failure (an error
// code, a null handle, no events) and SDL_GetError says why.
#include <SDL.h>
#include <dlfcn.h>

#include <mutex>

namespace {

struct Api {
#define TF_SDL_FUNCTION(name) decltype(&::name) name = nullptr;
#include "engine/platform/SdlOnDemandList.h"
#undef TF_SDL_FUNCTION
  bool ready = false;
  const char* why = "the SDL library is not loaded";
};

const Api& Sdl() {
  static Api api;
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = dlopen(TF_SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      api.why = "cannot open " TF_SDL_LIBRARY;
      return;
    }
    bool found = true;
#define TF_SDL_FUNCTION(name)                                                   \
  api.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  found = found && api.name;
#include "engine/platform/SdlOnDemandList.h"
#undef TF_SDL_FUNCTION
    api.ready = found;
    if (!found) api.why = TF_SDL_LIBRARY " lacks a function this build uses";
  });
  return api;
}

}  // namespace

// Each function forwards to the library's own; `fail` is what it returns without one.
#define TF_FORWARD(name, fail, ...) \
  const Api& api = Sdl();           \
  return api.ready ? api.name(__VA_ARGS__) : fail

extern "C" {

int SDL_InitSubSystem(Uint32 flags) { TF_FORWARD(SDL_InitSubSystem, -1, flags); }
void SDL_QuitSubSystem(Uint32 flags) {
  if (Sdl().ready) Sdl().SDL_QuitSubSystem(flags);
}
Uint32 SDL_WasInit(Uint32 flags) { TF_FORWARD(SDL_WasInit, 0u, flags); }
void SDL_Quit(void) {
  if (Sdl().ready) Sdl().SDL_Quit();
}
const char* SDL_GetError(void) {
  const Api& api = Sdl();
  return api.ready ? api.SDL_GetError() : api.why;
}
SDL_bool SDL_SetHint(const char* name, const char* value) { TF_FORWARD(SDL_SetHint, SDL_FALSE, name, value); }
SDL_bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority) {
  TF_FORWARD(SDL_SetHintWithPriority, SDL_FALSE, name, value, priority);
}
SDL_bool SDL_ResetHint(const char* name) { TF_FORWARD(SDL_ResetHint, SDL_FALSE, name); }

int SDL_AudioInit(const char* driver_name) { TF_FORWARD(SDL_AudioInit, -1, driver_name); }
const char* SDL_GetCurrentAudioDriver(void) { TF_FORWARD(SDL_GetCurrentAudioDriver, nullptr); }
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
  TF_FORWARD(SDL_OpenAudioDevice, 0u, device, iscapture, desired, obtained, allowed_changes);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
  if (Sdl().ready) Sdl().SDL_PauseAudioDevice(dev, pause_on);
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
  if (Sdl().ready) Sdl().SDL_CloseAudioDevice(dev);
}

const char* SDL_GetCurrentVideoDriver(void) { TF_FORWARD(SDL_GetCurrentVideoDriver, nullptr); }
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  TF_FORWARD(SDL_CreateWindow, nullptr, title, x, y, w, h, flags);
}
void SDL_DestroyWindow(SDL_Window* window) {
  if (Sdl().ready) Sdl().SDL_DestroyWindow(window);
}
Uint32 SDL_GetWindowID(SDL_Window* window) { TF_FORWARD(SDL_GetWindowID, 0u, window); }
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  if (Sdl().ready) Sdl().SDL_GetWindowSize(window, w, h);
}
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
  if (Sdl().ready) Sdl().SDL_SetWindowSize(window, w, h);
}
void SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
  if (Sdl().ready) Sdl().SDL_SetWindowPosition(window, x, y);
}
int SDL_GetWindowBordersSize(SDL_Window* window, int* top, int* left, int* bottom, int* right) {
  TF_FORWARD(SDL_GetWindowBordersSize, -1, window, top, left, bottom, right);
}
int SDL_GetWindowDisplayIndex(SDL_Window* window) { TF_FORWARD(SDL_GetWindowDisplayIndex, -1, window); }
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
  TF_FORWARD(SDL_GetDisplayUsableBounds, -1, displayIndex, rect);
}
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) { TF_FORWARD(SDL_GL_SetAttribute, -1, attr, value); }
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) { TF_FORWARD(SDL_GL_CreateContext, nullptr, window); }
void SDL_GL_DeleteContext(SDL_GLContext context) {
  if (Sdl().ready) Sdl().SDL_GL_DeleteContext(context);
}
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
  if (Sdl().ready) Sdl().SDL_GL_GetDrawableSize(window, w, h);
}
int SDL_GL_SetSwapInterval(int interval) { TF_FORWARD(SDL_GL_SetSwapInterval, -1, interval); }
void SDL_GL_SwapWindow(SDL_Window* window) {
  if (Sdl().ready) Sdl().SDL_GL_SwapWindow(window);
}

int SDL_PollEvent(SDL_Event* event) { TF_FORWARD(SDL_PollEvent, 0, event); }
int SDL_GetNumTouchDevices(void) { TF_FORWARD(SDL_GetNumTouchDevices, 0); }
SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
  TF_FORWARD(SDL_GameControllerOpen, nullptr, joystick_index);
}
void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
  if (Sdl().ready) Sdl().SDL_GameControllerClose(gamecontroller);
}
const char* SDL_GameControllerName(SDL_GameController* gamecontroller) {
  TF_FORWARD(SDL_GameControllerName, nullptr, gamecontroller);
}
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* gamecontroller) {
  TF_FORWARD(SDL_GameControllerGetJoystick, nullptr, gamecontroller);
}
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) { TF_FORWARD(SDL_JoystickInstanceID, -1, joystick); }

}  // extern "C"
