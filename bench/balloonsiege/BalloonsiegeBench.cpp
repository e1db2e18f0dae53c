// One frame of Balloonsiege in play, headless, in the real "Main" scene: twenty pieces on the
// field, five of them balloons carried by fingers that keep circling, ten big balloons pressed
// against the ten towers (every tower in contact every physics step, their fuses held by the
// tutorial's hold so none bursts) and five balloons at rest; update (the grab pass, the
// spawner's shovel rule, the towers, the big balloons), physics with its contact callbacks and
// animation. The spawner is off and the wave timer is held, so the field stays as it is. The
// baseline, in the same run, is a frame of the same field in play with no piece and no finger.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/balloonsiege/BS_CastleTower.h"
#include "games/balloonsiege/BS_LargeBalloon.h"
#include "games/balloonsiege/BalloonsiegeView.h"
#include "shell/controller/MainController.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/FingerManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFingers = 5;

struct Field {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::BalloonsiegeView* view = nullptr;
  std::vector<tf::GameObject*> carried;                                // by the fingers
  std::vector<std::pair<tf::Rigidbody*, tf::Vector3>> pressed;         // big balloon, its tower
  std::vector<tf::GameObject*> resting;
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
  tf::Vector3 At(float x, float z) const {
    const tf::Vector3 origin = view->transform().position();
    return origin + tf::Vector3(x, view->ballSpawner->ballSpawnPoint.at(0)->transform().position().y - origin.y, z);
  }
  tf::GameObject* Put(int type, const tf::Vector3& at) {
    const tf::GameObject& templ = *view->ballSpawner->ballInfo.at(static_cast<size_t>(type)).templateObject;
    return world.Instantiate(templ, at, templ.transform().rotation());
  }
  // The finger circles of one frame: five rings side by side in the middle of the field.
  tf::Vector3 FingerAt(int finger, int frame) const {
    const float a = frame * 0.06f + finger;
    return At(-2.6f + 1.3f * finger + 0.25f * std::cos(a), -1.2f + 0.25f * std::sin(a));
  }

  bool Set(bool withPieces) {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the game
    tf::PlayerPrefs::SetInt("ShowTutorial_Balloonsiege", 0);
    tf::Random::InitState(77);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = tf::BalloonsiegeView::Of(controller);
    if (!view) return Fail("the Main scene has no Balloonsiege view");
    controller->TransitionToState(tf::MainController::State::Balloonsiege);
    if (!Frames(600, [&] { return view->GetState() == tf::GameBaseView::State::Intro; }))
      return Fail("the game never reached its intro: " + view->failureReason());
    view->EnterState(tf::GameBaseView::State::InGame);
    view->ballSpawner->ClearBalls();
    view->ballSpawner->SetEnabled(false);
    Frames(1);
    if (!withPieces) return true;

    for (int f = 0; f < kFingers; ++f) carried.push_back(Put(0, FingerAt(f, 0)));
    for (int i = 0; i < 5; ++i) resting.push_back(Put(0, At(-2.6f + 1.3f * i, 1.6f)));
    for (auto* castle : {&view->redTower, &view->blueTower})
      for (const tf::Ref<tf::BS_CastleTower>& tower : *castle) {
        const tf::Vector3 t = tower->transform().position();
        const float side = t.z > view->transform().position().z ? -1.0f : 1.0f;  // in front of it
        tf::GameObject* big = Put(2, tf::Vector3(t.x, At(0, 0).y, t.z + side * 1.1f));
        big->GetComponent<tf::BS_LargeBalloon>()->SetTutorialHoldState(0);
        pressed.push_back({big->GetComponent<tf::Rigidbody>(), t});
      }
    Frames(2);
    tf::InputScript script(world);
    for (int f = 0; f < kFingers; ++f) script.TouchDown(script.NextFrame(), 10 + f, Screen(carried[f]->transform().position()));
    Frames(2);
    int holding = 0;
    for (const tf::FingerData& slot : view->fingerManager->fingersData) holding += slot.attachedGO ? 1 : 0;
    if (holding != kFingers) return Fail("the fingers did not take their balloons: " + std::to_string(holding));
    Press();
    Frames(10);
    return true;
  }
  // The big balloons are pushed at their towers again, gently enough that their bounce stays
  // within the contact distance, so every tower stays in contact.
  void Press() {
    for (auto& [body, tower] : pressed) {
      tf::Vector3 d = tower - body->transform().position();
      d.y = 0;
      body->SetVelocity(tf::Normalized(d) * 0.5f);
    }
  }
  int Pieces() const {
    int n = 0;
    for (const char* tag : {"BS_Balloon", "BS_Shovel", "BS_BigBalloon"})
      for (const tf::GameObject* g : world.FindGameObjectsWithTag(tag)) n += g->isDestroyed() || g->transform().parent() ? 0 : 1;
    return n;
  }
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
};

void Run(benchmark::State& state, bool withPieces) {
  Field field;
  if (!field.Set(withPieces)) {
    state.SkipWithError(field.error.c_str());
    return;
  }
  tf::InputScript script(field.world);
  auto* physics = field.world.GetModule<tf::PhysicsWorld>();
  double touching = 0;
  int frame = 0;
  for (auto _ : state) {
    if (withPieces) {
      for (int f = 0; f < kFingers; ++f)
        script.TouchMove(script.NextFrame(), 10 + f, field.Screen(field.FingerAt(f, frame)));
      field.Press();
    }
    field.view->timeToNextWave = tf::BalloonsiegeView::kWaveFrequancy;
    field.input->StepFrame(kFrame);
    touching += physics ? physics->TouchingPairCount() : 0;
    ++frame;
  }
  int holding = 0;
  for (const tf::FingerData& slot : field.view->fingerManager->fingersData) holding += slot.attachedGO ? 1 : 0;
  int standing = 0;
  for (auto* castle : {&field.view->redTower, &field.view->blueTower})
    for (const tf::Ref<tf::BS_CastleTower>& t : *castle) standing += t->isAlive ? 1 : 0;
  state.counters["pieces"] = field.Pieces();
  state.counters["carried"] = holding;
  state.counters["towers"] = standing;
  // Pairs touching after a frame, on average: 10 when every pressed big balloon rests on its tower.
  state.counters["touching"] = frame > 0 ? touching / frame : 0;
}

void BM_BalloonsiegePlayFrame(benchmark::State& state) { Run(state, true); }
void BM_BalloonsiegeEmptyFieldFrame(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_BalloonsiegeEmptyFieldFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BalloonsiegePlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
