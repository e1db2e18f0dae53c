// Paperraid's round and toy shop, headless, one core, in the real "Main" scene:
// - BM_PaperraidPlayFrame: one frame of a round in play, the world streaming ahead of the plane,
//   kept at about 200 live buildings, 4 bombs falling, a cannon ball and 3 pyro rockets in the
//   air and their explosions; what is topped up between frames is not timed.
// - BM_ToyShopFrame: one frame of the toy shop while a finger drags the slider of sixteen toys
//   back and forth.
// - BM_MenuFrame: one frame of the main menu, the baseline of both in the same run.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/paperraid/PR_Bomb.h"
#include "games/paperraid/PR_CannonBullet.h"
#include "games/paperraid/PR_Player.h"
#include "games/paperraid/PR_PyroRocket.h"
#include "games/paperraid/PaperraidInGameView.h"
#include "games/paperraid/PaperraidSettings.h"
#include "games/paperraid/PaperraidToyShopView.h"
#include "games/paperraid/PaperraidView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
  std::unique_ptr<tf::World> world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::PaperraidView* view = nullptr;
};

Game LoadMain() {
  tf::Log::SetEchoToStderr(false);
  tf::Screen::SetSize(540, 960);
  tf::PlayerPrefs::DeleteAll();
  tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
  tf::PaperraidSettings::ResetForTest();
  tf::Random::InitState(77);
  Game g;
  g.world = std::make_unique<tf::World>();
  tf::AddRegisteredModules(*g.world, tf::ModuleContext{});
  g.input = g.world->GetModule<tf::InputModule>();
  g.world->GetModule<tf::SceneManager>()->LoadScene("Start");
  for (int i = 0; i < 3; ++i) g.input->StepFrame(kFrame);
  if (tf::GameObject* c = tf::GameObject::FindWithTag("MainController")) g.controller = c->GetComponent<tf::MainController>();
  g.view = g.controller ? tf::PaperraidView::Of(g.controller) : nullptr;
  return g;
}

bool EnterPaperraid(Game& g) {
  if (!g.view) return false;
  g.controller->TransitionToState(tf::MainController::State::Paperraid);
  for (int i = 0; i < 600 && (g.controller->IsInTransition() || g.controller->state != tf::MainController::State::Paperraid); ++i)
    g.input->StepFrame(kFrame);
  return g.view->GetState() == tf::GameBaseView::State::InGame;
}

template <typename T>
int Live(tf::World& w) {
  int n = 0;
  for (T* c : w.FindObjectsOfType<T>(false)) n += c->gameObject().isDestroyed() ? 0 : 1;
  return n;
}

void BM_PaperraidPlayFrame(benchmark::State& state) {
  Game g = LoadMain();
  if (!EnterPaperraid(g)) {
    state.SkipWithError("Paperraid did not start");
    return;
  }
  tf::PR_Player* plane = g.view->player.Get();
  tf::PaperraidInGameView* display = g.view->inGameView.Get();
  const tf::GameObject* ball = nullptr;
  for (tf::PR_CannonBullet* b : g.world->FindObjectsOfType<tf::PR_CannonBullet>(true)) ball = &b->gameObject();
  const tf::GameObject* rocket = nullptr;
  for (tf::PR_PyroRocket* r : g.world->FindObjectsOfType<tf::PR_PyroRocket>(true)) rocket = &r->gameObject();
  // Fly into the town first; the plane is kept alive and below its target.
  for (int i = 0; i < 240; ++i) g.input->StepFrame(kFrame);
  double buildings = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    plane->health = 100;
    plane->score = 0;
    plane->flightDistance = 0;
    while (Live<tf::PR_Bomb>(*g.world) < 4) {
      display->availableBombs = 4;
      display->DropBomb();
    }
    if (ball && g.world->FindGameObjectsWithTag("PR_CannonBullet").size() < 2) {
      tf::GameObject* b = g.world->Instantiate(*ball, plane->transform().position() + tf::Vector3(30, 0, 150), tf::Quaternion(1, 0, 0, 0));
      b->SetActive(true);
    }
    while (rocket && Live<tf::PR_PyroRocket>(*g.world) < 3) {
      tf::GameObject* r = g.world->Instantiate(*rocket, plane->transform().position() + tf::Vector3(0, -50, 80), tf::Quaternion(1, 0, 0, 0));
      r->SetActive(true);
    }
    state.ResumeTiming();
    g.input->StepFrame(kFrame);
    state.PauseTiming();
    buildings += static_cast<double>(g.world->FindGameObjectsWithTag("Buildings").size());
    ++frames;
    state.ResumeTiming();
  }
  state.counters["buildings"] = frames ? buildings / static_cast<double>(frames) : 0;
}

void BM_ToyShopFrame(benchmark::State& state) {
  Game g = LoadMain();
  if (!EnterPaperraid(g)) {
    state.SkipWithError("Paperraid did not start");
    return;
  }
  g.controller->coinsCollected = 1500;
  g.view->player->score = g.view->RequiredLevelScore();
  for (int i = 0; i < 5 && g.view->GetState() != tf::GameBaseView::State::EndGame; ++i) g.input->StepFrame(kFrame);
  g.view->EnterStateWithoutCounter(tf::GameBaseView::State::Shop);
  tf::InputScript script(*g.world);
  // A finger down low on the slider, dragged across and back, never lifted while timed.
  script.MouseDown(script.NextFrame(), 0, tf::Vector2(480, 90));
  script.Step(1);
  float x = 480, dx = 6;
  for (auto _ : state) {
    state.PauseTiming();
    x += dx;
    if (x > 800 || x < 160) dx = -dx;
    script.Pointer(script.NextFrame(), tf::Vector2(x, 90));
    state.ResumeTiming();
    script.Step(1);
  }
  state.counters["toys"] = static_cast<double>(g.view->toyShopView->items.size());
}

void BM_MenuFrame(benchmark::State& state) {
  Game g = LoadMain();
  for (auto _ : state) g.input->StepFrame(kFrame);
}

BENCHMARK(BM_PaperraidPlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2000);
BENCHMARK(BM_ToyShopFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2000);
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(2000);

}  // namespace
