// One frame of Goalbrawl in play, headless, in the real "Main" scene: twelve balls on the table,
// two of them carried by fingers that keep moving, the others rolling and bouncing (kicked again
// every second so the table never settles); update, physics and animation passes. The gates are
// switched off so no ball leaves and no round ends while it runs.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/goalbrawl/GB_SoccerBall.h"
#include "games/goalbrawl/GB_SoccerGate.h"
#include "games/goalbrawl/GoalbrawlView.h"
#include "shell/controller/MainController.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/FingerManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Times a single world step while two scripted fingers drag balls and the rest roll. Table owns
// the world and keeps plain pointers into it, so they are good only while the Table lives. Set
// must succeed before the timed loop starts, since the loop uses the view, input and bodies it
// fills in. On failure Set leaves a reason in error, which the benchmark reports instead of a
// time.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBalls = 12;

struct Table {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::GoalbrawlView* view = nullptr;
  std::vector<tf::Rigidbody*> bodies;

  // The condition is tested before each step and once more after the last, so n steps give n + 1
  // tests and a state reached on the final step still counts. Without a condition it runs all n
  // steps and returns true.
  bool Frames(int n, const std::function<bool()>& until = {}) {
    for (int i = 0; i < n; ++i) {
      if (until && until()) return true;
      input->StepFrame(kFrame);
    }
    return !until || until();
  }
  tf::Vector2 Screen(const tf::Vector3& p) const {
    tf::Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }

  bool Set() {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    // The wipe has to come before the SetInt calls, or it would erase them too.
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the game
    tf::Random::InitState(99);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = tf::GoalbrawlView::Of(controller);
    if (!view) return Fail("the Main scene has no Goalbrawl view");
    tf::PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);
    controller->TransitionToState(tf::MainController::State::Goalbrawl);
    // Waits at most 600 steps, ten simulated seconds.
    if (!Frames(600, [&] { return view->GetState() == tf::GameBaseView::State::Intro; }))
      return Fail(("the game never reached its intro: controller state " + std::to_string(int(controller->state)) +
                   " view state " + std::to_string(int(view->GetState())) + " failed " + view->failureReason()).c_str());
    view->EnterState(tf::GameBaseView::State::InGame);
    for (tf::GB_SoccerGate* gate : world.FindObjectsOfType<tf::GB_SoccerGate>()) gate->SetEnabled(false);
    view->ballSpawner->ClearBalls();
    view->ballSpawner->SetEnabled(false);
    Frames(1);
    const tf::BallSpawner::BallInfo& info = view->ballSpawner->ballInfo.at(0);
    const tf::Vector3 origin = view->transform().position();
    for (int i = 0; i < kBalls; ++i) {
      // Four columns 1.6 apart and three rows 2.6 apart, relative to the view: ball 0 lands at x
      // -2.4, z -4, and ball 11 at x 2.4, z 1.2.
      const tf::Vector3 at = origin + tf::Vector3(-2.4f + 1.6f * (i % 4), 0.4f, -4.0f + 2.6f * (i / 4));
      tf::GameObject* root = world.Instantiate(*info.templateObject, at, tf::Quaternion(1, 0, 0, 0));
      bodies.push_back(root->GetComponent<tf::GB_SoccerBall>()->Body()->GetComponent<tf::Rigidbody>());
    }
    Frames(2);
    tf::InputScript script(world);
    // Fingers 1 and 2 press on the first and last ball, the two that the timed loop leaves out of
    // its pushes. No touch is ever lifted, so the later moves continue these presses.
    script.TouchDown(script.NextFrame(), 1, Screen(bodies[0]->transform().position()));
    script.TouchDown(script.NextFrame(), 2, Screen(bodies[kBalls - 1]->transform().position()));
    Frames(2);
    int carried = 0;
    for (const tf::FingerData& slot : view->fingerManager->fingersData) carried += slot.attachedGO ? 1 : 0;
    return carried == 2 || Fail("the fingers did not pick up their balls");
  }
  // Always returns false, so a caller can store the reason and leave in one statement.
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
  std::string error;
};

void BM_GoalbrawlFrameInPlay(benchmark::State& state) {
  Table table;
  if (!table.Set()) {
    state.SkipWithError(table.error.c_str());
    return;
  }
  tf::InputScript script(table.world);
  const tf::Vector3 origin = table.view->transform().position();
  int frame = 0;
  for (auto _ : state) {
    // The fingers circle; every second the free balls get a new push.
    const float a = frame * 0.05f;
    // Each path is an ellipse, 1.5 wide and 1 deep either side of its centre, and the second
    // mirrors the first through the origin. At frame 0 they are at x 1.5, z -3 and x -1.5, z 3; a
    // lap takes about 126 frames.
    script.TouchMove(script.NextFrame(), 1, table.Screen(origin + tf::Vector3(1.5f * std::cos(a), 0.4f, -3 + std::sin(a))));
    script.TouchMove(script.NextFrame(), 2, table.Screen(origin + tf::Vector3(-1.5f * std::cos(a), 0.4f, 3 - std::sin(a))));
    // Frame 0 counts, so the balls are already moving in the first timed step.
    if (frame % 60 == 0)
      for (size_t i = 1; i + 1 < table.bodies.size(); ++i)
        table.bodies[i]->SetVelocity(tf::Vector3(tf::Random::Range(-4.0f, 4.0f), 0, tf::Random::Range(-6.0f, 6.0f)));
    table.input->StepFrame(kFrame);
    ++frame;
  }
  int carried = 0;
  for (const tf::FingerData& slot : table.view->fingerManager->fingersData) carried += slot.attachedGO ? 1 : 0;
  state.counters["balls"] = static_cast<double>(table.world.FindGameObjectsWithTag("GB_Ball").size());
  state.counters["carried"] = carried;
}
BENCHMARK(BM_GoalbrawlFrameInPlay)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
