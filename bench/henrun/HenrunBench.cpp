// Henrun headless in the real "Main" scene at level 100 (target 60):
// - BM_HenrunBuildLevel: a level start, the old tiles destroyed and the whole level (59 tiles
//   with their trap, conveyor and finish components) copied under the track in one call; the
//   frame that removes the old tiles runs outside the timing.
// - BM_HenrunRunFrame: one frame of a run over that level (the pointer held on the start tile,
//   so the run never ends): the traps' timers, animators and swings, the belts, the down-ray,
//   the score bar and the whole world's step. BM_HenrunMenuFrame, the same world's frame on the
//   menu, is the baseline.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/henrun/HenrunView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using GameState = tf::GameBaseView::State;

struct Fixture {
  std::unique_ptr<tf::World> world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::HenrunView* view = nullptr;

  bool Open(benchmark::State& state, bool enter) {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(960, 540);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::PlayerPrefs::SetInt("HR_Level", 100);
    world = std::make_unique<tf::World>();
    tf::AddRegisteredModules(*world, tf::ModuleContext{});
    input = world->GetModule<tf::InputModule>();
    world->GetModule<tf::SceneManager>()->LoadScene("Start");
    for (int i = 0; i < 5; ++i) input->StepFrame(kFrame);
    tf::GameObject* tagged = world->FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = controller ? dynamic_cast<tf::HenrunView*>(controller->GetGameView(tf::MainController::State::Henrun)) : nullptr;
    if (!view) {
      state.SkipWithError("no Henrun view");
      return false;
    }
    if (!enter) return true;
    controller->TransitionToState(tf::MainController::State::Henrun);
    for (int i = 0; i < 1200 && view->GetState() != GameState::InGame; ++i) input->StepFrame(kFrame);
    if (view->GetState() != GameState::InGame) {
      state.SkipWithError("the run never started");
      return false;
    }
    return true;
  }
};

void BM_HenrunBuildLevel(benchmark::State& state) {
  Fixture f;
  if (!f.Open(state, true)) return;
  tf::InputScript script(*f.world);
  script.MouseDown(script.NextFrame(), 0, tf::Vector2(480, 270));
  f.input->StepFrame(kFrame);
  for (auto _ : state) {
    f.view->RebuildLevel();
    state.PauseTiming();
    f.input->StepFrame(kFrame);  // the old tiles go at the end of this frame
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(f.view->tiles.size());
}

void BM_HenrunRunFrame(benchmark::State& state) {
  Fixture f;
  if (!f.Open(state, true)) return;
  tf::InputScript script(*f.world);
  script.MouseDown(script.NextFrame(), 0, tf::Vector2(480, 270));
  for (int i = 0; i < 30; ++i) f.input->StepFrame(kFrame);
  for (auto _ : state) {
    if (f.view->GetState() != GameState::InGame) {
      state.SkipWithError("the run ended");
      break;
    }
    f.input->StepFrame(kFrame);
  }
  state.counters["tiles"] = static_cast<double>(f.view->tiles.size());
}

void BM_HenrunMenuFrame(benchmark::State& state) {
  Fixture f;
  if (!f.Open(state, false)) return;
  for (int i = 0; i < 30; ++i) f.input->StepFrame(kFrame);
  for (auto _ : state) f.input->StepFrame(kFrame);
}

BENCHMARK(BM_HenrunBuildLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HenrunRunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HenrunMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
