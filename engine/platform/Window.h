// The desktop window with its OpenGL 3.3 core context (SDL2). Headless runs make no window.
// The logical screen is the window's drawable size; Resize keeps the GL context.
// Works under Xvfb and with SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen, EGL).
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace tf {

// A rectangle in the desktop's screen points, origin top-left.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};
// What the window manager's decorations add on each side, in points.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Where a window whose inside is width x height points goes in a display's usable area (the
// desktop minus panels and docks): the same size when it fits with its frame, else scaled down
// keeping its aspect until it does; centred either way. The result is the inside's rectangle.
WindowRect FitWindowInto(int width, int height, const WindowRect& usable, const WindowFrame& frame = {});

struct WindowDesc {
  std::string title = "Twentyfold";
  int width = 540;
  int height = 960;
  bool hidden = false;
  bool vsync = true;
};

class Window {
 public:
  // Returns null (with the reason logged) when no window or GL 3.3 context can be made.
  static std::unique_ptr<Window> Create(const WindowDesc& desc);
  ~Window();

  void SwapBuffers();
  void Resize(int width, int height);
  // Resizes the inside to width x height points, or less when that does not fit the usable
  // area of the display the window is on (FitWindowInto), and centres it there. Drivers
  // without a real display (offscreen, dummy) take the size as it is.
  void FitToDisplay(int width, int height);
  int drawableWidth() const;
  int drawableHeight() const;
  SDL_Window* handle() const { return window_; }
  uint32_t id() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace tf
