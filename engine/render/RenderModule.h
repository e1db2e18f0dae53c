// The render module (order 400): each frame it simulates particles (Animate phase, scaled
// time, or unscaled for systems that use it), records trails (Render phase, after LateUpdate moved things), then draws every enabled
// camera by depth: per camera it culls renderers by layer and frustum, sorts the draw items
// (render queue, then sortingOrder, then opaque near to far / transparent far to near, then
// creation order) and hands them to its backend. The GUI pass (gui(), filled during the frame
// by the UI module) is drawn after the cameras, in FrameEnd, or earlier by FlushGui().
// Headless worlds get the null backend: nothing is drawn, but culling, sorting, bounds and the
// camera maths behave the same. The draw list of a camera can be built on its own for tests.
#pragma once

#include "engine/core/Prefetch.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class Camera;

class RenderModule : public WorldModule {
 public:
  explicit RenderModule(std::unique_ptr<RenderBackend> backend = MakeNullBackend());
  ~RenderModule() override;

  int ModuleOrder() const override { return 400; }
  void Animate(World& world, float dt) override;
  void Render(World& world) override;
  void FrameEnd(World& world) override;

  // The screen-space draw list of this frame (cleared after it is drawn).
  Draw2D& gui() { return gui_; }
  // Draws what the GUI list holds now and clears it (the UI module may call this at GuiEnd).
  void FlushGui();

  // Culled and sorted items one camera would draw now.
  const std::vector<DrawItem>& BuildDrawList(World& world, const Camera& camera);
  // The camera's ambient light, fog and lights. With `items` (a draw list of this camera), each
  // item's lightSet is set to the lights its renderer's layer takes (Light::cullingMask).
  FrameLighting LightingFor(World& world, const Camera& camera, std::vector<DrawItem>* items = nullptr) const;
  // What Render hands the backend for one camera: the draw list with each item's lights chosen.
  const std::vector<DrawItem>& BuildLitDrawList(World& world, const Camera& camera, FrameLighting& lighting);

  // Drawing on request, for tests that take pictures of a few frames out of hundreds: while on,
  // each frame still animates, records trails, culls and fills its GUI list, but nothing reaches
  // the backend; DrawRequestedFrame() then draws the world as it stands after the last frame,
  // with that frame's GUI list, ready for CaptureScreenshot/ReadPixels. Off by default.
  void SetDrawOnRequest(bool on);
  bool drawOnRequest() const { return drawOnRequest_; }
  void DrawRequestedFrame(World& world);

  // Writes the last drawn frame (3D and GUI) to a PNG; false (logged) with the null backend or
  // when writing fails.
  bool CaptureScreenshot(const std::string& path);
  // The frame's pixels (RGBA8, row 0 on top); false with the null backend.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  // Makes App's --screenshot write this module's frames (until this module goes away). The
  // registered factory does it for the app's world.
  void InstallScreenshotHandler();

  RenderBackend& backend() { return *backend_; }
  bool headless() const { return backend_->isNull(); }
  const RenderStats& stats() const { return stats_; }

 private:
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<Prefetch::User> prefetch_;  // drawing for real: generated pixels are made ahead
  Draw2D gui_;
  std::vector<DrawItem> items_;
  void DrawCameras(World& world);

  RenderStats stats_;
  Draw2D lastGui_;  // the last frame's GUI list while drawing on request
  int frame_ = 0;
  bool drawOnRequest_ = false;
  bool ownsScreenshotHandler_ = false;
};

}  // namespace tf
