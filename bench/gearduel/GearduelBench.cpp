// The robot duel, headless, on the real scenes.
// - BM_GearduelLoad: one visit's scene work from the menu: the transition toward the duel,
//   which loads "Gearduel" beside "Main", up to the duel's first InGame frame, then the way back
//   to the menu until the duel's scene is unloaded. Beside it, BM_GoalbrawlVisitBaseline: the
//   same round trip to Goalbrawl, whose view lives in "Main" (no scene to load), so the
//   difference is what loading and unloading the duel's scene costs.
// - BM_GearduelPlayFrame: one frame of play with both robots driving and four rockets in
//   flight (kept at four: a robot fires again whenever one has landed, and neither robot ever
//   falls), beside BM_GearduelPlayFrameIdle, the same frame with both robots standing and no
//   rocket.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/gearduel/GD_Bullet.h"
#include "games/gearduel/GD_Player.h"
#include "games/gearduel/GearduelView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using tf::GameBaseView;
using tf::MainController;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRockets = 4;

struct Run {
  tf::World world;
  tf::InputModule* input = nullptr;
  MainController* controller = nullptr;
  std::optional<tf::InputScript> script;
  std::string error;
  int frames = 0;

  bool Frames(int limit, const std::function<bool()>& until) {
    for (int i = 0; i < limit; ++i) {
      if (until()) return true;
      input->StepFrame(kFrame);
      ++frames;
    }
    return until();
  }
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
  bool Open() {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the menu
    tf::PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);
    tf::Random::InitState(34);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    script.emplace(world);
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    input->StepFrames(2, kFrame);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<MainController>() : nullptr;
    return controller || Fail("Main did not load");
  }
  tf::GearduelView* Duel() const {
    auto views = world.FindObjectsOfType<tf::GearduelView>();
    return views.empty() ? nullptr : views.front();
  }
  bool Menu() const { return controller->state == MainController::State::MainMenu && !controller->IsInTransition(); }
  bool ToMenu() {
    controller->TransitionToState(MainController::State::MainMenu);
    return Frames(600, [&] { return Menu() && !controller->IsDuelSceneLoaded(); }) || Fail("the menu never came back");
  }
  bool ToDuel() {
    controller->TransitionToState(MainController::State::Gearduel);
    return Frames(600, [&] {
             tf::GearduelView* v = Duel();
             return v && v->GetState() == GameBaseView::State::InGame;
           }) ||
           Fail("the duel never started a round");
  }
  bool ToGoalbrawl() {
    GameBaseView* v = controller->GetGameView(MainController::State::Goalbrawl);
    if (!v) return Fail("no Goalbrawl view");
    controller->TransitionToState(MainController::State::Goalbrawl);
    return Frames(600, [&] { return v->GetState() != GameBaseView::State::None; }) || Fail("Goalbrawl never started");
  }
};

void Visit(benchmark::State& state, bool duel) {
  Run run;
  if (!run.Open()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  int visits = 0;
  for (auto _ : state) {
    if (!(duel ? run.ToDuel() : run.ToGoalbrawl()) || !run.ToMenu()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    ++visits;
  }
  state.counters["frames"] = visits ? static_cast<double>(run.frames) / visits : 0.0;
}

void BM_GearduelLoad(benchmark::State& state) { Visit(state, true); }
void BM_GoalbrawlVisitBaseline(benchmark::State& state) { Visit(state, false); }

void Play(benchmark::State& state, bool busy) {
  Run run;
  if (!run.Open() || !run.ToDuel()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  tf::GearduelView* view = run.Duel();
  tf::GD_Player* robots[2] = {view->BottomRobot(), view->TopRobot()};
  const tf::Vector3 starts[2] = {robots[0]->startingPosition, robots[1]->startingPosition};
  if (busy) {
    // Both players hold their stick forward-right by the keys.
    const int f = run.script->NextFrame();
    run.script->KeyDown(f, tf::KeyCode::W).KeyDown(f, tf::KeyCode::D);
    run.script->KeyDown(f, tf::KeyCode::UpArrow).KeyDown(f, tf::KeyCode::RightArrow);
    run.input->StepFrames(2, kFrame);
  }
  int next = 0;
  auto hold = [&] {
    for (int i = 0; i < 2; ++i) {
      robots[i]->Health = 100;
      // Back to the start before they meet or reach a wall.
      if (tf::Distance(robots[i]->transform().position(), starts[i]) > 6.0f) robots[i]->transform().SetPosition(starts[i]);
    }
    if (!busy) return;
    for (size_t n = run.world.FindObjectsOfType<tf::GD_Bullet>().size(); n < kRockets; ++n) {
      tf::GD_Player* shooter = robots[next++ % 2];
      shooter->rocketsAvailable = 4;
      shooter->Shoot();
    }
  };
  hold();
  run.input->StepFrame(kFrame);
  size_t inFlight = 0;
  double moving = 0;
  for (auto _ : state) {
    hold();
    inFlight += run.world.FindObjectsOfType<tf::GD_Bullet>().size();
    moving += tf::Magnitude(robots[0]->velocity) > 0.5f && tf::Magnitude(robots[1]->velocity) > 0.5f;
    run.input->StepFrame(kFrame);
  }
  state.counters["rockets"] = static_cast<double>(inFlight) / static_cast<double>(state.iterations());
  state.counters["moving"] = moving / static_cast<double>(state.iterations());
  if (view->GetState() != GameBaseView::State::InGame) state.SkipWithError("the round ended");
}

void BM_GearduelPlayFrame(benchmark::State& state) { Play(state, true); }
void BM_GearduelPlayFrameIdle(benchmark::State& state) { Play(state, false); }

BENCHMARK(BM_GoalbrawlVisitBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GearduelLoad)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GearduelPlayFrameIdle)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_GearduelPlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
