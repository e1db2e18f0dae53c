// The Tombpath maze generator at the largest maze the game asks for (depth 506, three floors:
// 25 x 25 x 3 cells). Each repetition is one seed, so the aggregates are over 200 mazes:
// median and slowest are the figures that matter (generation runs inside one frame).
#include "engine/core/Random.h"
#include "games/tombpath/TP_EngineMazeRandom.h"
#include "games/tombpath/TP_MazeCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kSeeds = 200;

double Slowest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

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

}  // namespace
