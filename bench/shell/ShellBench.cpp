// The shell's start-up and steady cost, headless: from an empty world through the first scene
// and the "Main" scene to the first frame the menu is shown, and one frame of the menu.
// BM_LaunchToFirstMenuFrame is the warm launch: inside one process, its later iterations find
// every asset already loaded. The cold one, a fresh process each time, is tf_launch_bench
// (ColdLaunchBench.cpp).
// Consent is stored as given beforehand: with the consent popup up the controller skips its
// update passes, and a menu frame would time a menu that does not run.
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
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

#include <cstdint>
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
  tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the menu
}

bool ConsentOpen(const tf::MainController& c) {
  tf::GameObject* consent = c.GDPR.Get();
  return consent && consent->activeInHierarchy();
}

// The menu's page clip; only the menu's own update hands "rollin" over to "idle".
tf::Animation* MenuAnimation(const tf::MainController& c) {
  tf::MainMenuView* menu = c.mainMenuView.Get();
  tf::GameObject* root = menu ? menu->mainMenu.Get() : nullptr;
  return root ? root->GetComponent<tf::Animation>() : nullptr;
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
  tf::MainController* c = LaunchToMenu(world);
  if (!c) {
    state.SkipWithError("the menu never came up");
    return;
  }
  if (ConsentOpen(*c)) {
    state.SkipWithError("the consent popup is up: the menu would not update");
    return;
  }
  // The menu's own update hands its entry clip over to the resting page clip; reaching that
  // shows the menu runs, and the timed frames are then the menu at rest.
  auto* input = world.GetModule<tf::InputModule>();
  tf::Animation* anim = MenuAnimation(*c);
  for (int i = 0; i < 600 && anim && !anim->IsPlaying(tf::MainMenuView::kIdle); ++i) input->StepFrame(kFrame);
  if (!anim || !anim->IsPlaying(tf::MainMenuView::kIdle)) {
    state.SkipWithError("the menu never reached its resting page clip: its update does not run");
    return;
  }
  int64_t consentFrames = 0;
  for (auto _ : state) {
    input->StepFrame(kFrame);
    consentFrames += ConsentOpen(*c) ? 1 : 0;
  }
  if (consentFrames > 0) state.SkipWithError("the consent popup came up during the timed frames");
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
