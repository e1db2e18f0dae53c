#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace tf {
namespace {

// Sanitizer builds only: Mesa's libraries are unloaded when the last context goes, and
// LeakSanitizer then reports the driver's own allocations from "<unknown module>", which no
// suppression can name; and the GL loader and dispatch libraries SDL unloads with its last GL
// window leave thread-local storage behind that the leak check's walk over the threads trips
// on. Pinning them loaded keeps the leak check about our own code.
void KeepGlDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  static const bool kept = [] {
    for (const char* lib : {"libEGL.so.1", "libGLdispatch.so.0", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
      dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    return true;
  }();
  (void)kept;
#endif
}

}  // namespace

WindowRect FitWindowInto(int width, int height, const WindowRect& usable, const WindowFrame& frame) {
  width = std::max(1, width);
  height = std::max(1, height);
  const int roomW = std::max(1, usable.width - frame.left - frame.right);
  const int roomH = std::max(1, usable.height - frame.top - frame.bottom);
  const double scale = std::min({1.0, double(roomW) / width, double(roomH) / height});
  WindowRect r;
  // Rounded down, so a scaled window never ends up a point larger than the room.
  r.width = std::clamp(static_cast<int>(std::floor(width * scale)), 1, roomW);
  r.height = std::clamp(static_cast<int>(std::floor(height * scale)), 1, roomH);
  r.x = usable.x + frame.left + (roomW - r.width) / 2;
  r.y = usable.y + frame.top + (roomH - r.height) / 2;
  return r;
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("window: SDL video init failed: ") + SDL_GetError());
    return nullptr;
  }
  KeepGlDriversLoaded();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width,
                                   desc.height, flags);
  if (!w) {
    LogError(std::string("window: could not create the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    LogError(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(w);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);
  auto win = std::unique_ptr<Window>(new Window());
  win->window_ = w;
  win->context_ = ctx;
  return win;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Window::FitToDisplay(int width, int height) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool realDisplay = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  SDL_Rect area{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (!realDisplay || display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) {
    Resize(width, height);
    return;
  }
  WindowFrame frame;
  // Not known before the window manager has framed the window; then none is assumed.
  if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
  const WindowRect r = FitWindowInto(width, height, WindowRect{area.x, area.y, area.w, area.h}, frame);
  SDL_SetWindowSize(window_, r.width, r.height);
  SDL_SetWindowPosition(window_, r.x, r.y);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w > 0 ? w : 1;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h > 0 ? h : 1;
}

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace tf
