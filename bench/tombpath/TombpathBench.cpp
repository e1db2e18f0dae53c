// The Tombpath maze generator at the largest maze the game asks for (depth 506, three floors:
// 25 x 25 x 3 cells). Each repetition is one seed, so the aggregates are over 200 mazes:
// median and slowest are the figures that matter (generation runs inside one frame).
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "games/tombpath/TP_EngineMazeRandom.h"
#include "games/tombpath/TP_MazeCore.h"
#include "games/tombpath/TP_SmartMaze.h"
#include "games/tombpath/TombpathView.h"
#include "toolkit/SharedFunctions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kSeeds = 200;

double Slowest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// The scene file of the maze alone; its view's buttons name the controller, which lives in
// another file of "Main": an object of that name stands in for it.
tf::GameObject* LoadMazeTemplate(tf::World& world) {
  world.CreateObject("MainController");
  tf::SceneLoadResult scene = tf::SceneLoader::Load(world, tf::SceneLoader::DefaultScenesRoot(), "main/tombpath.json");
  return scene.ok ? scene.Find("TP_Maze") : nullptr;
}

// The pure generator: carving to the piece list, no scene.
void BM_TombpathMazeCore(benchmark::State& state) {
  static uint32_t seed = 0;
  tf::Random::InitState(++seed);
  tf::TP_EngineMazeRandom random;
  tf::TP_MazeCore maze;
  for (auto _ : state) {
    maze.RunMaze(506, 3, seed % 2 == 0, true, false, false, true, true, random);
    benchmark::DoNotOptimize(maze.pieces.data());
  }
  state.counters["pieces"] = static_cast<double>(maze.pieces.size());
}
BENCHMARK(BM_TombpathMazeCore)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(kSeeds)
    ->ComputeStatistics("max", Slowest)
    ->ReportAggregatesOnly(true);

// The whole GenerateMaze of the same mazes, headless: the generator and about 2,600 template
// copies under the hidden fragments. Only the call is timed (the scene load and the maze
// copy's removal are not).
void BM_TombpathGenerateMaze(benchmark::State& state) {
  static uint32_t seed = 0;
  ++seed;
  tf::Log::SetEchoToStderr(false);
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  tf::GameObject* mazeTemplate = LoadMazeTemplate(world);
  if (!mazeTemplate) {
    state.SkipWithError("no maze template");
    return;
  }
  tf::GameObject* root = world.CreateObject("Root");
  size_t objects = 0;
  for (auto _ : state) {
    tf::GameObject* copy = tf::SharedFunctions::AttachTemplate(root->transform(), *mazeTemplate);
    auto* maze = copy->GetComponent<tf::TP_SmartMaze>();
    tf::Random::InitState(seed);
    const auto start = std::chrono::steady_clock::now();
    maze->GenerateMaze(506, 3, seed % 2 == 0, true, false, false, true, true);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    objects = world.ObjectCount();
    world.Destroy(copy);
    world.FlushDestroyed();
    tf::Log::Clear();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_TombpathGenerateMaze)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kSeeds)
    ->ComputeStatistics("max", Slowest)
    ->ReportAggregatesOnly(true);

// The view showing a fragment of the depth-506 maze whose floor has every fragment visited:
// all fragments hidden, the destination's pieces back, the visited ones of its floor shown
// with their doubled pieces resolved, every shown piece's enable step included. Each
// repetition switches between two fragments of the floor with the most pieces.
void BM_TombpathChangeFragment(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  tf::GameObject* mazeTemplate = LoadMazeTemplate(world);
  if (!mazeTemplate) {
    state.SkipWithError("no maze template");
    return;
  }
  tf::GameObject* root = world.CreateObject("Root");
  root->transform().SetPosition({-1000, 0, -1000});
  auto* maze = tf::SharedFunctions::AttachTemplate(root->transform(), *mazeTemplate)->GetComponent<tf::TP_SmartMaze>();
  tf::Random::InitState(506);
  maze->GenerateMaze(506, 3, false, true, false, false, true, true);
  auto* view = world.CreateObject("View")->AddComponent<tf::TombpathView>();
  view->currentMaze = maze;
  view->isFragmentVisitedByPlayer.assign(maze->fragmentsGO.size(), false);
  std::vector<int> sameFloor;
  size_t most = 0;
  for (int f = 0; f < maze->kMaxMazeFloors; ++f) {
    size_t pieces = 0;
    const std::vector<int> ids = maze->GetFloorFragments(f);
    for (int id : ids) pieces += maze->fragmentsGO[static_cast<size_t>(id)]->transform().children().size();
    if (pieces > most) {
      most = pieces;
      sameFloor = ids;
    }
  }
  for (int id : sameFloor) view->OnChangeFragment(id);
  const int a = sameFloor.front(), b = sameFloor.back();
  size_t shownPieces = 0;
  bool toA = true;
  for (auto _ : state) {
    view->OnChangeFragment(toA ? a : b);
    toA = !toA;
  }
  for (int id : sameFloor) shownPieces += maze->fragmentsGO[static_cast<size_t>(id)]->transform().children().size();
  state.counters["fragments_shown"] = static_cast<double>(sameFloor.size());
  state.counters["pieces_shown"] = static_cast<double>(shownPieces);
  tf::Log::Clear();
}
BENCHMARK(BM_TombpathChangeFragment)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(kSeeds)
    ->ComputeStatistics("max", Slowest)
    ->ReportAggregatesOnly(true);

}  // namespace
