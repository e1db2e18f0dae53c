/*
 * Turns the renderer registry into one sorted draw list per camera and passes it, with the lights
 * chosen for it, to a backend. Render numbers the frame and lets renderers prepare; then each
 * camera runs its pre hooks, is culled, sorted, lit and drawn, and runs its post hooks. FrameEnd
 * draws the GUI list and closes the backend's frame. Every camera reuses items_, so a returned
 * list holds only until the next build. With drawing on request, Render stops before touching the
 * backend and DrawRequestedFrame does the whole backend frame later.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

namespace tf {

namespace {

class NullBackend final : public RenderBackend {
 public:
  bool isNull() const override { return true; }
  int targetWidth() const override { return 0; }
  int targetHeight() const override { return 0; }
  void DrawCamera(const Camera&, const FrameLighting&, const std::vector<DrawItem>&, RenderStats&) override {}
  void DrawGui(const Draw2D&, RenderStats&) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

// Depth is compared only within one queue, so a's queue settles the direction for both: of depths
// 5 and 8, an opaque queue draws 5 first and a transparent one 8. Equal depths fall back to
// sequence, which does not depend on registry order.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.depth != b.depth) return IsTransparentQueue(a.queue) ? a.depth > b.depth : a.depth < b.depth;
  return a.sequence < b.sequence;
}

// The camera's own callback runs before the component hooks, and RunPostHooks runs it after them,
// so the callback encloses them.
void RunPreHooks(Camera& camera) {
  if (camera.onPreRender) camera.onPreRender(camera);
  for (auto& c : camera.gameObject().components())
    if (c->enabled())
      if (auto* hook = dynamic_cast<CameraHook*>(c.get())) hook->OnPreRender(camera);
}

void RunPostHooks(Camera& camera) {
  for (auto& c : camera.gameObject().components())
    if (c->enabled())
      if (auto* hook = dynamic_cast<CameraHook*>(c.get())) hook->OnPostRender(camera);
  if (camera.onPostRender) camera.onPostRender(camera);
}

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = MakeNullBackend();
  if (!backend_->isNull()) prefetch_ = std::make_unique<Prefetch::User>();
}

RenderModule::~RenderModule() {
  // The handler holds this, so it has to go before the module does; a module that never installed
  // one leaves App's handler alone.
  if (ownsScreenshotHandler_) App::SetScreenshotHandler(nullptr);
}

void RenderModule::InstallScreenshotHandler() {
  App::SetScreenshotHandler([this](const std::string& path) { return CaptureScreenshot(path); });
  ownsScreenshotHandler_ = true;
}

void RenderModule::Animate(World& world, float dt) {
  Renderer::ForEach(world, [dt](Renderer& r) { r.AnimateStep(dt); });
}

const std::vector<DrawItem>& RenderModule::BuildDrawList(World& world, const Camera& camera) {
  items_.clear();
  // What is drawn follows the camera's render offset (a shake); rays and touches do not.
  RenderView view;
  view.camera = &camera;
  view.position = camera.renderPosition();
  Quaternion rot = camera.renderRotation();
  view.forward = rot * Vec3::forward;
  view.up = rot * Vec3::up;
  view.right = rot * Vec3::right;
  view.orthographic = camera.orthographic;
  auto planes = GeometryUtility::CalculateFrustumPlanes(camera.renderViewProjectionMatrix());
  for (Renderer* r : Renderer::All()) {
    GameObject& go = r->gameObject();
    if (&go.world() != &world) continue;
    if (!camera.DrawsLayer(go.layer())) {
      ++stats_.culled;
      continue;
    }
    Bounds b = r->bounds();
    if (!GeometryUtility::TestPlanesAABB(planes, b)) {
      ++stats_.culled;
      continue;
    }
    r->MarkVisible(frame_);
    size_t first = items_.size();
    r->CollectDraws(view, items_);
    // Distance along the view direction, not straight-line: with the camera at the origin looking
    // down +z, a centre at (3, 0, 4) has depth 4, not 5. All items of one renderer share it.
    float depth = Dot(b.center - view.position, view.forward);
    auto seq = static_cast<uint32_t>(r->sequence());
    for (size_t i = first; i < items_.size(); ++i) {
      items_[i].depth = depth;
      items_[i].sequence = seq;
    }
  }
  // Stable: the materials of one renderer keep their order.
  std::stable_sort(items_.begin(), items_.end(), DrawsBefore);
  return items_;
}

namespace {
// Mask 5 has bits 0 and 2 set, so it lights layers 0 and 2. The range test comes first because
// shifting a 32-bit value by 32 or more, or by a negative count, is undefined.
bool Lights(int mask, int layer) { return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer) & 1u; }

// The brightest lights (up to kMaxLights) whose masks hold `layer`; -1 picks those lighting every layer.
LightSet ChooseLights(const std::vector<DirectionalLightData>& lights, int layer) {
  LightSet set;
  for (size_t i = 0; i < lights.size() && set.count < Light::kMaxLights; ++i) {
    int mask = lights[i].cullingMask;
    if (layer < 0 ? mask == -1 : Lights(mask, layer)) set.index[set.count++] = static_cast<uint8_t>(i);
  }
  return set;
}
}  // namespace

FrameLighting RenderModule::LightingFor(World& world, const Camera& camera, std::vector<DrawItem>* items) const {
  FrameLighting l;
  const SceneSettings& s = world.ActiveScene().settings;
  l.ambient = Color(Vector3(s.ambientColor) * s.ambientIntensity, 1);
  l.fog = s.fogEnabled && camera.renderState.fogEnabled;
  l.fogColor = s.fogColor;
  l.fogDensity = s.fogDensity;
  bool masked = false;
  for (Light* light : Light::Active(world)) {
    if (light->type != LightType::Directional || light->intensity <= 0) continue;
    l.lights.push_back({light->direction(), Color(Vector3(light->color) * light->intensity, 1), light->cullingMask});
    masked |= light->cullingMask != -1;
  }
  // Brightest first, so the ones dropped past the limit matter least.
  std::stable_sort(l.lights.begin(), l.lights.end(), [](const DirectionalLightData& a, const DirectionalLightData& b) {
    return a.color.r + a.color.g + a.color.b > b.color.r + b.color.g + b.color.b;
  });
  if (l.lights.size() > 255) l.lights.resize(255);  // a set holds 8-bit indices
  l.lightSets[0] = ChooseLights(l.lights, -1);
  // With no mask other than -1, set 0 is right for every layer and the items can stay on their
  // default index 0.
  if (!masked || !items) return l;
  // One set per layer met, shared by layers that end up with the same lights (so they batch).
  int16_t setOfLayer[32];
  std::fill(std::begin(setOfLayer), std::end(setOfLayer), int16_t{-1});
  for (DrawItem& item : *items) {
    int layer = item.renderer ? item.renderer->gameObject().layer() : -1;
    if (layer < 0 || layer >= 32) continue;  // set 0
    int16_t& slot = setOfLayer[layer];
    if (slot < 0) {
      LightSet set = ChooseLights(l.lights, layer);
      auto it = std::find(l.lightSets.begin(), l.lightSets.end(), set);
      // Taken before the push: when no equal set exists, it is end() and the distance equals the
      // index the new set will get. A layer that no masked light reaches finds set 0 again.
      slot = static_cast<int16_t>(it - l.lightSets.begin());
      if (it == l.lightSets.end()) l.lightSets.push_back(set);
    }
    item.lightSet = static_cast<uint16_t>(slot);
  }
  return l;
}

const std::vector<DrawItem>& RenderModule::BuildLitDrawList(World& world, const Camera& camera,
                                                           FrameLighting& lighting) {
  BuildDrawList(world, camera);
  lighting = LightingFor(world, camera, &items_);
  return items_;
}

void RenderModule::Render(World& world) {
  ++frame_;
  Renderer::SetRenderFrame(frame_);
  stats_ = RenderStats{};
  Renderer::ForEach(world, [](Renderer& r) { r.BeforeRender(); });
  // BeforeRender has already run, so trails record their positions even in frames that are not
  // drawn; camera hooks wait for DrawRequestedFrame.
  if (drawOnRequest_) return;
  backend_->BeginFrame();
  DrawCameras(world);
}

void RenderModule::DrawCameras(World& world) {
  for (Camera* camera : Camera::AllIn(world)) {
    RunPreHooks(*camera);
    // A hook may disable its own camera.
    if (camera->isActiveAndEnabled()) {
      FrameLighting lighting;
      // items refers to items_, so the backend has to finish with it before the next camera
      // rebuilds the list.
      const auto& items = BuildLitDrawList(world, *camera, lighting);
      stats_.visibleItems += static_cast<int>(items.size());
      ++stats_.cameras;
      backend_->DrawCamera(*camera, lighting, items, stats_);
    }
    // Runs even when a pre hook disabled the camera, so every pre hook pass gets its post pass.
    RunPostHooks(*camera);
  }
}

void RenderModule::FlushGui() {
  if (drawOnRequest_) return;  // kept whole until FrameEnd
  if (!gui_.empty()) backend_->DrawGui(gui_, stats_);
  gui_.Clear();
}

void RenderModule::FrameEnd(World&) {
  if (drawOnRequest_) {
    std::swap(lastGui_, gui_);
    gui_.Clear();
    return;
  }
  FlushGui();
  backend_->EndFrame();
}

void RenderModule::SetDrawOnRequest(bool on) { drawOnRequest_ = on; }

// frame_ is not advanced, so renderers drawn here are marked with the last Render's number and
// count as visible for that frame. lastGui_ is kept, so a repeated call draws the same GUI again.
void RenderModule::DrawRequestedFrame(World& world) {
  stats_ = RenderStats{};
  backend_->BeginFrame();
  DrawCameras(world);
  if (!lastGui_.empty()) backend_->DrawGui(lastGui_, stats_);
  backend_->EndFrame();
}

bool RenderModule::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return backend_->ReadPixels(rgba, width, height);
}

bool RenderModule::CaptureScreenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!backend_->ReadPixels(rgba, w, h)) {
    LogErrorF("screenshot: nothing to capture for {} (no GL renderer)", path);
    return false;
  }
  Texture t;
  t.name = path;
  t.SetPixels(w, h, std::move(rgba));
  return t.SavePng(path);
}

TF_REGISTER_MODULE(RenderModule, 400, [](World& world, const ModuleContext& context) {
  std::unique_ptr<RenderBackend> backend;
  // A headless world skips GL without a warning; otherwise a missing window or GL context is
  // logged and the null backend stands in.
  if (!context.headless && context.window) backend = MakeGLBackend(*context.window);
  if (!backend && !context.headless) LogWarning("render: no GL backend, drawing nothing");
  auto* module = world.AddModule<RenderModule>(backend ? std::move(backend) : MakeNullBackend());
  module->InstallScreenshotHandler();
});

}  // namespace tf
