// The base of every component that draws in the 3D pass (meshes, quads, lines, trails,
// particles, 3D text). A renderer lists its materials, reports world bounds for culling (no GL
// needed), and hands the render module one draw item per material each time a camera draws.
// Materials: sharedMaterial() is what the renderer draws with; material() replaces it on
// first use by a copy named name + " (Instance)" that only this renderer uses, leaving the
// shared asset untouched. A copied renderer (Instantiate) makes its own instance again.
// Enabled renderers of every world are listed in one registry the render module reads.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tf {

class Camera;
class Material;
class Mesh;
struct RibbonPoint;
class Renderer;
class World;

// What one camera is drawing; renderers that face the camera (lines, particles) read it.
struct RenderView {
  const Camera* camera = nullptr;
  Vector3 position{0, 0, 0};
  Vector3 forward{0, 0, 1};
  Vector3 up{0, 1, 0};
  Vector3 right{1, 0, 0};
  bool orthographic = false;
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4 model{1.0f};
  const Renderer* renderer = nullptr;
  int queue = 0;
  int sortingOrder = 0;
  float depth = 0;         // view-space depth of the bounds centre
  bool twoSided = false;   // no back-face culling
  bool mirrored = false;   // negative scale: front faces wind the other way
  uint32_t sequence = 0;   // submission order, the last tie-break
  uint16_t lightSet = 0;   // index into the camera's FrameLighting::lightSets
};

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& o);
  // Leaves the registry even when freed without OnDisable.
  ~Renderer() override;

  // The materials drawn, one draw of the geometry per entry.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  // Within a queue: lower first, before distance sorting.
  int sortingOrder = 0;

  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of the first material (made on first call; null without one).
  std::shared_ptr<Material> material();
  // Own copies of every material.
  std::vector<std::shared_ptr<Material>> materials();

  // World-space bounds for culling.
  virtual Bounds bounds() const = 0;
  // Appends what this renderer draws for the view (depth and sequence are filled by the caller).
  virtual void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) = 0;
  // Per-frame work before drawing, called by the render module: AnimateStep in the Animate
  // phase with the scaled delta (particles simulate here), BeforeRender at the start of the
  // Render phase, after LateUpdate (trails record positions here).
  virtual void AnimateStep(float /*dt*/) {}
  virtual void BeforeRender() {}
  // True when some camera drew it in the last rendered frame.
  bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ == lastRenderFrame_; }

  void OnEnable() override;
  void OnDisable() override;

  // Enabled renderers whose object is in `world`.
  static void ForEach(World& world, const std::function<void(Renderer&)>& fn);
  static const std::vector<Renderer*>& All();

  // Render module bookkeeping.
  void MarkVisible(int frame) { visibleFrame_ = frame; }
  static void SetRenderFrame(int frame) { lastRenderFrame_ = frame; }

 protected:
  // Adds an item per material with the model matrix given.
  void AddMaterialDraws(const Mesh* mesh, const Matrix4& model, std::vector<DrawItem>& out, bool twoSided = false) const;
  // A camera-facing strip through `points` (lines and trails): rebuilds `mesh` (made on first use,
  // named after the object plus `suffix`) and draws it two-sided with the renderer's materials,
  // or with the default effect material when it has none.
  void AddRibbonDraws(std::shared_ptr<Mesh>& mesh, const char* suffix, const std::vector<RibbonPoint>& points,
                      const RenderView& view, bool loop, std::vector<DrawItem>& out) const;

 private:
  std::shared_ptr<Material> Instance(size_t index);
  Transient<std::vector<const Material*>> instances_;
  int registryIndex_ = -1;
  int visibleFrame_ = -1;
  static inline int lastRenderFrame_ = 0;
};

}  // namespace tf
