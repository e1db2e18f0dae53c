// A hidden window with a GL context for the tests that draw, on SDL's offscreen driver unless
// the environment picks another. Tests skip (not fail) where no context can be made.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tf::test {

inline std::unique_ptr<Window> MakeTestWindow(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowDesc d;
  d.hidden = true;
  d.vsync = false;
  d.width = width;
  d.height = height;
  return Window::Create(d);
}

class GLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    window = MakeTestWindow(width, height);
    if (!window) GTEST_SKIP() << "no GL context here";
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    world = std::make_unique<World>();
    auto backend = MakeGLBackend(*window);
    if (!backend) GTEST_SKIP() << "no GL backend here";
    render = world->AddModule<RenderModule>(std::move(backend));
  }
  void TearDown() override {
    world.reset();
    window.reset();
    Screen::SetSize(540, 960);
  }

  // Runs one frame and reads it back (row 0 on top).
  std::vector<uint8_t> RenderFrame(int& w, int& h) {
    world->Step(1.0f / 60.0f);
    std::vector<uint8_t> px;
    EXPECT_TRUE(render->ReadPixels(px, w, h));
    return px;
  }

  int width = 540;
  int height = 960;
  std::unique_ptr<Window> window;
  std::unique_ptr<World> world;
  RenderModule* render = nullptr;
};

}  // namespace tf::test
