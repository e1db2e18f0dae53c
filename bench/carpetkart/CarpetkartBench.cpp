// Carpetkart, headless, in the real "Main" scene.
// - BM_CarpetkartResetTrack: one new track and room (ResetTrack: the old ones destroyed and
//   freed, a layout and a room copied, walls, posts, windmills and flags put on their nodes,
//   the cars placed, the carpet's pairs with the shells ignored); the target is under 2 ms.
// - BM_CarpetkartRaceFrame: one frame of a race with both cars driven by fingers that circle
//   ahead of them (eight wheel rays a frame), twelve pieces on the track (nine coins, three
//   bombs, away from the cars); update, physics and animation. The target is under 0.5 ms of
//   CPU. The baseline, in the same run, is BM_CarpetkartIdleRaceFrame: the same race with no
//   finger and no piece.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/carpetkart/CK_RaceTrack.h"
#include "games/carpetkart/CK_ToyCar.h"
#include "games/carpetkart/CarpetkartView.h"
#include "shell/controller/MainController.h"
#include "toolkit/BallSpawner.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Race {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::CarpetkartView* view = nullptr;
  tf::Vector3 centre[2];  // where each finger circles
  std::string error;

  bool Frames(int n, const std::function<bool()>& until = {}) {
    for (int i = 0; i < n; ++i) {
      if (until && until()) return true;
      input->StepFrame(kFrame);
    }
    return !until || until();
  }
  tf::Vector2 Screen(const tf::Vector3& p) const {
    const tf::Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  tf::CK_ToyCar* Car(int i) const { return i == 0 ? view->carRed.Get() : view->carYellow.Get(); }
  tf::Vector3 FingerAt(int car, int frame) const {
    const float a = frame * 0.05f + car * 3.0f;
    return centre[car] + tf::Vector3(2.5f * std::cos(a), 0, 2.5f * std::sin(a));
  }

  bool Set() {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the game
    tf::PlayerPrefs::SetInt("ShowTutorial_Carpetkart", 0);
    tf::Random::InitState(77);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = tf::CarpetkartView::Of(controller);
    if (!view) return Fail("the Main scene has no Carpetkart view");
    controller->TransitionToState(tf::MainController::State::Carpetkart);
    if (!Frames(600, [&] { return view->GetState() == tf::GameBaseView::State::Intro; }))
      return Fail("the game never reached its intro: " + view->failureReason());
    view->EnterState(tf::GameBaseView::State::InGame);
    view->ballSpawner->ClearBalls();
    view->ballSpawner->SetEnabled(false);
    Frames(1);
    return true;
  }
  // Twelve pieces on the track's checkpoints and beside them, away from the cars' circles.
  bool PutPieces() {
    const tf::CK_RaceTrack* track = view->track.Get();
    if (!track || track->checkpoints.empty()) return Fail("no track");
    int made = 0;
    for (int k = 0; made < 12; ++k) {
      const tf::Vector3 at = track->checkpoints[static_cast<size_t>(k) % track->checkpoints.size()]->transform().position() +
                             tf::Vector3(k >= static_cast<int>(track->checkpoints.size()) ? 1.2f : 0.0f, 0, 0);
      bool nearCar = false;
      for (int c = 0; c < 2; ++c) nearCar |= glm::length(at - centre[c]) < 6.0f;
      if (nearCar && k < 40) continue;
      const int type = made % 4 == 3 ? 1 : 0;
      const tf::GameObject& t = *view->ballSpawner->ballInfo.at(static_cast<size_t>(type)).templateObject;
      world.Instantiate(t, at, t.transform().rotation());
      ++made;
    }
    return true;
  }
  void ClearPieces() {
    for (const char* tag : {"CK_Pickup", "CK_Bomb"})
      for (tf::GameObject* g : world.FindGameObjectsWithTag(tag))
        if (!g->isTemplate() && !g->isDestroyed()) world.Destroy(g);
    world.FlushDestroyed();
  }
  int Pieces() const {
    int n = 0;
    for (const char* tag : {"CK_Pickup", "CK_Bomb"})
      for (const tf::GameObject* g : world.FindGameObjectsWithTag(tag)) n += g->isDestroyed() || g->isTemplate() ? 0 : 1;
    return n;
  }
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
};

void BM_CarpetkartResetTrack(benchmark::State& state) {
  Race race;
  if (!race.Set()) {
    state.SkipWithError(race.error.c_str());
    return;
  }
  for (auto _ : state) {
    race.view->ResetTrack();
    race.world.FlushDestroyed();
  }
  state.counters["layout"] = race.view->track ? race.view->track->layoutIndex : -1;
}

void RunFrame(benchmark::State& state, bool driven) {
  Race race;
  if (!race.Set()) {
    state.SkipWithError(race.error.c_str());
    return;
  }
  tf::InputScript script(race.world);
  for (int c = 0; c < 2; ++c) race.centre[c] = race.Car(c)->transform().position() + race.Car(c)->transform().forward() * 3.0f;
  if (driven) {
    if (!race.PutPieces()) {
      state.SkipWithError(race.error.c_str());
      return;
    }
    for (int c = 0; c < 2; ++c) script.TouchDown(script.NextFrame(), 10 + c, race.Screen(race.Car(c)->transform().position()));
    race.Frames(2);
    if (race.Car(0)->touchID < 0 || race.Car(1)->touchID < 0) {
      state.SkipWithError("the fingers did not claim both cars");
      return;
    }
  }
  int frame = 0;
  for (auto _ : state) {
    // Coins and bombs run out of time: every five seconds the twelve are laid again.
    if (driven && frame > 0 && frame % 300 == 0) {
      state.PauseTiming();
      race.ClearPieces();
      race.PutPieces();
      state.ResumeTiming();
    }
    if (driven)
      for (int c = 0; c < 2; ++c) script.TouchMove(script.NextFrame(), 10 + c, race.Screen(race.FingerAt(c, frame)));
    // No round ends while measuring.
    race.Car(0)->coinCollected = 0;
    race.Car(1)->coinCollected = 0;
    race.input->StepFrame(kFrame);
    ++frame;
  }
  state.counters["pieces"] = race.Pieces();
  state.counters["claimed"] = (race.Car(0)->touchID >= 0) + (race.Car(1)->touchID >= 0);
}

void BM_CarpetkartRaceFrame(benchmark::State& state) { RunFrame(state, true); }
void BM_CarpetkartIdleRaceFrame(benchmark::State& state) { RunFrame(state, false); }

BENCHMARK(BM_CarpetkartResetTrack)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CarpetkartIdleRaceFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CarpetkartRaceFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
