// One frame of a Tilehop run at z 4000, headless, in the real "Main" scene: the runner on the
// ground at the top time scale (1.7, so up to two fixed steps a frame), its rays, the streamed
// tiles from 50 behind to 250 ahead with their clips, the destination's fade and the view's
// streaming and coin passes. The whole world steps. Beside it, the same frame at z 100, where
// the time scale is 1 (one fixed step at most): the baseline of the same run.
// Levels stop at 100, whose target is 2675, so no run of the game streams plain tiles at 4000:
// the bench lays the stream itself, tile after tile without gaps, so the runner never falls,
// and lays it again (outside the timing) once the runner has gone 60 units.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/tilehop/TH_Player.h"
#include "games/tilehop/TH_Tile.h"
#include "games/tilehop/TilehopView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Template lengths of the scene (easy, medium, hard), so each tile starts where the last ends.
constexpr float kLengths[] = {36.0f, 24.0f, 14.0f};

void Lay(tf::World& world, tf::TilehopView& view, float z0) {
  for (const auto& ref : view.spawnedTiles)
    if (tf::TH_Tile* t = ref.Get()) world.Destroy(&t->gameObject());
  view.spawnedTiles.clear();
  view.lastSpawnedTile = nullptr;
  tf::Transform& root = view.root->transform();
  int i = 0;
  for (float z = z0 - 40.0f; z < z0 + 240.0f; ++i) {
    const int k = i % 3;
    tf::GameObject* copy = tf::SharedFunctions::AttachTemplate(root, *view.tileTemplates[static_cast<size_t>(k)]);
    copy->SetActive(true);
    copy->transform().SetLocalPosition(tf::Vector3(0, 0, z));
    tf::TH_Tile* tile = copy->GetComponent<tf::TH_Tile>();
    tile->WarmUp();
    view.spawnedTiles.emplace_back(tile);
    view.lastSpawnedTile = tile;
    z += kLengths[k];
  }
  tf::TH_Player& runner = *view.player;
  runner.gameObject().GetComponent<tf::Rigidbody>()->MovePosition(tf::Vector3(0, 0, z0));
  runner.transform().SetLocalPosition(tf::Vector3(0, 0, z0));
  runner.isTouchingGround = true;
}

void RunFrameAt(benchmark::State& state, float z0) {
  tf::Log::SetEchoToStderr(false);
  tf::Screen::SetSize(540, 960);
  tf::PlayerPrefs::DeleteAll();
  tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
  tf::PlayerPrefs::SetInt("TH_Level", 100);  // the goal far off
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  auto* input = world.GetModule<tf::InputModule>();
  world.GetModule<tf::SceneManager>()->LoadScene("Start");
  for (int i = 0; i < 5; ++i) input->StepFrame(kFrame);
  tf::GameObject* tagged = world.FindWithTag("MainController");
  auto* controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
  auto* view = controller ? dynamic_cast<tf::TilehopView*>(controller->GetGameView(tf::MainController::State::Tilehop)) : nullptr;
  if (!view) {
    state.SkipWithError("no Tilehop view");
    return;
  }
  controller->TransitionToState(tf::MainController::State::Tilehop);
  for (int i = 0; i < 1200 && view->GetState() != tf::GameBaseView::State::InGame; ++i) input->StepFrame(kFrame);
  if (view->GetState() != tf::GameBaseView::State::InGame) {
    state.SkipWithError("the run never started");
    return;
  }
  Lay(world, *view, z0);
  for (int i = 0; i < 30; ++i) input->StepFrame(kFrame);
  for (auto _ : state) {
    if (view->RunnerZ() > z0 + 60.0f || view->GetState() != tf::GameBaseView::State::InGame) {
      state.PauseTiming();
      if (view->GetState() != tf::GameBaseView::State::InGame) {
        state.SkipWithError("the run ended");
        break;
      }
      Lay(world, *view, z0);
      input->StepFrame(kFrame);
      state.ResumeTiming();
    }
    input->StepFrame(kFrame);
  }
  state.counters["tiles"] = static_cast<double>(view->spawnedTiles.size());
  state.counters["timeScale"] = tf::Time::timeScale();
}

void BM_TilehopRunFrame(benchmark::State& state) { RunFrameAt(state, 4000.0f); }
void BM_TilehopRunFrameNearStart(benchmark::State& state) { RunFrameAt(state, 100.0f); }

BENCHMARK(BM_TilehopRunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TilehopRunFrameNearStart)->Unit(benchmark::kMicrosecond);

}  // namespace
