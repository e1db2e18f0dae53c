// The colony on the full-window map (200 x 200 = 40,000 tiles, built in code under the colony
// root of the real "Main", headless), one core:
//   BM_ColonyLaunch          the colony's part of the launch: LoadData, then the view's Init
//                            (CreateMap with every tile's key reads from the preloaded store);
//   BM_ColonySaveAllNew      SaveData with every key new and nine droid records, flushed to a
//                            file store;
//   BM_ColonySave100Changed  SaveData and flush after 100 tiles changed (the store writes only
//                            the values that changed);
//   BM_SortTilesByDistance   the nearest-first sort, in n log n (fast) beside the selection sort
//                            it must match (plain), on 2,000 tiles of a 20 x 20 square: full of ties;
//   BM_FindNewDigsite        a droid's search for work on the full-window map with every tile
//                            under construction and 9 droids claiming the nearest ones;
//   BM_ColonyAgentsFrame     a whole frame of the shown colony on the shipped map with 9 droids and
//                            21 viruses at work (agents, their navigation, animators, physics).
//   BM_ColonyCatchUp30Days   the catch-up after 30 days away (capped at 260000 s) on the full-window
//                            map with 9 droids, at capacity 14400 and 100800 (arg 0), tiles inited
//                            or not (arg 1);
//   BM_GetCollectibleCoins   the menu's coin read on that map (its catch-up and the sum);
//   BM_ColonyFirstShow       the first showing of that map (every tile's Init and the catch-up);
//   BM_ColonyFrame           a whole frame of the shown colony on that map with 9 droids and 21
//                            viruses, headless;
//   BM_WorkshopFrame         a frame of the shown colony with the workshop open (time scale 0, the
//                            turntable, a redraw), on the shipped map.
// Run: build/ci/bench/droidcolony/tf_droidcolony_bench (taskset -c N for one core).
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "games/droidcolony/DC_AI.h"
#include "games/droidcolony/DC_Droid.h"
#include "games/droidcolony/DC_TileQueries.h"
#include "games/droidcolony/DroidcolonyView.h"
#include "shell/controller/MainController.h"
#include "tests/games/droidcolony/DC_FullMap.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

  tf::InputModule* input = nullptr;

  bool Open(benchmark::State& state, bool fullMap = true) {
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
    input = world->GetModule<tf::InputModule>();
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
    if (fullMap) tf::test::BuildFullWindowMap(*world, *view);
    Launch();
    view->SaveData();  // every tile's keys in the store from here on
    store->SaveAndWait();
    return true;
  }
  void Launch() {
    view->LoadData();
    view->Init(controller, nullptr);
  }
  // Shows the colony and runs until the transition is over.
  void Show() {
    controller->TransitionToState(tf::MainController::State::Droidcolony);
    for (int i = 0; i < 600 && (controller->state != tf::MainController::State::Droidcolony || controller->IsInTransition()); ++i)
      input->StepFrame(kFrame);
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
    // The seeded droid and eight built ones: nine records, the most the colony keeps at once.
    for (int d = 1; d < 9; ++d) c.view->DeployDroid(19998 - d, 3, d, 0, 1, 2);
    state.ResumeTiming();
    c.view->SaveData();
    c.store->SaveAndWait();
    keys = c.store->Count();
  }
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["droids"] = static_cast<double>(c.view->Droids().size());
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

struct SortTile {
  int x = 0, z = 0;
  int GetPositionX() const { return x; }
  int GetPositionZ() const { return z; }
};

void BM_SortTilesByDistance(benchmark::State& state) {
  const bool fast = state.range(0) == 1;
  std::mt19937 rng(3);
  std::vector<SortTile> pool(2000);
  for (SortTile& t : pool) t = {static_cast<int>(rng() % 20), static_cast<int>(rng() % 20)};
  std::vector<SortTile*> input;
  for (SortTile& t : pool) input.push_back(&t);
  std::vector<SortTile*> reference = input, list;
  tf::DC_TileQueries::SelectionSortByDistance(reference, 10, 10);
  for (auto _ : state) {
    list = input;
    if (fast) tf::DC_TileQueries::SortByDistance(list, 10, 10);
    else tf::DC_TileQueries::SelectionSortByDistance(list, 10, 10);
    benchmark::DoNotOptimize(list.data());
  }
  if (list != reference) state.SkipWithError("the order differs from the selection sort's");
  state.SetLabel(fast ? "fast" : "plain selection sort");
}
BENCHMARK(BM_SortTilesByDistance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FindNewDigsite(benchmark::State& state) {
  Colony c;
  if (!c.Open(state)) return;
  for (tf::DC_Tile* t : c.view->Tiles()) t->SetRubble(-30, 1, true, true);
  c.view->availableEnergy = 0;  // the droids stand still
  c.Show();
  std::vector<tf::DC_Droid*> droids;
  for (int i = 0; i < 9; ++i)
    if (tf::GameObject* g = c.view->DeployDroid(20000, 0, 0, 0, 1, 2)) droids.push_back(g->GetComponent<tf::DC_Droid>());
  if (droids.size() != 9) {
    state.SkipWithError("no droid template");
    return;
  }
  c.view->SetActionFlagTile(nullptr);
  for (auto _ : state) droids.back()->FindNewDigsite(true);
  state.counters["construction_tiles"] = static_cast<double>(c.view->GetConstructionTiles().size());
}
BENCHMARK(BM_FindNewDigsite)->Unit(benchmark::kMicrosecond);

void BM_ColonyAgentsFrame(benchmark::State& state) {
  Colony c;
  if (!c.Open(state, false)) return;
  c.view->availableEnergy = 86400;
  c.Show();
  const auto& tiles = c.view->Tiles();
  std::mt19937 rng(9);
  auto spread = [&] { return tiles[rng() % tiles.size()]; };
  while (c.view->Droids().size() < 9) {
    tf::DC_Tile* t = spread();
    c.view->DeployDroid(t->GetPositionX(), t->GetPositionZ(), static_cast<int>(rng() % 11), 0, 1, 2);
  }
  for (int i = 0; i < 120; ++i) c.input->StepFrame(kFrame);
  for (auto _ : state) {
    state.PauseTiming();
    c.view->availableEnergy = 86400;
    while (c.view->Viruses().size() < 21) {
      tf::DC_Tile* t = spread();
      c.view->DeployVirus(t->GetPositionX(), t->GetPositionZ(), rng() % 10 == 0 ? 4 : 0);
    }
    state.ResumeTiming();
    c.input->StepFrame(kFrame);
  }
  state.counters["droids"] = static_cast<double>(c.view->Droids().size());
  state.counters["viruses"] = static_cast<double>(c.view->Viruses().size());
}
BENCHMARK(BM_ColonyAgentsFrame)->Unit(benchmark::kMicrosecond);

// Nine droids on the map, of every kind, spread from the centre.
void FillDroids(Colony& c) {
  for (int d = static_cast<int>(c.view->Droids().size()); d < 9; ++d) c.view->DeployDroid(19995 + d, 4, d, 0, 1, 2);
}

void BM_ColonyCatchUp30Days(benchmark::State& state) {
  Colony c;
  if (!c.Open(state)) return;
  const int capacity = state.range(0) == 0 ? 14400 : 100800;
  if (state.range(1) == 1) c.Show();
  tf::GameBaseView::DisableTutorial("DC_Recharge");
  const tf::DateTime now = *tf::DateTime::FromParts(2026, 12, 1, 12, 0, 0);
  tf::WallClock::SetFixed(now);
  for (auto _ : state) {
    state.PauseTiming();
    FillDroids(c);
    c.view->baseEnergyTime = capacity;
    c.view->availableEnergy = static_cast<float>(capacity);
    tf::PlayerPrefs::SetString(tf::DroidcolonyView::kLastTickTimeKey, tf::FormatCulture(now.AddSeconds(-30 * 86400)));
    state.ResumeTiming();
    c.view->FastForward(false);
  }
  tf::WallClock::UseSystem();
  state.counters["tiles"] = static_cast<double>(c.view->Tiles().size());
}
BENCHMARK(BM_ColonyCatchUp30Days)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_GetCollectibleCoins(benchmark::State& state) {
  Colony c;
  if (!c.Open(state)) return;
  tf::GameBaseView::DisableTutorial("DC_Recharge");
  for (tf::DC_Tile* t : c.view->Tiles()) t->SetCoins(static_cast<float>(t->GetPositionX() % 7) * 0.6f);
  int coins = 0;
  for (auto _ : state) benchmark::DoNotOptimize(coins = c.view->GetCollectibleCoins());
  state.counters["coins"] = coins;
}
BENCHMARK(BM_GetCollectibleCoins)->Unit(benchmark::kMillisecond);

void BM_ColonyFirstShow(benchmark::State& state) {
  Colony c;
  if (!c.Open(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    c.Launch();  // a new launch: no tile inited
    state.ResumeTiming();
    c.view->ShowView();
    state.PauseTiming();
    c.view->HideView();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ColonyFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ColonyFrame(benchmark::State& state) {
  Colony c;
  if (!c.Open(state)) return;
  tf::GameBaseView::DisableTutorial("DC_Recharge");
  tf::GameBaseView::DisableTutorial("DC_Build");
  c.view->availableEnergy = 86400;
  c.Show();
  FillDroids(c);
  std::mt19937 rng(9);
  for (int i = 0; i < 120; ++i) c.input->StepFrame(kFrame);
  for (auto _ : state) {
    state.PauseTiming();
    c.view->availableEnergy = 86400;
    while (c.view->Viruses().size() < 21)
      c.view->DeployVirus(19990 + static_cast<int>(rng() % 20), -10 + static_cast<int>(rng() % 20), rng() % 10 == 0 ? 4 : 0);
    state.ResumeTiming();
    c.input->StepFrame(kFrame);
  }
  state.counters["droids"] = static_cast<double>(c.view->Droids().size());
  state.counters["viruses"] = static_cast<double>(c.view->Viruses().size());
}
BENCHMARK(BM_ColonyFrame)->Unit(benchmark::kMicrosecond);

void BM_WorkshopFrame(benchmark::State& state) {
  Colony c;
  if (!c.Open(state, false)) return;
  c.Show();
  c.view->OnBuildDroid();
  for (int i = 0; i < 10; ++i) c.input->StepFrame(kFrame);
  for (auto _ : state) {
    c.view->UpdateBuildDroidGUI();
    c.input->StepFrame(kFrame);
  }
  state.counters["open"] = c.view->IsBuildDroidGUIOpen() ? 1 : 0;
}
BENCHMARK(BM_WorkshopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
