// Navigation surfaces and agents, on cells at the colony's coordinates (x 19900..20099,
// z -100..99): building the whole 200 x 200 window, building a map the size of the shipped
// colony (about 1,600 cells, a disc with rubble holes), rebuilding after one cell changed, and
// 30 agents re-aimed every frame on that map (mean frame, and the slowest of 600 frames as
// max_frame_ms, wall clock, and max_frame_cpu_ms, this thread's CPU time, which a busy machine
// preempting the run does not inflate). Targets: 100 ms, 10 ms, 2 ms, and 0.3 ms mean / 2 ms
// slowest.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCentreX = 20000;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::vector<tf::NavCell> Window() {
  std::vector<tf::NavCell> cells;
  for (int z = -100; z < 100; ++z)
    for (int x = 19900; x < 20100; ++x) cells.push_back({static_cast<float>(x), static_cast<float>(z)});
  return cells;
}

// A disc of about 1,600 cells round the motherbase with 2 x 2 rubble holes here and there.
bool IsRubble(int x, int z) {
  int bx = (x - kCentreX + 64) / 5, bz = (z + 64) / 5;
  unsigned h = static_cast<unsigned>(bx * 73856093) ^ static_cast<unsigned>(bz * 19349663);
  return (h % 5 == 0) && ((x - kCentreX + 64) % 5 < 2) && ((z + 64) % 5 < 2);
}

std::vector<tf::NavCell> ColonyMap() {
  std::vector<tf::NavCell> cells;
  for (int z = -25; z <= 25; ++z)
    for (int x = kCentreX - 25; x <= kCentreX + 25; ++x) {
      float dx = static_cast<float>(x - kCentreX), dz = static_cast<float>(z);
      if (dx * dx + dz * dz <= 23.0f * 23.0f && !IsRubble(x, z)) cells.push_back({static_cast<float>(x), dz});
    }
  return cells;
}

void BM_NavBuildWindow(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  const auto cells = Window();
  tf::NavSurface surface;
  for (auto _ : state) benchmark::DoNotOptimize(surface.Build(cells));
  state.counters["cells"] = static_cast<double>(surface.cellCount());
  state.counters["tiles"] = surface.tileCount();
}
BENCHMARK(BM_NavBuildWindow)->Unit(benchmark::kMillisecond);

void BM_NavBuildMap(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  const auto cells = ColonyMap();
  tf::NavSurface surface;
  for (auto _ : state) benchmark::DoNotOptimize(surface.Build(cells));
  state.counters["cells"] = static_cast<double>(surface.cellCount());
  state.counters["tiles"] = surface.tileCount();
}
BENCHMARK(BM_NavBuildMap)->Unit(benchmark::kMillisecond);

// One cell of the full window dug out, then filled again, alternately: each time one full
// tile of 32 x 32 cells is rebuilt.
void BM_NavRebuildCell(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  tf::NavSurface surface;
  surface.Build(Window());
  const std::vector<tf::NavCell> cell = {{20010, 10}};
  bool removed = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(removed ? surface.SetCells(cell, {}) : surface.SetCells({}, cell));
    removed = !removed;
  }
  state.counters["tiles_rebuilt"] = static_cast<double>(surface.lastRebuiltTiles().size());
}
BENCHMARK(BM_NavRebuildCell)->Unit(benchmark::kMicrosecond);

// Half the agents chase another agent, half follow a point circling the map (through holes
// and off the edge, so destinations are snapped); every agent is re-aimed every frame.
void BM_Nav30Agents(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  tf::World world;
  auto* nav = world.AddModule<tf::NavModule>();
  nav->surface().Build(ColonyMap());
  std::vector<tf::NavMeshAgent*> agents;
  for (int i = 0; i < 30; ++i) {
    auto* a = world.CreateObject("agent")->AddComponent<tf::NavMeshAgent>();
    a->speed = 1.5f + 0.05f * static_cast<float>(i);
    float angle = static_cast<float>(i) * 0.7f;
    a->Warp({kCentreX + 18 * std::cos(angle), 0, 18 * std::sin(angle)});
    agents.push_back(a);
  }
  int frame = 0;
  double slowest = 0, slowestCpu = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const double startCpu = ThreadCpuMs();
    const float t = static_cast<float>(frame) * kFrame;
    for (int i = 0; i < 30; ++i) {
      tf::Vector3 goal;
      if (i % 2 == 0) {
        goal = agents[static_cast<size_t>((i + 7) % 30)]->transform().position();
      } else {
        float angle = 0.3f * t + static_cast<float>(i);
        float radius = 8 + static_cast<float>(i % 5) * 4;
        goal = {kCentreX + radius * std::cos(angle), 0, radius * std::sin(angle)};
      }
      agents[static_cast<size_t>(i)]->SetDestination(goal);
    }
    world.Step(kFrame);
    ++frame;
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    slowestCpu = std::max(slowestCpu, ThreadCpuMs() - startCpu);
  }
  state.counters["max_frame_ms"] = slowest;
  state.counters["max_frame_cpu_ms"] = slowestCpu;
  state.counters["frames"] = frame;
  state.counters["on_surface"] = static_cast<double>(
      std::count_if(agents.begin(), agents.end(), [](tf::NavMeshAgent* a) { return a->isOnSurface(); }));
}
BENCHMARK(BM_Nav30Agents)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
