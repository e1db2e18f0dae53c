// One frame of the tower duel in play, headless, in the real "Main" scene: 30 soldiers walking
// and 10 spears flying between the two towers (update, trigger pairs, the soldiers' walk clips
// and the towers' animators), beside the same frame with the field empty as the baseline. The
// units are sent back to their start before they reach a tower, so the counts hold and no
// round ends while it runs.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/spearkeep/SK_Soldier.h"
#include "games/spearkeep/SK_Spear.h"
#include "games/spearkeep/SK_Tower.h"
#include "games/spearkeep/SpearkeepView.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSoldiers = 30;
constexpr int kSpears = 10;
// How near a unit may come to the tower it goes for before it starts over (the towers'
// triggers reach 1.2 from their middle).
constexpr float kTurnBack = 2.4f;
constexpr float kStartOver = 7.0f;

struct Field {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::SpearkeepView* view = nullptr;
  struct Unit {
    tf::Ref<tf::Transform> unit;
    tf::Vector3 start;
    tf::Ref<tf::Transform> target;
  };
  std::vector<Unit> units;
  std::string error;

  bool Frames(int n, const std::function<bool()>& until = {}) {
    for (int i = 0; i < n; ++i) {
      if (until && until()) return true;
      input->StepFrame(kFrame);
    }
    return !until || until();
  }
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }

  bool Set(bool withUnits) {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the game
    tf::PlayerPrefs::SetInt("ShowTutorial_Spearkeep", 0);
    tf::Random::InitState(99);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    auto* controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = controller ? dynamic_cast<tf::SpearkeepView*>(controller->GetGameView(tf::MainController::State::Spearkeep))
                      : nullptr;
    if (!view) return Fail("the Main scene has no Spearkeep view");
    controller->TransitionToState(tf::MainController::State::Spearkeep);
    if (!Frames(600, [&] { return view->GetState() == tf::GameBaseView::State::Intro; }))
      return Fail("the duel never reached its intro: " + view->failureReason());
    controller->sharedGUI->twoPlayerIntro->HideView();
    view->EnterState(tf::GameBaseView::State::InGame);
    Frames(1);
    if (!withUnits) return true;

    tf::SK_Tower* towers[2] = {view->player1Tower.Get(), view->player2Tower.Get()};
    for (int i = 0; i < kSoldiers; ++i) {
      tf::SK_Tower* t = towers[i % 2];
      t->energy = 1;
      t->OnSoldier();
      if (i % 6 == 5) Frames(3);  // spread a little along the field
    }
    for (int i = 0; i < kSpears; ++i) {
      tf::SK_Tower* t = towers[i % 2];
      t->energy = 1;
      t->OnShootCannon(towers[(i + 1) % 2]->transform());
      Frames(2);
    }
    for (tf::SK_Soldier* s : world.FindObjectsOfType<tf::SK_Soldier>()) units.push_back({&s->transform(), {}, s->enemyTower});
    for (tf::SK_Spear* s : world.FindObjectsOfType<tf::SK_Spear>()) units.push_back({&s->transform(), {}, s->enemy});
    // Each unit starts over kStartOver from the tower it goes for, on its own line and height.
    for (Unit& u : units) {
      const tf::Vector3 here = u.unit->position();
      tf::Vector3 away = here - u.target->position();
      away.y = 0;
      u.start = u.target->position() + away * (kStartOver / std::max(1e-3f, tf::Magnitude(away)));
      u.start.y = here.y;
    }
    return static_cast<int>(units.size()) == kSoldiers + kSpears ||
           Fail("made " + std::to_string(units.size()) + " units instead of " + std::to_string(kSoldiers + kSpears));
  }

  // Keeps the field as it is: both towers whole, every unit short of its tower.
  void Hold() {
    view->player1Tower->health = 1;
    view->player2Tower->health = 1;
    for (Unit& u : units) {
      tf::Transform* t = u.unit.Get();
      if (!t) continue;
      tf::Vector3 d = t->position() - u.target->position();
      d.y = 0;
      if (tf::Magnitude(d) < kTurnBack) t->SetPosition(u.start);
    }
  }
};

void Run(benchmark::State& state, bool withUnits) {
  Field field;
  if (!field.Set(withUnits)) {
    state.SkipWithError(field.error.c_str());
    return;
  }
  for (auto _ : state) {
    field.Hold();
    field.input->StepFrame(kFrame);
  }
  state.counters["soldiers"] = static_cast<double>(field.world.FindObjectsOfType<tf::SK_Soldier>().size());
  state.counters["spears"] = static_cast<double>(field.world.FindObjectsOfType<tf::SK_Spear>().size());
  if (field.view->GetState() != tf::GameBaseView::State::InGame) state.SkipWithError("the round ended");
}

void BM_SpearkeepPlayFrame(benchmark::State& state) { Run(state, true); }
void BM_SpearkeepPlayFrameEmptyField(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_SpearkeepPlayFrameEmptyField)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SpearkeepPlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
