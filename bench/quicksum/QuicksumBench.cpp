// One frame of the Quicksum race, headless, in the real "Main" scene: the full tile stream in
// front of the camera, the runner's clips, the answer panel and a right answer on every new
// tile (so tiles keep being judged, recoloured, created and destroyed). The whole world steps.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/quicksum/QuicksumView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_QuicksumRaceFrame(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  tf::Screen::SetSize(540, 960);
  tf::PlayerPrefs::DeleteAll();
  tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the race
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  auto* input = world.GetModule<tf::InputModule>();
  world.GetModule<tf::SceneManager>()->LoadScene("Start");
  for (int i = 0; i < 5; ++i) input->StepFrame(kFrame);
  tf::GameObject* tagged = world.FindWithTag("MainController");
  auto* controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
  auto* view = controller ? dynamic_cast<tf::QuicksumView*>(controller->GetGameView(tf::MainController::State::Quicksum)) : nullptr;
  if (!view) {
    state.SkipWithError("no Quicksum view");
    return;
  }
  controller->TransitionToState(tf::MainController::State::Quicksum);
  for (int i = 0; i < 1200 && view->GetState() != tf::GameBaseView::State::InGame; ++i) input->StepFrame(kFrame);
  if (view->GetState() != tf::GameBaseView::State::InGame) {
    for (const auto& line : tf::Log::Lines())
      if (line.level != tf::LogLevel::Info) fprintf(stderr, "%s\n", line.text.c_str());
    state.SkipWithError(("the race never started: state " + std::to_string(static_cast<int>(view->GetState())) + ", controller " + std::to_string(static_cast<int>(controller->state))).c_str());
    return;
  }
  for (auto _ : state) {
    // An endless race: the clock and the score never end it.
    view->time = 100;
    view->score = 0;
    if (view->runnerSpeed > 20) view->runnerSpeed = 12;
    if (view->activeTile && view->activeTile->type == tf::QS_TrackTile::Type::Active && !view->answerGiven)
      view->rightAnswer == 0 ? view->OnAnswerLeft() : view->OnAnswerRight();
    input->StepFrame(kFrame);
  }
  state.counters["tiles"] = static_cast<double>(view->tiles.size());
}
BENCHMARK(BM_QuicksumRaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
