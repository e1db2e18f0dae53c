// A frame of the Hopchords duel in the real "Main" scene, headless: both tracks add a chunk and
// remove one in it, with their background tiles and bubble strips (the runners are carried one
// chunk on before each frame), beside the same frame with nothing made or removed (the runners
// held where they are); and a frame of the character shop.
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
#include "games/hopchords/HC_Character.h"
#include "games/hopchords/HopchordsView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Duel {
  std::unique_ptr<tf::World> world = std::make_unique<tf::World>();
  tf::InputModule* input = nullptr;
  tf::HopchordsView* view = nullptr;

  bool Start() {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::Random::InitState(44);
    tf::AddRegisteredModules(*world, tf::ModuleContext{});
    input = world->GetModule<tf::InputModule>();
    world->GetModule<tf::SceneManager>()->LoadScene("Start");
    for (int i = 0; i < 5; ++i) input->StepFrame(kFrame);
    tf::GameObject* tagged = world->FindWithTag("MainController");
    auto* controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = tf::HopchordsView::Of(controller);
    if (!view) return false;
    controller->TransitionToState(tf::MainController::State::Hopchords);
    for (int i = 0; i < 1200 && view->GetState() != tf::GameBaseView::State::InGame; ++i) input->StepFrame(kFrame);
    return view->GetState() == tf::GameBaseView::State::InGame;
  }
  // Both runners put `ahead` further along their tracks, a little over their start height.
  void Carry(float ahead) {
    for (tf::HC_Character* r : {view->topCharacter.Get(), view->bottomCharacter.Get()}) {
      const float s = r->playSide == tf::HC_Character::PlaySide::Top ? 1.0f : -1.0f;
      tf::Vector3 p = r->transform().position() + tf::Vector3(0, 0, ahead * s);
      p.y = r->playSide == tf::HC_Character::PlaySide::Top ? 19.4f : 3.0f;
      r->transform().SetPosition(p);
      r->rigidbody->MovePosition(p);
      r->rigidbody->SetVelocity(tf::Vector3(0, 0, 15 * s));
    }
  }
};

void PlayFrame(benchmark::State& state, float carry) {
  Duel duel;
  if (!duel.Start()) {
    state.SkipWithError("the duel never started");
    return;
  }
  duel.Carry(200);  // past the start platform: chunks behind to remove from the first frame on
  duel.input->StepFrame(kFrame);
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    duel.Carry(carry);
    state.ResumeTiming();
    duel.input->StepFrame(kFrame);
    ++frames;
    if (duel.view->GetState() != tf::GameBaseView::State::InGame) {
      state.SkipWithError("a runner drowned");
      return;
    }
  }
  state.counters["chunks"] = static_cast<double>(duel.view->topPlatformSpawn.size() + duel.view->bottomPlatformSpawn.size());
  state.counters["frames"] = static_cast<double>(frames);
}

// A chunk's length on: one chunk made ahead and one removed behind on each track, each frame.
void BM_HopchordsPlayFrame(benchmark::State& state) { PlayFrame(state, 12); }
BENCHMARK(BM_HopchordsPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The baseline: the same frame with the runners held in place, nothing made or removed.
void BM_HopchordsPlayFrameBaseline(benchmark::State& state) { PlayFrame(state, 0); }
BENCHMARK(BM_HopchordsPlayFrameBaseline)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A frame of the character shop with both previews on their platforms and a pointer press in
// it, so every button's ray test runs (the press lands on no button: nothing is re-dressed).
void BM_HopchordsShopFrame(benchmark::State& state) {
  Duel duel;
  if (!duel.Start()) {
    state.SkipWithError("the duel never started");
    return;
  }
  duel.view->EnterState(tf::GameBaseView::State::Shop);
  tf::InputScript script(*duel.world);
  for (int i = 0; i < 60; ++i) duel.input->StepFrame(kFrame);
  for (auto _ : state) {
    state.PauseTiming();
    script.Click(script.NextFrame(), 0, tf::Vector2(300, 40));
    state.ResumeTiming();
    duel.input->StepFrame(kFrame);
  }
  if (duel.view->GetState() != tf::GameBaseView::State::Shop) state.SkipWithError("the shop closed");
}
BENCHMARK(BM_HopchordsShopFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
