// What the render module asks of a graphics backend each frame. The GL backend draws; the null
// backend (headless runs and tests) draws nothing and captures nothing. Everything that must
// work without GL (culling, sorting, bounds, camera maths) happens in the module, not here.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Camera;
class Draw2D;
class Window;

struct DirectionalLightData {
  Vector3 direction{0, 0, 1};  // the way the light travels
  Color color{1, 1, 1, 1};     // colour times intensity
  int cullingMask = -1;        // the layers it lights
};

// The lights one draw item is lit by: up to four indices into FrameLighting::lights.
struct LightSet {
  uint8_t count = 0;
  uint8_t index[4] = {0, 0, 0, 0};
  bool operator==(const LightSet& o) const {
    return count == o.count && std::equal(index, index + count, o.index);
  }
};

// Scene lighting and fog for one camera's drawing.
struct FrameLighting {
  Color ambient{0.5f, 0.5f, 0.5f, 1};  // colour times intensity
  std::vector<DirectionalLightData> lights;  // every directional light that shines, brightest first
  // DrawItem::lightSet indexes these; set 0 holds the brightest lights that light every layer.
  std::vector<LightSet> lightSets{LightSet{}};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
};

struct RenderStats {
  int cameras = 0;
  int visibleItems = 0;  // draw items after culling
  int culled = 0;        // renderers left out by layer or frustum
  int drawCalls = 0;     // backend draw calls (0 for the null backend)
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool isNull() const = 0;
  // Size of what is drawn into, in pixels.
  virtual int targetWidth() const = 0;
  virtual int targetHeight() const = 0;
  virtual void BeginFrame() {}
  // After the frame's GUI: hands the frame to the window.
  virtual void EndFrame() {}
  // Items arrive sorted; the backend may merge neighbours that share mesh and material.
  virtual void DrawCamera(const Camera& camera, const FrameLighting& lighting, const std::vector<DrawItem>& items,
                          RenderStats& stats) = 0;
  virtual void DrawGui(const Draw2D& list, RenderStats& stats) = 0;
  // The current frame's pixels, RGBA8, row 0 on top. False when there is nothing to read.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

std::unique_ptr<RenderBackend> MakeNullBackend();
// Null (logged) when the window has no usable GL context.
std::unique_ptr<RenderBackend> MakeGLBackend(Window& window);

}  // namespace tf
