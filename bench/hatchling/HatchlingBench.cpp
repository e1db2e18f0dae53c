// The egg's per-frame costs in the real "Main" scene, headless, with the wall clock pinned:
// one egg-screen frame of the view's own pass with live ageing (age, warmth and the last heat
// time written to the store every frame), the same frame with a cold egg that writes nothing
// (the baseline), and the main menu's egg reads for one frame (day, progress, phase and pile).
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/hatchling/HL_EggStore.h"
#include "games/hatchling/HatchlingView.h"
#include "shell/controller/MainController.h"
#include "shell/menu/MenuReads.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct EggWorld {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::HatchlingView* view = nullptr;

  explicit EggWorld(double heat) {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::WallClock::SetFixed(*tf::DateTime::FromParts(2026, 12, 14, 12, 0, 0));
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::HL_EggStore::SetAge(120 * 86400.0);
    tf::HL_EggStore::SetHeatDuration(heat);
    tf::HL_EggStore::SetLastBirthday(121);
    tf::HL_EggStore::UpdateLastHeatingTime();
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    for (int i = 0; i < 5; ++i) input->StepFrame(kFrame);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = tf::HatchlingView::Of(controller);
  }
  ~EggWorld() { tf::WallClock::UseSystem(); }
  bool Enter() {
    if (!view) return false;
    controller->TransitionToState(tf::MainController::State::Hatchling);
    for (int i = 0; i < 600 && (controller->IsInTransition() || view->GetState() != tf::GameBaseView::State::InGame); ++i)
      input->StepFrame(kFrame);
    for (int i = 0; i < 200 && (view->IsDayPopupShown() || view->IsBirthdayPopupShown()); ++i) input->StepFrame(kFrame);
    return !controller->IsInTransition() && view->GetState() == tf::GameBaseView::State::InGame;
  }
};

void EggScreenFrame(benchmark::State& state, double heat) {
  auto egg = std::make_unique<EggWorld>(heat);
  if (!egg->Enter()) {
    state.SkipWithError("the egg screen did not open");
    return;
  }
  for (auto _ : state) {
    egg->view->Update();  // the controller's pass over the current view: state pass and UpdateView
    tf::WallClock::Advance(kFrame);
  }
  state.counters["age"] = tf::HL_EggStore::GetAge();
}

void BM_EggScreenFrame(benchmark::State& state) { EggScreenFrame(state, tf::HL_EggRules::kMaxHeatDuration); }
// Baseline: a cold egg runs the same pass without ageing or writing the store.
void BM_EggScreenFrameCold(benchmark::State& state) { EggScreenFrame(state, 0); }

void BM_MenuEggRead(benchmark::State& state) {
  auto egg = std::make_unique<EggWorld>(10 * 3600.0);
  tf::EggMenuReads* reads = egg->view;
  if (!reads) {
    state.SkipWithError("no Hatchling view");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(reads->GetAge());
    benchmark::DoNotOptimize(reads->GetHeatDuration());
    benchmark::DoNotOptimize(reads->GetCurrentDay());
    benchmark::DoNotOptimize(reads->GetDayProgress());
    benchmark::DoNotOptimize(reads->IsHatched());
    benchmark::DoNotOptimize(reads->GetCoinsAccumulated());
  }
}

BENCHMARK(BM_EggScreenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EggScreenFrameCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuEggRead)->Unit(benchmark::kMicrosecond);

}  // namespace
