// Lanedash, headless, in the real "Main" scene at level 100:
// - BM_LanedashPlayFrame: one frame of play (the whole world steps) with the road's segments
//   streaming and two full rows of vehicles (fill chance 0.99) carried down the road by their
//   clips, their pass sounds and trigger checks; the traffic is lifted over the road so no
//   vehicle ends the run, and the distance is held so the run never finishes. Its baseline in
//   the same run, BM_LanedashMenuFrame, is one frame of the main menu in the same world.
// - BM_LanedashRowSpawn: one traffic row spawned at fill chance 0.99 (the row's copy, its clip
//   started, its slots filled with vehicle copies) and destroyed again.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/lanedash/LD_Car.h"
#include "games/lanedash/LD_RunRules.h"
#include "games/lanedash/LanedashView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHeldDistance = 300;  // under level 100's 312: fill chance 0.99, never finished

struct Run {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::LanedashView* view = nullptr;
  std::string error;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) input->StepFrame(kFrame);
  }
  bool Launch() {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup
    tf::PlayerPrefs::SetInt("LD_Level", 100);
    tf::Random::InitState(39);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(5);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = tf::LanedashView::Of(controller);
    if (!view) error = "no Lanedash view";
    return view != nullptr;
  }
  bool Play() {
    controller->TransitionToState(tf::MainController::State::Lanedash);
    for (int i = 0; i < 1200 && view->GetState() != tf::GameBaseView::State::InGame; ++i) input->StepFrame(kFrame);
    if (view->GetState() != tf::GameBaseView::State::InGame) {
      error = "the run never started";
      return false;
    }
    view->trafficRoot->transform().SetLocalPosition(tf::Vector3(0, 60, 0));
    view->playDistance = kHeldDistance;
    // Two rows spawned at the held distance: both full but for about one slot in a hundred.
    for (int i = 0; i < 600 && !(view->trafficTile1 && view->trafficTile2); ++i) {
      view->playDistance = kHeldDistance;
      input->StepFrame(kFrame);
    }
    return true;
  }
};

void BM_LanedashPlayFrame(benchmark::State& state) {
  auto run = std::make_unique<Run>();
  if (!run->Launch() || !run->Play()) {
    state.SkipWithError(run->error.c_str());
    return;
  }
  for (auto _ : state) {
    run->view->playDistance = kHeldDistance;
    run->input->StepFrame(kFrame);
  }
  state.counters["segments"] = static_cast<double>(run->view->highwayArray.size());
  int vehicles = 0;
  for (const tf::Ref<tf::GameObject>* row : {&run->view->trafficTile1, &run->view->trafficTile2})
    if (tf::GameObject* g = row->Get()) vehicles += static_cast<int>(g->GetComponentsInChildren<tf::LD_Car>(false).size());
  state.counters["vehicles"] = vehicles;
}
BENCHMARK(BM_LanedashPlayFrame)->Unit(benchmark::kMicrosecond);

void BM_LanedashMenuFrame(benchmark::State& state) {
  auto run = std::make_unique<Run>();
  if (!run->Launch()) {
    state.SkipWithError(run->error.c_str());
    return;
  }
  for (auto _ : state) run->input->StepFrame(kFrame);
}
BENCHMARK(BM_LanedashMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_LanedashRowSpawn(benchmark::State& state) {
  auto run = std::make_unique<Run>();
  if (!run->Launch()) {
    state.SkipWithError(run->error.c_str());
    return;
  }
  run->view->playDistance = tf::LD_RunRules::kFullDistance;  // fill chance 0.99 at level 100
  int spawned = 0;
  for (auto _ : state) {
    tf::GameObject* row = run->view->SpawnRow();
    benchmark::DoNotOptimize(row);
    run->world.Destroy(row);
    if (++spawned % 32 == 0) {
      state.PauseTiming();
      run->input->StepFrame(kFrame);  // the destroyed rows go at the end of the frame
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LanedashRowSpawn)->Unit(benchmark::kMicrosecond);

}  // namespace
