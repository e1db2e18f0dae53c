// Gemfall's touches and round starts, headless, in the real "Main" scene: a touch that takes a
// 20-jewel group (its effects, the destroyed jewels freed, the refill's 20 new jewels) and, as
// its baselines in the same run, a touch on a lone jewel and the grid's rules alone taking the
// same group; a round start (entering play: the pieces reused, the grid filled with 48 jewels)
// beside the rules filling an empty grid.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Ray.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/gemfall/GF_Jewel.h"
#include "games/gemfall/GF_JewelGrid.h"
#include "games/gemfall/GemfallView.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using tf::GF_JewelGrid;
using State = tf::GameBaseView::State;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGroup = 20;

// The group: columns 0 to 2 of rows 0 to 5 (18 jewels) and (3, 0), (3, 1), type 3 of player 1;
// every other cell a jewel no neighbour matches.
GF_JewelGrid::Jewel Planned(int x, int y) {
  const bool inGroup = (x <= 2 && y <= 5) || (x == 3 && y <= 1);
  return inGroup ? GF_JewelGrid::Jewel{3, 1} : GF_JewelGrid::Jewel{(x + y) % 2, (x / 2) % 2 + 1};
}

struct Field {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::GemfallView* view = nullptr;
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

  bool Set() {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the game
    tf::Random::InitState(99);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = controller ? dynamic_cast<tf::GemfallView*>(controller->GetGameView(tf::MainController::State::Gemfall))
                      : nullptr;
    if (!view) return Fail("the Main scene has no Gemfall view");
    controller->TransitionToState(tf::MainController::State::Gemfall);
    if (!Frames(600, [&] { return view->GetState() == State::Intro; }))
      return Fail("the race never reached its intro: " + view->failureReason());
    controller->sharedGUI->twoPlayerIntro->HideView();
    view->EnterState(State::InGame);
    Frames(1);
    return view->board.IsFull() || Fail("the grid did not fill");
  }

  // The planned grid on the live jewels.
  void Arrange() {
    for (int x = 0; x < GF_JewelGrid::kGridSizeX; ++x)
      for (int y = 0; y < GF_JewelGrid::kGridSizeY; ++y) {
        const GF_JewelGrid::Jewel j = Planned(x, y);
        view->jewelGrid[x][y]->type = j.type;
        view->jewelGrid[x][y]->player = j.player;
        view->board.Set(x, y, j);
      }
  }
  tf::Ray RayAt(int x, int y) const {
    const tf::Vector3 s = view->mainCamera->WorldToScreenPoint(view->root->TransformPoint(tf::GemfallView::CellPosition(x, y)));
    return view->mainCamera->ScreenPointToRay(tf::Vector3(s.x, s.y, 0));
  }
  // The effects of earlier touches go at once (a round would see them off after a second).
  void ClearEffects() {
    for (tf::GameObject* root : world.RootObjects())
      if (root->name() == "GF_TakeManyFX(Clone)" || root->name() == "GF_TakeSingleFX(Clone)") world.Destroy(root);
    world.FlushDestroyed();
  }
};

void Touch(benchmark::State& state, int x, int y) {
  Field field;
  if (!field.Set()) {
    state.SkipWithError(field.error.c_str());
    return;
  }
  const tf::Ray ray = field.RayAt(x, y);
  int taken = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field.ClearEffects();
    field.Arrange();
    field.view->redScore = 0;
    state.ResumeTiming();
    field.view->UpdateTouch(ray);
    field.world.FlushDestroyed();
    taken = field.view->redScore;
  }
  state.counters["points"] = taken;
  if (!field.view->board.IsFull()) state.SkipWithError("the grid was left with holes");
}

void BM_GemfallTouchGroup(benchmark::State& state) { Touch(state, 1, 1); }
// A lone jewel (column 4, row 4), for comparison.
void BM_GemfallTouchSingle(benchmark::State& state) { Touch(state, 4, 4); }

// The rules alone: the same group found, removed and refilled, with no scene objects.
void BM_GemfallRulesTouchGroup(benchmark::State& state) {
  GF_JewelGrid planned;
  for (int x = 0; x < GF_JewelGrid::kGridSizeX; ++x)
    for (int y = 0; y < GF_JewelGrid::kGridSizeY; ++y) planned.Set(x, y, Planned(x, y));
  struct Seeded : tf::GF_Random {
    std::mt19937 engine{5};
    float Value() override { return std::uniform_real_distribution<float>(0, 1)(engine); }
    int Range(int low, int high) override { return std::uniform_int_distribution<int>(low, high - 1)(engine); }
  } random;
  size_t spawned = 0;
  for (auto _ : state) {
    GF_JewelGrid g = planned;
    std::vector<GF_JewelGrid::Cell> group = g.GetLinkedJewels(1, 1);
    group.push_back({1, 1});
    for (const GF_JewelGrid::Cell& c : group) g.Remove(c.x, c.y);
    const GF_JewelGrid::Refill r = g.UpdateTargetPositions(random);
    spawned = r.spawns.size();
    benchmark::DoNotOptimize(g);
  }
  state.counters["spawned"] = static_cast<double>(spawned);
  if (spawned != kGroup) state.SkipWithError("the group is not 20 jewels");
}

// Entering play after a finished round: the background pieces are reused and 48 jewels made.
void BM_GemfallRoundStart(benchmark::State& state) {
  Field field;
  if (!field.Set()) {
    state.SkipWithError(field.error.c_str());
    return;
  }
  tf::GemfallView& view = *field.view;
  tf::SharedGUI& overlays = *field.controller->sharedGUI;
  for (auto _ : state) {
    state.PauseTiming();
    view.redScore = tf::GemfallView::kMaxScore;
    view.EnterStateWithoutCounter(State::Winner);  // clears the grid
    overlays.twoPlayerWinner->HideView();
    view.EnterStateWithoutCounter(State::Intro);  // the replay
    overlays.twoPlayerIntro->HideView();
    field.world.FlushDestroyed();
    state.ResumeTiming();
    view.EnterState(State::InGame);
  }
  if (!view.board.IsFull()) state.SkipWithError("the grid did not fill");
}

// The rules alone filling an empty grid.
void BM_GemfallRulesFill(benchmark::State& state) {
  struct Seeded : tf::GF_Random {
    std::mt19937 engine{6};
    float Value() override { return std::uniform_real_distribution<float>(0, 1)(engine); }
    int Range(int low, int high) override { return std::uniform_int_distribution<int>(low, high - 1)(engine); }
  } random;
  for (auto _ : state) {
    GF_JewelGrid g;
    benchmark::DoNotOptimize(g.UpdateTargetPositions(random));
  }
}

BENCHMARK(BM_GemfallRulesTouchGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GemfallTouchSingle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_GemfallTouchGroup)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_GemfallRulesFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GemfallRoundStart)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
