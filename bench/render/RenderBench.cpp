// Rendering costs for a scene of lit boxes at 540x960:
//   BM_BuildDrawList  CPU time to cull and sort one camera's draw list (no GL), per renderer count
//   BM_NullFrame      a whole headless frame (World::Step with the null backend)
//   BM_GLFrame        a whole frame on the GL backend (Mesa's software renderer here), waited for
//                     with glFinish; the fps counter is frames per second, cpu_ms the time spent
//                     in World::Step before the wait (building, uniforms, submission, and Mesa's
//                     vertex processing, which runs on the calling thread)
// Args: renderer count, and whether meshes and materials vary (1) or repeat (0).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace tf {
namespace {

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
  Camera* cam = Camera::AllIn(world).front();
  size_t drawn = 0;
  for (auto _ : state) {
    const auto& items = render->BuildDrawList(world, *cam);
    drawn = items.size();
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["drawn"] = static_cast<double>(drawn);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawList)->Args({1000, 0})->Args({1000, 1})->Args({5000, 0})->Unit(benchmark::kMicrosecond);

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

void BM_GLFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowDesc d;
  d.hidden = true;
  d.vsync = false;
  auto window = Window::Create(d);
  if (!window) {
    state.SkipWithError("no GL context");
    return;
  }
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  World world;
  auto* render = world.AddModule<RenderModule>(MakeGLBackend(*window));
  BuildScene(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  world.Step(1.0f / 60);  // uploads
  glFinish();
  double cpu = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world.Step(1.0f / 60);
    auto t1 = std::chrono::steady_clock::now();
    glFinish();
    cpu += std::chrono::duration<double, std::milli>(t1 - t0).count();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = render->stats().drawCalls;
}
BENCHMARK(BM_GLFrame)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tf
