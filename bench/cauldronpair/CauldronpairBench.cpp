// Two measures of Cauldronpair, headless, in the real "Main" scene.
// The finger test of both boilers in one frame: five touches down (one dragging each eye along its path, three resting elsewhere on
// the screen), each boiler casting its dragging finger's ray against its start and end areas and
// its path's mesh collider. BM_CauldronFingerTest runs it on paths of 2,000 triangles each
// (ribbons laid along the same courses); the baseline, in the same run, on the scene's own
// paths.
// BM_CauldronEndScreenFrame: a whole frame of the end screen while it counts the purse up (the
// end animator held in "intro" between 0.28 and 0.55, so the gold grows and its sound and
// sparkles play), with the end screen's confetti; the baseline, in the same run, is a frame of
// the same end screen at rest.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "games/cauldronpair/CauldronpairEndGameView.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/cauldronpair/CP_Boiler.h"
#include "games/cauldronpair/CauldronpairView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kQuads = 1000;  // 2,000 triangles a path

struct Match {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::CauldronpairView* view = nullptr;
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
  static tf::Vector3 PointAt(tf::CP_Boiler& boiler, float f) {
    auto* animation = boiler.root->GetComponent<tf::Animation>();
    animation->GetState(boiler.prefix + "Eye")->SetNormalizedTime(f);
    animation->Sample();
    return boiler.dragPositionDummy->position();
  }
  // A ribbon of kQuads pieces along the boiler's course, in its path's space, on a new collider.
  static void LayFinePath(tf::CP_Boiler& boiler) {
    auto mesh = std::make_shared<tf::TriangleMesh>();
    const tf::Vector3 origin = boiler.path->transform().position();
    for (int i = 0; i <= kQuads; ++i) {
      const float f = static_cast<float>(i) / kQuads;
      const tf::Vector3 a = PointAt(boiler, std::max(0.0f, f - 0.001f));
      const tf::Vector3 b = PointAt(boiler, std::min(1.0f, f + 0.001f));
      const tf::Vector3 c = PointAt(boiler, f) - origin;
      tf::Vector3 side = tf::Normalized(tf::Vector3(-(b.z - a.z), 0, b.x - a.x)) * 0.5f;
      mesh->positions.push_back(c + side);
      mesh->positions.push_back(c - side);
      mesh->uvs.push_back({0, f});
      mesh->uvs.push_back({1, f});
      if (i == kQuads) break;
      const uint32_t l = 2 * i;
      mesh->indices.insert(mesh->indices.end(), {l, l + 2, l + 3, l, l + 3, l + 1});
    }
    auto* collider = boiler.path->AddComponent<tf::MeshCollider>();
    collider->mesh = mesh;
    boiler.pathCollider = collider;
  }

  bool Set(bool finePaths) {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::PlayerPrefs::SetInt("ShowTutorial_Potiondrag", 0);  // straight into the match
    tf::Random::InitState(31);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    auto* controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = tf::CauldronpairView::Of(controller);
    if (!view) return Fail("the Main scene has no Cauldronpair view");
    controller->TransitionToState(tf::MainController::State::Cauldronpair);
    if (!Frames(600, [&] { return view->GetState() == tf::GameBaseView::State::Intro; }))
      return Fail("the game never reached its intro: " + view->failureReason());
    view->EnterState(tf::GameBaseView::State::InGame);
    Frames(1);
    tf::CP_Boiler& red = *view->redBoiler;
    tf::CP_Boiler& blue = *view->blueBoiler;
    if (finePaths) {
      LayFinePath(red);
      LayFinePath(blue);
    }
    tf::InputScript script(world);
    script.TouchDown(script.NextFrame(), 1, Screen(red.pathStart->transform().position()));
    script.TouchDown(script.NextFrame(), 2, Screen(blue.pathStart->transform().position()));
    for (int k = 0; k < 3; ++k) script.TouchDown(script.NextFrame(), 3 + k, tf::Vector2(100.0f + 170 * k, 900));
    Frames(1);
    script.TouchMove(script.NextFrame(), 1, Screen(PointAt(red, 0.6f)));
    script.TouchMove(script.NextFrame(), 2, Screen(PointAt(blue, 0.6f)));
    view->leftTime = 1000;
    Frames(1);
    if (red.fingerID == -1 || blue.fingerID == -1 || red.progressNormalized < 0.5f || blue.progressNormalized < 0.5f)
      return Fail("the fingers did not take both eyes");
    return true;
  }
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
};

void Run(benchmark::State& state, bool finePaths) {
  Match match;
  if (!match.Set(finePaths)) {
    state.SkipWithError(match.error.c_str());
    return;
  }
  tf::CP_Boiler& red = *match.view->redBoiler;
  tf::CP_Boiler& blue = *match.view->blueBoiler;
  tf::Camera& camera = *match.view->mainCamera;
  for (auto _ : state) {
    red.ProcessFingerTouch(camera);
    blue.ProcessFingerTouch(camera);
    benchmark::DoNotOptimize(red.progressNormalized + blue.progressNormalized);
  }
  state.counters["triangles"] = static_cast<double>(red.pathCollider->mesh->triangleCount());
  state.counters["progress"] = (red.progressNormalized + blue.progressNormalized) / 2;
  state.counters["dragging"] = (red.fingerID != -1) + (blue.fingerID != -1);
}

void BM_CauldronFingerTestScenePaths(benchmark::State& state) { Run(state, false); }
void BM_CauldronFingerTest(benchmark::State& state) { Run(state, true); }
void RunEndScreen(benchmark::State& state, bool countingUp) {
  Match match;
  if (!match.Set(false)) {
    state.SkipWithError(match.error.c_str());
    return;
  }
  tf::CauldronpairView& view = *match.view;
  tf::MainController& controller = *view.controller();
  view.coinsEarned = 260;
  view.leftTime = 0.001f;
  if (!match.Frames(5, [&] { return view.GetState() == tf::GameBaseView::State::EndGame; }))
    return state.SkipWithError("the match did not end");
  tf::CauldronpairEndGameView& end = *view.gameEndGameView;
  tf::Animator& animator = *end.endGameAnimator;
  if (!match.Frames(600, [&] { return animator.GetCurrentAnimatorStateInfo(0).IsName("idle"); }))
    return state.SkipWithError("the end screen never came to rest");
  int frame = 0;
  double gains = 0;
  for (auto _ : state) {
    if (countingUp) {
      // Back to the start of the count with the purse ahead again, then a frame in its middle.
      end.coinsBefore = controller.coinsCollected;
      end.coinsToDisplay = static_cast<float>(end.coinsBefore);
      controller.coinsCollected += 300;
      animator.Play("intro", 0, 0.3f + 0.2f * static_cast<float>(frame % 10) / 10.0f);
      if (frame % 30 == 0)
        for (const tf::Ref<tf::ParticleSystem>& p : end.particles) p->Play();
    }
    match.input->StepFrame(kFrame);
    gains += end.gainGoldSoundSource->isPlaying() ? 1 : 0;
    ++frame;
  }
  state.counters["gainPlaying"] = frame > 0 ? gains / frame : 0;
}

void BM_CauldronEndScreenRestFrame(benchmark::State& state) { RunEndScreen(state, false); }
void BM_CauldronEndScreenFrame(benchmark::State& state) { RunEndScreen(state, true); }
BENCHMARK(BM_CauldronEndScreenRestFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CauldronEndScreenFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CauldronFingerTestScenePaths)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CauldronFingerTest)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
