// Rendering costs for a scene of lit boxes at 540x960:
//   BM_BuildDrawList  CPU time to cull and sort one camera's draw list (no GL), per renderer count;
//                     a third arg builds the lit list Render hands the backend, with four lights
//                     lighting every layer (1) or each masked to one of the boxes' four layers (2)
//   BM_NullFrame      a whole headless frame (World::Step with the null backend)
//   BM_GLFrame        a whole frame on the GL backend (Mesa's software renderer here), waited for
//                     with glFinish; the fps counter is frames per second, cpu_ms the time spent
//                     in World::Step before the wait (building, uniforms, submission, and Mesa's
//                     vertex processing, which runs on the calling thread)
//   BM_ShowcaseGLFrame the demo scene "RenderShowcase" (every shader, text, particles, a trail,
//                     lines and its UI canvas) on the GL backend, counted the same way
//   BM_LoadMeshAsset  reading a generated 2,000-triangle ribbon from assets/meshes (file, JSON,
//                     checks, mesh), as a game's first Assets::Get<Mesh> of it does
//   BM_CameraShake    one camera's shake step at full stress plus the shaken view it draws with
//                     (render pose and view-projection matrix)
// The GL benchmarks also report backend_ms: the part of cpu_ms spent inside the backend's calls
// (grouping, instance matrices, per-draw uniforms and material lookups together with the GL
// calls and Mesa's work on this thread). The backend computes its per-draw state inline with the
// GL calls it feeds, so that state cannot be timed apart from the driver; the remainder,
// cpu_ms - backend_ms, is the module's own work (culling, sorting, lighting, hooks), which
// BM_BuildDrawList and BM_NullFrame time alone.
// Args: renderer count, and whether meshes and materials vary (1) or repeat (0).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Gui.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tf {
namespace {

using Clock = std::chrono::steady_clock;

// Forwards to the real backend and adds up the wall time spent inside it.
class TimedBackend final : public RenderBackend {
 public:
  explicit TimedBackend(std::unique_ptr<RenderBackend> inner) : inner_(std::move(inner)) {}
  bool isNull() const override { return inner_->isNull(); }
  int targetWidth() const override { return inner_->targetWidth(); }
  int targetHeight() const override { return inner_->targetHeight(); }
  void BeginFrame() override {
    auto t0 = Clock::now();
    inner_->BeginFrame();
    Add(t0);
  }
  void DrawCamera(const Camera& camera, const FrameLighting& lighting, const std::vector<DrawItem>& items,
                  RenderStats& stats) override {
    auto t0 = Clock::now();
    inner_->DrawCamera(camera, lighting, items, stats);
    Add(t0);
  }
  void DrawGui(const Draw2D& list, RenderStats& stats) override {
    auto t0 = Clock::now();
    inner_->DrawGui(list, stats);
    Add(t0);
  }
  void EndFrame() override {
    auto t0 = Clock::now();
    inner_->EndFrame();
    Add(t0);
  }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
    return inner_->ReadPixels(rgba, width, height);
  }
  double spentMs = 0;

 private:
  void Add(Clock::time_point t0) { spentMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
  std::unique_ptr<RenderBackend> inner_;
};

std::unique_ptr<Window> MakeBenchWindow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowDesc d;
  d.hidden = true;
  d.vsync = false;
  return Window::Create(d);
}

// Times frames until the state stops; the wait for the GPU (glFinish) is outside cpu_ms.
void TimeGLFrames(benchmark::State& state, World& world, RenderModule& render, TimedBackend& timed,
                  const std::function<void(int)>& beforeFrame = {}) {
  double cpu = 0;
  timed.spentMs = 0;
  int frame = 0;
  for (auto _ : state) {
    if (beforeFrame) beforeFrame(frame++);
    auto t0 = Clock::now();
    world.Step(1.0f / 60);
    auto t1 = Clock::now();
    glFinish();
    cpu += std::chrono::duration<double, std::milli>(t1 - t0).count();
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["cpu_ms"] = cpu / n;
  state.counters["backend_ms"] = timed.spentMs / n;
  state.counters["draw_calls"] = render.stats().drawCalls;
  state.counters["visible"] = render.stats().visibleItems;
}

// Four lights for the lit draw lists: unmasked, or each lighting one of the layers 8 to 11 that
// AddFourLights spreads the boxes over.
void AddFourLights(World& world, bool masked) {
  for (int k = 0; k < 4; ++k) {
    GameObject* go = world.CreateObject("Lamp");
    go->transform().SetEulerAngles({40.0f + 10 * k, -30.0f + 20 * k, 0});
    auto* light = go->AddComponent<Light>();
    light->intensity = 0.4f + 0.1f * k;
    if (masked) light->cullingMask = 1 << (8 + k);
  }
  int i = 0;
  for (Renderer* r : Renderer::All()) r->gameObject().SetLayer(8 + i++ % 4);
}

void BuildScene(World& world, int count, bool varied) {
  GameObject* cam = world.CreateObject("Camera");
  cam->transform().SetPosition({0, 12, -30});
  cam->transform().SetEulerAngles({20, 0, 0});
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  GameObject* sun = world.CreateObject("Sun");
  sun->AddComponent<Light>();
  sun->transform().SetEulerAngles({50, -30, 0});
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < (varied ? 8 : 1); ++i) {
    auto m = std::make_shared<Material>("Diffuse");
    m->SetColor(Color(0.3f + 0.08f * i, 0.6f, 0.9f - 0.08f * i, 1));
    materials.push_back(m);
  }
  const char* meshes[] = {"Cube", "RoundedBox", "Sphere", "Cylinder"};
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int i = 0; i < count; ++i) {
    GameObject* go = world.CreateObject("Box");
    go->transform().SetPosition({(i % side - side / 2) * 1.2f, 0, (i / side) * 1.2f});
    go->transform().SetEulerAngles({0, static_cast<float>(i * 7 % 360), 0});
    go->AddComponent<MeshFilter>()->mesh = Assets::Get<Mesh>(varied ? meshes[i % 4] : "Cube");
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[i % materials.size()]);
  }
}

void BM_BuildDrawList(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Screen::SetSize(540, 960);
  World world;
  auto* render = world.AddModule<RenderModule>();
  BuildScene(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  const int64_t lights = state.range(2);
  if (lights) AddFourLights(world, lights == 2);
  Camera* cam = Camera::AllIn(world).front();
  size_t drawn = 0, sets = 1;
  FrameLighting lighting;
  for (auto _ : state) {
    const auto& items = lights ? render->BuildLitDrawList(world, *cam, lighting) : render->BuildDrawList(world, *cam);
    drawn = items.size();
    benchmark::DoNotOptimize(items.data());
  }
  if (lights) sets = lighting.lightSets.size();
  state.counters["drawn"] = static_cast<double>(drawn);
  state.counters["light_sets"] = static_cast<double>(sets);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawList)
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({5000, 0, 0})
    ->Args({1000, 0, 1})
    ->Args({1000, 0, 2})
    ->Unit(benchmark::kMicrosecond);

// A whole headless frame (null backend): the module's per-frame work without any GL.
void BM_NullFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Screen::SetSize(540, 960);
  World world;
  world.AddModule<RenderModule>();
  BuildScene(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) world.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NullFrame)->Args({1000, 0})->Unit(benchmark::kMicrosecond);

// A ribbon as tools/scenegen writes it (mesh_asset of ribbon): a strip 0.35 wide along a
// winding path, one piece per 0.1 m, numbers with five decimals.
std::string RibbonMeshText(int triangles) {
  const int pieces = triangles / 2;
  std::string v, uv, n, t;
  for (int i = 0; i <= pieces; ++i) {
    float s = 0.1f * static_cast<float>(i);
    float x = s, z = 2.0f * std::sin(s * 0.3f), dz = 0.6f * std::cos(s * 0.3f);
    float len = std::sqrt(1 + dz * dz), lx = -dz / len * 0.175f, lz = 1 / len * 0.175f;
    const float f = static_cast<float>(i) / static_cast<float>(pieces);
    v += fmt::format("{}[{:.5f},0.0,{:.5f}],[{:.5f},0.0,{:.5f}]", i ? "," : "", x + lx, z + lz, x - lx, z - lz);
    uv += fmt::format("{}[0.0,{:.5f}],[1.0,{:.5f}]", i ? "," : "", f, f);
    n += fmt::format("{}[0.0,1.0,0.0],[0.0,1.0,0.0]", i ? "," : "");
    if (i < pieces) {
      int l = 2 * i;
      t += fmt::format("{}{},{},{},{},{},{}", i ? "," : "", l, l + 2, l + 3, l, l + 3, l + 1);
    }
  }
  return "{\n  \"vertices\": [" + v + "],\n  \"triangles\": [" + t + "],\n  \"uv\": [" + uv + "],\n  \"normals\": [" +
         n + "]\n}\n";
}

void BM_LoadMeshAsset(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  const int triangles = static_cast<int>(state.range(0));
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("tf_mesh_bench_" + std::to_string(getpid()));
  fs::create_directories(root / "meshes");
  const std::string text = RibbonMeshText(triangles);
  std::ofstream(root / "meshes" / "Ribbon.json", std::ios::binary) << text;
  const std::string previous = Assets::Root();
  Assets::SetRoot(root.string());
  for (auto _ : state) {
    auto mesh = LoadMeshAsset("Ribbon");
    if (!mesh || static_cast<int>(mesh->triangles().size()) != 3 * triangles) {
      state.SkipWithError("the ribbon did not load");
      break;
    }
    benchmark::DoNotOptimize(mesh.get());
  }
  Assets::SetRoot(previous);
  fs::remove_all(root);
  state.counters["triangles"] = triangles;
  state.counters["kbytes"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_LoadMeshAsset)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A hidden GL window and a world drawing into it through a timed GL backend. Null (the
// benchmark skipped) when no GL 3.3 context can be made. The window outlives the world.
struct GLBenchWorld {
  std::unique_ptr<Window> window;
  World world;
  RenderModule* render = nullptr;
  TimedBackend* timed = nullptr;
};

std::unique_ptr<GLBenchWorld> MakeGLBenchWorld(benchmark::State& state) {
  auto bench = std::make_unique<GLBenchWorld>();
  bench->window = MakeBenchWindow();
  auto gl = bench->window ? MakeGLBackend(*bench->window) : nullptr;
  if (!gl) {
    state.SkipWithError("no GL context (SDL offscreen video driver with GL 3.3 needed)");
    return nullptr;
  }
  Screen::SetSize(bench->window->drawableWidth(), bench->window->drawableHeight());
  auto timed = std::make_unique<TimedBackend>(std::move(gl));
  bench->timed = timed.get();
  bench->render = bench->world.AddModule<RenderModule>(std::move(timed));
  return bench;
}

void BM_GLFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  auto bench = MakeGLBenchWorld(state);
  if (!bench) return;
  World& world = bench->world;
  BuildScene(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  world.Step(1.0f / 60);  // uploads
  glFinish();
  TimeGLFrames(state, world, *bench->render, *bench->timed);
}
BENCHMARK(BM_GLFrame)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo scene as its file has it, with the UI module so its canvas draws too. The trail is
// moved on a circle, as game code would move it, so it keeps recording.
void BM_ShowcaseGLFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  auto bench = MakeGLBenchWorld(state);
  if (!bench) return;
  World& world = bench->world;
  world.AddModule<GuiModule>(world);
  auto* scenes = world.AddModule<SceneManager>(world);
  if (!scenes->LoadScene("RenderShowcase") || !scenes->lastErrors().empty()) {
    std::string why = scenes->lastErrors().empty() ? "not found" : scenes->lastErrors().front().message;
    state.SkipWithError(("the RenderShowcase scene did not load: " + why).c_str());
    return;
  }
  GameObject* trail = world.Find("Trail");
  Vector3 centre = trail ? trail->transform().position() : Vector3(0, 0, 0);
  auto moveTrail = [&](int frame) {
    if (!trail) return;
    float a = static_cast<float>(frame % 3600) * 0.12f;
    trail->transform().SetPosition(centre + Vector3(std::cos(a) * 0.8f, std::sin(a) * 0.5f, 0));
  };
  for (int f = 0; f < 3; ++f) {  // uploads and the first particles
    moveTrail(f);
    world.Step(1.0f / 60);
  }
  glFinish();
  TimeGLFrames(state, world, *bench->render, *bench->timed, moveTrail);
}
BENCHMARK(BM_ShowcaseGLFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameraShake(benchmark::State& state) {
  Screen::SetSize(540, 960);
  World world;
  GameObject* go = world.CreateObject("Camera");
  go->transform().SetPosition({0, 5, -10});
  auto* camera = go->AddComponent<Camera>();
  auto* shake = go->AddComponent<CameraShake>();
  for (auto _ : state) {
    shake->AddStress(1);
    shake->Step(1.0f / 60);
    benchmark::DoNotOptimize(camera->renderPosition());
    benchmark::DoNotOptimize(camera->renderViewProjectionMatrix());
  }
}
BENCHMARK(BM_CameraShake);

}  // namespace
}  // namespace tf
