// Store speed on the real disk: a flush of 120,000 changed keys and an Open that loads (and
// checks) a store of 60 keys (about the game's own), 1,000, 10,000 and 120,000 keys, and of
// 120,000 keys a tenth of them doubles (BM_Open120kKeys). The file
// lives in TF_BENCH_DIR when set, else the system temp folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr int kKeys = 120000;

std::filesystem::path BenchDir(const char* name) {
  const char* env = std::getenv("TF_BENCH_DIR");
  const std::filesystem::path base = env ? env : std::filesystem::temp_directory_path();
  auto dir = base / ("tf_bench_store_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  return dir;
}

// Keys shaped like game data: a third each of ints, floats and strings; with `doubles`, every
// tenth key a double instead (an egg's age and warmth).
void Fill(tf::KeyValueStore& store, int round, int keys = kKeys, bool doubles = false) {
  for (int i = 0; i < keys; ++i) {
    const std::string id = std::to_string(i);
    if (doubles && i % 10 == 9) {
      store.SetDouble("Age_" + id, static_cast<double>(round) + static_cast<double>(i) / 60.0);
      continue;
    }
    switch (i % 3) {
      case 0: store.SetInt("DC_Tile_" + id + "_-7", round * kKeys + i); break;
      case 1: store.SetFloat("Pos_" + id, static_cast<float>(round) + 0.25f * static_cast<float>(i)); break;
      default: store.SetString("Name_" + id, "value " + std::to_string(round) + "/" + id); break;
    }
  }
}

// Rounds of 120,000 changed keys over a store already holding them. `toDisk` times the whole
// way to disk (hand-over plus the writer's transaction, until it has committed); otherwise
// only what Save costs the game thread (packing the keys and handing them to the writer),
// with the previous write finished before each round.
void FlushRounds(benchmark::State& state, const char* name, bool toDisk) {
  tf::Log::SetEchoToStderr(false);
  const auto dir = BenchDir(name);
  tf::KeyValueStore store(dir / "store.sqlite3");
  Fill(store, 0);
  store.SaveAndWait();
  int round = 1;
  for (auto _ : state) {
    state.PauseTiming();
    if (!store.WaitForWrites()) state.SkipWithError("write failed");
    Fill(store, round++);
    state.ResumeTiming();
    if (!(toDisk ? store.SaveAndWait() : store.Save())) state.SkipWithError("Save failed");
  }
  state.counters["keys"] = kKeys;
  store.Close();
  std::filesystem::remove_all(dir);
}

void BM_Flush120kChangedKeys(benchmark::State& state) { FlushRounds(state, "flush", false); }
BENCHMARK(BM_Flush120kChangedKeys)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Flush120kChangedKeysToDisk(benchmark::State& state) { FlushRounds(state, "flush_disk", true); }
BENCHMARK(BM_Flush120kChangedKeysToDisk)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A save as play makes them (a score, a level, some coins): written by Save itself, commit and
// sync included, in a store of 120,000 keys.
void BM_SaveOf20ChangedKeys(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  const auto dir = BenchDir("small");
  tf::KeyValueStore store(dir / "store.sqlite3");
  Fill(store, 0);
  store.SaveAndWait();
  int round = 1;
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) store.SetInt("Score_" + std::to_string(i), round * 100 + i);
    ++round;
    if (!store.Save()) state.SkipWithError("Save failed");
  }
  store.Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveOf20ChangedKeys)->Unit(benchmark::kMicrosecond);

// Opens a closed store of `keys` keys again and again; closing (freeing the keys) is not timed.
void OpenRounds(benchmark::State& state, const char* name, int keys, bool doubles = false) {
  tf::Log::SetEchoToStderr(false);
  const auto dir = BenchDir(name);
  const auto path = dir / "store.sqlite3";
  {
    tf::KeyValueStore store(path);
    Fill(store, 0, keys, doubles);
    store.Save();
  }
  tf::KeyValueStore store;
  for (auto _ : state) {
    store.Open(path);
    state.PauseTiming();
    if (store.Count() != static_cast<std::size_t>(keys)) state.SkipWithError("keys missing");
    store.Close();
    state.ResumeTiming();
  }
  state.counters["keys"] = keys;
  std::filesystem::remove_all(dir);
}

void BM_OpenKeys(benchmark::State& state) {
  OpenRounds(state, "open_n", static_cast<int>(state.range(0)));
}
BENCHMARK(BM_OpenKeys)->Unit(benchmark::kMillisecond)->Arg(60)->Arg(1000)->Arg(10000)->Arg(kKeys);

// A tenth of the keys are doubles.
void BM_Open120kKeys(benchmark::State& state) { OpenRounds(state, "open", kKeys, true); }
BENCHMARK(BM_Open120kKeys)->Unit(benchmark::kMillisecond);

// A read during play: one lookup in a store of 120k keys.
void BM_GetIntFrom120k(benchmark::State& state) {
  tf::KeyValueStore store;
  Fill(store, 0);
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; i += 3) keys.push_back("DC_Tile_" + std::to_string(i) + "_-7");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i]));
    i = (i + 7919) % keys.size();
  }
}
BENCHMARK(BM_GetIntFrom120k);

}  // namespace
