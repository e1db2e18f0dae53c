// Webcrawl's per-round and per-frame costs.
// BM_WebcrawlResetRandomize: a round's reset of the web rules (every strand whole again, a fresh
//   coin for every node) and the round's random start nodes and strand cuts, on a generated web
//   of 60 nodes and 150 strands (a 6 x 10 grid with diagonals and one decoration); no scene.
// BM_WebcrawlUpdateWeb: the highlight pass of one frame in play, headless, in the real "Main"
//   scene on the authored web, the mover at rest so its ways glow.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "games/webcrawl/WC_WebGraph.h"
#include "games/webcrawl/WebcrawlView.h"
#include "shell/controller/MainController.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct GeneratedWeb {
  tf::WC_WebGraph graph;
  std::vector<int> startGreen;
  std::vector<int> startYellow;
};

// Column letter A..F and row letter A..J: every strand name is four characters.
GeneratedWeb Generate() {
  constexpr int kColumns = 6, kRows = 10;
  auto name = [](int c, int r) { return std::string(1, char('A' + c)) + char('A' + r); };
  std::vector<std::string> nodes, strands;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) nodes.push_back(name(c, r));
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      if (c + 1 < kColumns) strands.push_back(name(c, r) + name(c + 1, r));
      if (r + 1 < kRows) strands.push_back(name(c, r) + name(c, r + 1));
      if (c + 1 < kColumns && r + 1 < kRows) strands.push_back(name(c, r) + name(c + 1, r + 1));
    }
  strands.push_back(name(0, 0) + name(0, 0));
  GeneratedWeb w;
  w.graph.Build(nodes, strands);
  for (int c = 0; c < kColumns; ++c) {
    w.startGreen.push_back(c);
    w.startYellow.push_back((kRows - 1) * kColumns + c);
  }
  return w;
}

void BM_WebcrawlResetRandomize(benchmark::State& state) {
  GeneratedWeb w = Generate();
  if (w.graph.nodeCount() != 60 || w.graph.strandCount() != 150) {
    state.SkipWithError("the generated web is not 60 nodes and 150 strands");
    return;
  }
  tf::Random::InitState(7);
  std::vector<int> coins(60);
  for (auto _ : state) {
    w.graph.ResetStrands();
    for (int& coin : coins) coin = tf::WC_WebGraph::CoinValue(tf::Random::Value());
    const int green = w.startGreen[static_cast<size_t>(tf::Random::Range(0, static_cast<int>(w.startGreen.size())))];
    const int yellow = w.startYellow[static_cast<size_t>(tf::Random::Range(0, static_cast<int>(w.startYellow.size())))];
    w.graph.CutStrands([] { return tf::Random::Value(); }, green, yellow);
    benchmark::DoNotOptimize(coins.data());
    benchmark::ClobberMemory();
  }
  int intact = 0;
  for (const auto& s : w.graph.strands()) intact += s.intact ? 1 : 0;
  state.counters["strandsLeft"] = intact;
}
BENCHMARK(BM_WebcrawlResetRandomize)->Unit(benchmark::kMicrosecond);

void BM_WebcrawlUpdateWeb(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  tf::Screen::SetSize(540, 960);
  tf::PlayerPrefs::DeleteAll();
  tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the duel
  tf::Random::InitState(31);
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  auto* input = world.GetModule<tf::InputModule>();
  world.GetModule<tf::SceneManager>()->LoadScene("Start");
  for (int i = 0; i < 5; ++i) input->StepFrame(kFrame);
  tf::GameObject* tagged = world.FindWithTag("MainController");
  auto* controller = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
  auto* view = controller ? dynamic_cast<tf::WebcrawlView*>(controller->GetGameView(tf::MainController::State::Webcrawl)) : nullptr;
  if (!view) {
    state.SkipWithError("no Webcrawl view");
    return;
  }
  controller->TransitionToState(tf::MainController::State::Webcrawl);
  for (int i = 0; i < 1200 && view->GetState() != tf::GameBaseView::State::InGame; ++i) input->StepFrame(kFrame);
  if (view->GetState() != tf::GameBaseView::State::InGame) {
    state.SkipWithError("the duel never started");
    return;
  }
  for (int i = 0; i < 30; ++i) input->StepFrame(kFrame);  // the mover's ways are glowing
  for (auto _ : state) view->UpdateWeb();
  state.counters["nodes"] = static_cast<double>(view->nodes.size());
  state.counters["strands"] = static_cast<double>(view->links.size());
}
BENCHMARK(BM_WebcrawlUpdateWeb)->Unit(benchmark::kMicrosecond);

}  // namespace
