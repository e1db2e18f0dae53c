// The colony on the full-window map (200 x 200 = 40,000 tiles, built in code under the colony
// root of the real "Main", headless), one core:
//   BM_ColonyLaunch          the colony's part of the launch: LoadData, then the view's Init
//                            (CreateMap with every tile's key reads from the preloaded store);
//   BM_ColonySaveAllNew      SaveData with every key new, flushed to a file store;
//   BM_ColonySave100Changed  SaveData and flush after 100 tiles changed (the store writes only
//                            the values that changed).
// Run: build/ci/bench/droidcolony/tf_droidcolony_bench (taskset -c N for one core).
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "games/droidcolony/DroidcolonyView.h"
#include "shell/controller/MainController.h"
#include "tests/games/droidcolony/DC_FullMap.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// "Main" loaded headless over a file store in a scratch folder, the colony's view and the
// full-window map it was launched on.
struct Colony {
  std::filesystem::path dir;
  std::unique_ptr<tf::KeyValueStore> store;
  std::unique_ptr<tf::World> world;
  tf::MainController* controller = nullptr;
  tf::DroidcolonyView* view = nullptr;

  bool Open(benchmark::State& state) {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    dir = std::filesystem::temp_directory_path() / ("dc_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    store = std::make_unique<tf::KeyValueStore>(dir / "store.sqlite3");
    tf::KeyValueStore::SetCurrent(store.get());
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::Random::InitState(5);
    world = std::make_unique<tf::World>();
    tf::AddRegisteredModules(*world, tf::ModuleContext{});
    auto* input = world->GetModule<tf::InputModule>();
    world->GetModule<tf::SceneManager>()->LoadScene("Start");
    for (int i = 0; i < 3; ++i) input->StepFrame(kFrame);
    tf::GameObject* tagged = world->FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = controller ? dynamic_cast<tf::DroidcolonyView*>(controller->GetGameView(tf::MainController::State::Droidcolony))
                      : nullptr;
    if (!view) {
      state.SkipWithError("no Droidcolony view");
      return false;
    }
    tf::test::BuildFullWindowMap(*world, *view);
    Launch();
    view->SaveData();  // every tile's keys in the store from here on
    store->SaveAndWait();
    return true;
  }
  void Launch() {
    view->LoadData();
    view->Init(controller, nullptr);
  }
  ~Colony() {
    world.reset();
    tf::KeyValueStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_ColonyLaunch(benchmark::State& state) {
  Colony c;
  if (!c.Open(state)) return;
  for (auto _ : state) c.Launch();
  state.counters["tiles"] = static_cast<double>(c.view->Tiles().size());
}
BENCHMARK(BM_ColonyLaunch)->Unit(benchmark::kMillisecond);

void BM_ColonySaveAllNew(benchmark::State& state) {
  Colony c;
  if (!c.Open(state)) return;
  size_t keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.store->DeleteAll();
    c.store->SaveAndWait();
    c.Launch();  // tiles launched over an empty store: every key is new
    state.ResumeTiming();
    c.view->SaveData();
    c.store->SaveAndWait();
    keys = c.store->Count();
  }
  state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_ColonySaveAllNew)->Unit(benchmark::kMillisecond);

void BM_ColonySave100Changed(benchmark::State& state) {
  Colony c;
  if (!c.Open(state)) return;
  const auto& tiles = c.view->Tiles();
  size_t next = 0;
  float level = 0;
  for (auto _ : state) {
    state.PauseTiming();
    level = level > 50 ? -50 : level + 1;
    for (int i = 0; i < 100; ++i) tiles[(next++ * 397) % tiles.size()]->SetRubble(level, 1, true, true);
    state.ResumeTiming();
    c.view->SaveData();
    c.store->SaveAndWait();
  }
}
BENCHMARK(BM_ColonySave100Changed)->Unit(benchmark::kMillisecond);

}  // namespace
