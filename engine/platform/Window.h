// The desktop window with its OpenGL 3.3 core context (SDL2). Headless runs make no window.
// The logical screen is the window's drawable size; Resize keeps the GL context.
// Works under Xvfb and with SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen, EGL).
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace tf {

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
