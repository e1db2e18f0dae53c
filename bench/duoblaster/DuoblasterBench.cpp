// The twin-ship shooter, headless, on the real "Main" scene.
// - BM_DuoblasterCombatFrame: one frame of a round with three enemies on their paths (shooting
//   on their animators' timers), both ships firing, 40 bullets in flight, 6 pickups drifting and
//   the effects and background layers running; bullets and pickups are topped up before each
//   frame and the ships kept alive, so the load stays the same. Beside it,
//   BM_DuoblasterIdleFrameBaseline: the same view in its round with nothing on the field (no
//   enemy, bullet or pickup, the ships' guns idle).
// - BM_DuoblasterShopFrame: one frame of the upgrade shop, the preview ship turning and the five
//   tracks refreshed.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/duoblaster/DB_BaseEnemy.h"
#include "games/duoblaster/DB_Pickups.h"
#include "games/duoblaster/DB_TwinSpaceship.h"
#include "games/duoblaster/DuoblasterView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using tf::GameBaseView;
using tf::MainController;

constexpr float kFrame = 1.0f / 60.0f;

struct Run {
  tf::World world;
  tf::InputModule* input = nullptr;
  MainController* controller = nullptr;
  tf::DuoblasterView* view = nullptr;
  std::string error;

  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
  bool Open() {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::PlayerPrefs::SetInt("ShowTutorial_Duoblaster", 0);
    tf::Random::InitState(29);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    input->StepFrames(2, kFrame);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<MainController>() : nullptr;
    if (!controller) return Fail("Main did not load");
    view = dynamic_cast<tf::DuoblasterView*>(controller->GetGameView(MainController::State::Duoblaster));
    if (!view) return Fail("no Duoblaster view");
    controller->TransitionToState(MainController::State::Duoblaster);
    for (int i = 0; i < 600; ++i) {
      if (controller->state == MainController::State::Duoblaster && !controller->IsInTransition() &&
          view->GetState() == GameBaseView::State::InGame)
        return true;
      input->StepFrame(kFrame);
    }
    return Fail("no round began");
  }
  tf::GameObject* Template(const char* name) const {
    tf::Transform* t = view->transform().Find(std::string("Templates/") + name);
    return t ? &t->gameObject() : nullptr;
  }
  int Count(const char* tag) const { return static_cast<int>(world.FindGameObjectsWithTag(tag).size()); }
  void KeepShipsAlive() {
    for (tf::DB_TwinSpaceship* s : {view->TopShip(), view->BottomShip()}) s->Reset();
  }
};

void Combat(benchmark::State& state, bool busy) {
  Run run;
  if (!run.Open()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  tf::GameObject* bullet = run.Template("DB_BasicBullet");
  tf::GameObject* gold = run.Template("DB_GoldPickup");
  if (!busy) {
    for (tf::DB_EnemySpawnInfo& row : run.view->enemySpawnInfo)
      if (tf::GameObject* t = row.templateObject.Get()) t->GetComponent<tf::DB_BaseEnemy>()->availablePaths.clear();
    run.view->basicBulletTemplate = nullptr;
    run.view->doubleBulletTemplate = nullptr;
  }
  run.input->StepFrames(120, kFrame);  // the enemies fly in
  double enemies = 0, bullets = 0;
  int k = 0;
  for (auto _ : state) {
    run.view->score = 40;  // three enemies at once, the target out of reach
    run.KeepShipsAlive();
    if (busy) {
      for (int n = run.Count("FriendlyBullet") + run.Count("EnemyBullet"); n < 40; ++n, ++k)
        run.world.Instantiate(*bullet, tf::Vector3(7000 - 4 + (k % 9), 0, static_cast<float>(k % 12)), tf::IdentityQuat());
      for (int n = run.Count("GoldPickup") + run.Count("DB_HealthPickup"); n < 6; ++n, ++k) {
        tf::GameObject* p = run.world.Instantiate(*gold, tf::Vector3(7000 - 3 + (k % 7), 0, 12), tf::IdentityQuat());
        p->GetComponent<tf::DB_GoldPickup>()->Init(2);
      }
    }
    run.input->StepFrame(kFrame);
    enemies += static_cast<double>(run.view->usedPaths.size());
    bullets += run.Count("FriendlyBullet") + run.Count("EnemyBullet");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["enemies"] = enemies / n;
  state.counters["bullets"] = bullets / n;
  if (run.view->GetState() != GameBaseView::State::InGame) state.SkipWithError("the round ended");
}

void BM_DuoblasterCombatFrame(benchmark::State& state) { Combat(state, true); }
void BM_DuoblasterIdleFrameBaseline(benchmark::State& state) { Combat(state, false); }

void BM_DuoblasterShopFrame(benchmark::State& state) {
  Run run;
  if (!run.Open()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  run.controller->coinsCollected = 100000;
  for (tf::DB_TwinSpaceship* s : {run.view->TopShip(), run.view->BottomShip()}) s->SetHealth(0);
  run.input->StepFrames(240, kFrame);
  run.view->EnterState(GameBaseView::State::Shop);
  run.input->StepFrames(30, kFrame);
  for (auto _ : state) run.input->StepFrame(kFrame);
  if (run.view->GetState() != GameBaseView::State::Shop) state.SkipWithError("the shop closed");
}

BENCHMARK(BM_DuoblasterIdleFrameBaseline)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DuoblasterCombatFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DuoblasterShopFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
