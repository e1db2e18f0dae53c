// The Tombpath maze generator at the largest maze the game asks for (depth 506, three floors:
// 25 x 25 x 3 cells). Each repetition is one seed, so the aggregates are over 200 mazes:
// median and slowest are the figures that matter (generation runs inside one frame).
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/tombpath/TP_MusicChest.h"
#include "games/tombpath/TP_Player.h"
#include "shell/controller/MainController.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "games/tombpath/TP_EngineMazeRandom.h"
#include "games/tombpath/TP_MazeCore.h"
#include "games/tombpath/TP_SmartMaze.h"
#include "games/tombpath/TombpathView.h"
#include "toolkit/SharedFunctions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kSeeds = 200;

double Slowest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// The scene file of the maze alone; its view's buttons name the controller, which lives in
// another file of "Main": an object of that name stands in for it.
tf::GameObject* LoadMazeTemplate(tf::World& world) {
  world.CreateObject("MainController");
  tf::SceneLoadResult scene = tf::SceneLoader::Load(world, tf::SceneLoader::DefaultScenesRoot(), "main/tombpath.json");
  return scene.ok ? scene.Find("TP_Maze") : nullptr;
}

// The pure generator: carving to the piece list, no scene.
void BM_TombpathMazeCore(benchmark::State& state) {
  static uint32_t seed = 0;
  tf::Random::InitState(++seed);
  tf::TP_EngineMazeRandom random;
  tf::TP_MazeCore maze;
  for (auto _ : state) {
    maze.RunMaze(506, 3, seed % 2 == 0, true, false, false, true, true, random);
    benchmark::DoNotOptimize(maze.pieces.data());
  }
  state.counters["pieces"] = static_cast<double>(maze.pieces.size());
}
BENCHMARK(BM_TombpathMazeCore)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(kSeeds)
    ->ComputeStatistics("max", Slowest)
    ->ReportAggregatesOnly(true);

// The whole GenerateMaze of the same mazes, headless: the generator and about 2,600 template
// copies under the hidden fragments. Only the call is timed (the scene load and the maze
// copy's removal are not).
void BM_TombpathGenerateMaze(benchmark::State& state) {
  static uint32_t seed = 0;
  ++seed;
  tf::Log::SetEchoToStderr(false);
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  tf::GameObject* mazeTemplate = LoadMazeTemplate(world);
  if (!mazeTemplate) {
    state.SkipWithError("no maze template");
    return;
  }
  tf::GameObject* root = world.CreateObject("Root");
  size_t objects = 0;
  for (auto _ : state) {
    tf::GameObject* copy = tf::SharedFunctions::AttachTemplate(root->transform(), *mazeTemplate);
    auto* maze = copy->GetComponent<tf::TP_SmartMaze>();
    tf::Random::InitState(seed);
    const auto start = std::chrono::steady_clock::now();
    maze->GenerateMaze(506, 3, seed % 2 == 0, true, false, false, true, true);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    objects = world.ObjectCount();
    world.Destroy(copy);
    world.FlushDestroyed();
    tf::Log::Clear();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_TombpathGenerateMaze)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kSeeds)
    ->ComputeStatistics("max", Slowest)
    ->ReportAggregatesOnly(true);

// The view showing a fragment of the depth-506 maze whose floor has every fragment visited:
// all fragments hidden, the destination's pieces back, the visited ones of its floor shown
// with their doubled pieces resolved, every shown piece's enable step included. Each
// repetition switches between two fragments of the floor with the most pieces.
void BM_TombpathChangeFragment(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  tf::GameObject* mazeTemplate = LoadMazeTemplate(world);
  if (!mazeTemplate) {
    state.SkipWithError("no maze template");
    return;
  }
  tf::GameObject* root = world.CreateObject("Root");
  root->transform().SetPosition({-1000, 0, -1000});
  auto* maze = tf::SharedFunctions::AttachTemplate(root->transform(), *mazeTemplate)->GetComponent<tf::TP_SmartMaze>();
  tf::Random::InitState(506);
  maze->GenerateMaze(506, 3, false, true, false, false, true, true);
  auto* view = world.CreateObject("View")->AddComponent<tf::TombpathView>();
  view->currentMaze = maze;
  view->isFragmentVisitedByPlayer.assign(maze->fragmentsGO.size(), false);
  std::vector<int> sameFloor;
  size_t most = 0;
  for (int f = 0; f < maze->kMaxMazeFloors; ++f) {
    size_t pieces = 0;
    const std::vector<int> ids = maze->GetFloorFragments(f);
    for (int id : ids) pieces += maze->fragmentsGO[static_cast<size_t>(id)]->transform().children().size();
    if (pieces > most) {
      most = pieces;
      sameFloor = ids;
    }
  }
  for (int id : sameFloor) view->OnChangeFragment(id);
  const int a = sameFloor.front(), b = sameFloor.back();
  size_t shownPieces = 0;
  bool toA = true;
  for (auto _ : state) {
    view->OnChangeFragment(toA ? a : b);
    toA = !toA;
  }
  for (int id : sameFloor) shownPieces += maze->fragmentsGO[static_cast<size_t>(id)]->transform().children().size();
  state.counters["fragments_shown"] = static_cast<double>(sameFloor.size());
  state.counters["pieces_shown"] = static_cast<double>(shownPieces);
  tf::Log::Clear();
}
BENCHMARK(BM_TombpathChangeFragment)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(kSeeds)
    ->ComputeStatistics("max", Slowest)
    ->ReportAggregatesOnly(true);

// The real "Main" scene headless with Tombpath at level 100 on a depth-506 maze (three
// floors), the heroine walking to and fro between two floor cells of her fragment with the
// pointer held. With `visitFloor`, every fragment of her floor has been visited and is shown:
// all their traps, elevators and pickups run.
struct Walk {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::MainController* controller = nullptr;
  tf::TombpathView* view = nullptr;
  tf::Vector3 a{}, b{};  // the two cells (world)
  std::string error;

  bool Frames(int n) {
    for (int i = 0; i < n; ++i) input->StepFrame(1.0f / 60.0f);
    return true;
  }
  tf::Vector2 Screen(const tf::Vector3& p) const {
    const tf::Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
  bool Set(bool visitFloor) {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::PlayerPrefs::SetInt("TP_Level", 100);
    tf::PlayerPrefs::SetInt("ShowTutorial_Tombpath", 0);
    tf::Random::InitState(506);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = controller ? dynamic_cast<tf::TombpathView*>(controller->GetGameView(tf::MainController::State::Tombpath)) : nullptr;
    if (!view) return Fail("no Tombpath view");
    controller->TransitionToState(tf::MainController::State::Tombpath);
    Frames(400);
    // Level 100 asks for depth 379 with the statue or 506 without (25 cells a side): a new
    // maze until 506.
    for (int i = 0; i < 20 && view->currentMaze && view->currentMaze->kMaxMazeSize < 25; ++i) view->GenerateMaze();
    tf::TP_SmartMaze* maze = view->currentMaze.Get();
    if (!maze || maze->kMaxMazeSize < 25) return Fail("no depth-506 maze");
    const int entrance = maze->GetEntranceFragmentID();
    if (visitFloor)
      for (int id : maze->GetFloorFragments(maze->GetFragmentFloor(entrance))) view->OnChangeFragment(id);
    view->OnChangeFragment(entrance);
    // Two neighbouring floor cells of the entrance's fragment.
    tf::Transform& fragment = maze->fragmentsGO[static_cast<size_t>(entrance)]->transform();
    for (tf::Transform* c : fragment.children()) {
      if (c->gameObject().name() != "TP_MazeFloor(Clone)") continue;
      for (tf::Transform* d : fragment.children())
        if (d->gameObject().name() == "TP_MazeFloor(Clone)" && tf::Distance(c->localPosition(), d->localPosition()) == 1.0f) {
          a = c->position();
          b = d->position();
        }
    }
    if (a == b) return Fail("no two floor cells side by side");
    view->player->PlaceAt(a - view->root->transform().position(), tf::IdentityQuat());
    Frames(5);
    return true;
  }
};

void WalkFrames(benchmark::State& state, bool visitFloor) {
  Walk walk;
  if (!walk.Set(visitFloor)) {
    state.SkipWithError(walk.error.c_str());
    return;
  }
  tf::InputScript script(walk.world);
  script.MouseDown(script.NextFrame(), 0, walk.Screen(walk.b));
  int frame = 0, walking = 0;
  for (auto _ : state) {
    // The pointer held on the far cell, switching every 40 frames.
    const bool toB = (frame / 40) % 2 == 0;
    script.Pointer(script.NextFrame(), walk.Screen(toB ? walk.b : walk.a));
    walk.input->StepFrame(1.0f / 60.0f);
    walking += walk.view->player->IsAnimationPlaying(tf::TP_Player::kLocomotion) ? 1 : 0;
    ++frame;
  }
  state.counters["walking_share"] = frame ? static_cast<double>(walking) / frame : 0;
  size_t shown = 0;
  for (const tf::Ref<tf::GameObject>& f : walk.view->currentMaze->fragmentsGO)
    if (f->activeInHierarchy()) shown += f->transform().children().size();
  state.counters["pieces_shown"] = static_cast<double>(shown);
}

void BM_TombpathWalkFrame(benchmark::State& state) { WalkFrames(state, false); }
BENCHMARK(BM_TombpathWalkFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_TombpathPiecesFrame(benchmark::State& state) { WalkFrames(state, true); }
BENCHMARK(BM_TombpathPiecesFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The treasury's music box in the player's turn, headless in the real "Main" scene: level 1
// won, the shop button, the tune played by the box. Each frame the pointer goes down on the
// middle of a string, below the buttons, so all seven button rays are tested and miss (the turn
// goes on), while all seven strings are kept sounding. The baseline is the same treasury
// frame with the pointer up and the strings still.
struct Treasury {
  tf::World world;
  tf::InputModule* input = nullptr;
  tf::TombpathView* view = nullptr;
  tf::TP_MusicChest* chest = nullptr;
  std::string error;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) input->StepFrame(1.0f / 60.0f);
  }
  bool Fail(const std::string& why) {
    error = why;
    return false;
  }
  bool Set() {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::PlayerPrefs::SetInt("ShowTutorial_Tombpath", 0);
    tf::Random::InitState(51);
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    Frames(2);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    tf::MainController* controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    view = controller ? dynamic_cast<tf::TombpathView*>(controller->GetGameView(tf::MainController::State::Tombpath)) : nullptr;
    if (!view) return Fail("no Tombpath view");
    controller->TransitionToState(tf::MainController::State::Tombpath);
    Frames(300);
    view->player->OnArtifactFound();
    view->EnterStateWithoutCounter(tf::GameBaseView::State::Shop);
    chest = view->treasuryChest ? view->treasuryChest->GetComponent<tf::TP_MusicChest>() : nullptr;
    if (!chest) return Fail("no chest in the treasury");
    for (int i = 0; i < 1200 && !(chest->IsInState("openIdle") && !chest->tune.IsBoxPlaying()); ++i) Frames(1);
    if (chest->tune.IsBoxPlaying()) return Fail("the box never finished its tune");
    return true;
  }
  // The middle of the fourth string, below the buttons: every ray misses.
  tf::Vector2 Between() const {
    const tf::Vector3 p = chest->stringModels[3]->transform().position();
    const tf::Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
};

void TreasuryFrames(benchmark::State& state, bool playersTurn) {
  Treasury t;
  if (!t.Set()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  tf::InputScript script(t.world);
  const tf::Vector2 between = t.Between();
  int frame = 0;
  for (auto _ : state) {
    if (playersTurn) {
      if (frame % 30 == 0)
        for (int i = 0; i < tf::TP_MusicChest::kStrings; ++i) t.chest->PlayString(i);
      script.Click(script.NextFrame(), 0, between);
    }
    t.input->StepFrame(1.0f / 60.0f);
    ++frame;
  }
  if (playersTurn && (t.chest->tune.IsBoxPlaying() || !t.chest->IsInState("openIdle")))
    state.SkipWithError("a ray hit a button: the player's turn ended");
}

void BM_TombpathMusicBoxFrame(benchmark::State& state) { TreasuryFrames(state, true); }
BENCHMARK(BM_TombpathMusicBoxFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_TombpathTreasuryIdleFrame(benchmark::State& state) { TreasuryFrames(state, false); }
BENCHMARK(BM_TombpathTreasuryIdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
