// One frame of Bubbleburst in play, headless, in the real "Main" scene: six live blobs, three
// live bombs and a shockwave on the field, and five fingers held down on the floor below them,
// so that each blob casts a ray through every finger (thirty rays) to find the nearest one;
// update (the blobs' finger search and pushes, the bombs' animated material, the view's touch
// pass over the finger slots), physics and animation. The spawner is off, the pieces push with
// no force and the shockwave is held small in its corner, so the field stays as it is. The
// baseline, in the same run, is a frame of the same field in play with no piece and no finger.
#include "engine/anim/Animation.h"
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
#include "games/bubbleburst/BB_Blob.h"
#include "games/bubbleburst/BB_Bomb.h"
#include "games/bubbleburst/BB_BombShockwave.h"
#include "games/bubbleburst/BubbleburstView.h"
#include "shell/controller/MainController.h"
#include "toolkit/BallSpawner.h"

#include <benchmark/benchmark.h>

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
  tf::BubbleburstView* view = nullptr;
  tf::BB_BombShockwave* shockwave = nullptr;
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
  tf::GameObject* Put(size_t type, const tf::Vector3& at) {
    const tf::GameObject& templ = *view->ballSpawner->ballInfo.at(type).templateObject;
    return world.Instantiate(templ, at, tf::IdentityQuat());
  }
  tf::Vector3 FingerAt(int finger) const { return At(-3.0f + 1.5f * finger, -5.0f); }

  bool Set(bool withPieces) {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the game
    tf::PlayerPrefs::SetInt("ShowTutorial_Bubbleburst", 0);
    tf::Random::InitState(46);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = tf::BubbleburstView::Of(controller);
    if (!view) return Fail("the Main scene has no Bubbleburst view");
    controller->TransitionToState(tf::MainController::State::Bubbleburst);
    if (!Frames(900, [&] { return view->GetState() == tf::GameBaseView::State::InGame; }))
      return Fail("the game never reached play: " + view->failureReason());
    view->ballSpawner->ClearBalls();
    view->ballSpawner->SetEnabled(false);
    Frames(1);
    if (!withPieces) return true;

    for (int i = 0; i < 6; ++i)
      Put(tf::BubbleburstView::kBlobType, At(-3.0f + 1.2f * i, i % 2 ? 0.5f : -0.5f))->GetComponent<tf::BB_Blob>()->kForce = 0;
    for (int i = 0; i < 3; ++i) {
      auto* bomb = Put(tf::BubbleburstView::kBombType, At(-2.0f + 2.0f * i, 2.5f))->GetComponent<tf::BB_Bomb>();
      bomb->initialForce = 0;
      bomb->finalForce = 0;
    }
    Frames(60);  // every piece is live
    tf::GameObject* wave = world.Instantiate(*view->bombShockwaveTemplate, At(3.4f, 5.6f) - tf::Vector3(0, 0.5f, 0),
                                             tf::IdentityQuat());
    shockwave = wave->GetComponent<tf::BB_BombShockwave>();
    Frames(1);
    HoldShockwave();
    tf::InputScript script(world);
    for (int f = 0; f < kFingers; ++f) script.TouchDown(script.NextFrame(), 10 + f, Screen(FingerAt(f)));
    Frames(2);
    HoldShockwave();
    if (Pieces("Blob") != 6 || Pieces("Bomb") != 3) return Fail("the field lost pieces while it was set");
    return true;
  }
  // Back to a small ring, so that it never reaches the pieces nor ends.
  void HoldShockwave() {
    if (!shockwave || !shockwave->model) return;
    auto* animation = shockwave->model->GetComponent<tf::Animation>();
    if (tf::AnimationState* s = animation ? animation->GetState(tf::BB_BombShockwave::kIdleClip) : nullptr)
      s->SetNormalizedTime(0.02f);
  }
  int Pieces(const char* tag) const {
    int n = 0;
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
  for (auto _ : state) {
    field.HoldShockwave();
    field.input->StepFrame(kFrame);
  }
  state.counters["blobs"] = field.Pieces("Blob");
  state.counters["bombs"] = field.Pieces("Bomb");
  state.counters["popped"] = field.view->blobsDestroyed;
  state.counters["inGame"] = field.view->GetState() == tf::GameBaseView::State::InGame ? 1 : 0;
}

void BM_BubbleburstPlayFrame(benchmark::State& state) { Run(state, true); }
void BM_BubbleburstEmptyFieldFrame(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_BubbleburstEmptyFieldFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BubbleburstPlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
