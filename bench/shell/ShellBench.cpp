// The shell's start-up and steady cost, headless: from an empty world through the first scene
// and the "Main" scene to the first frame the menu is shown, and one frame of the menu.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/controller/MainController.h"
#include "shell/views/BaseView.h"
#include "shell/menu/MainMenuView.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs frames until the menu is up; returns the controller (null when it never came).
tf::MainController* LaunchToMenu(tf::World& world) {
  auto* input = world.GetModule<tf::InputModule>();
  world.GetModule<tf::SceneManager>()->LoadScene("Start");
  for (int i = 0; i < 10; ++i) {
    input->StepFrame(kFrame);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    auto* c = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    if (c && c->mainMenuView && c->mainMenuView->IsEnabled()) return c;
  }
  return nullptr;
}

void Prepare() {
  tf::Log::SetEchoToStderr(false);
  tf::Screen::SetSize(540, 960);
  tf::PlayerPrefs::DeleteAll();
}

void BM_LaunchToFirstMenuFrame(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    auto world = std::make_unique<tf::World>();
    tf::AddRegisteredModules(*world, tf::ModuleContext{});
    tf::MainController* c = LaunchToMenu(*world);
    if (!c) {
      state.SkipWithError("the menu never came up");
      break;
    }
    benchmark::DoNotOptimize(c);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  Prepare();
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  if (!LaunchToMenu(world)) {
    state.SkipWithError("the menu never came up");
    return;
  }
  auto* input = world.GetModule<tf::InputModule>();
  for (auto _ : state) input->StepFrame(kFrame);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
