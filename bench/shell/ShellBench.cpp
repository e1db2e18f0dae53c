// The shell's start-up and steady cost, headless: from an empty world through the first scene
// and the "Main" scene to the first frame the menu is shown, and one frame of the menu.
// BM_LaunchToFirstMenuFrame is the warm launch: inside one process, its later iterations find
// every asset already loaded. The cold one, a fresh process each time, is tf_launch_bench
// (ColdLaunchBench.cpp).
// Consent is stored as given beforehand: with the consent popup up the controller skips its
// update passes, and a menu frame would time a menu that does not run. Beside that launch, the
// launch of a first-time player whose consent endpoint is configured and silent, to the first
// frame the menu is interactive (its question waits on a worker thread).
//   BM_LaunchToFirstMenuFrame  warm: from the second iteration on, generated textures and
//                              synthesized sounds are found in the asset registry
//   BM_LaunchCold              the same launch with the asset registry cleared (Assets::Clear)
//                              before each iteration, outside the timing: every launch paints
//                              and synthesizes what it uses, as a fresh process does
//   BM_LoadTileMarkers         a scene of bare objects (a name and a position), as Droidcolony's
//                              tile markers are: the per-object cost of such objects at load
// Both launch benchmarks report `objects` (World::ObjectCount() after the first menu frame) and
// one counter per root object with its subtree's object count (templates are roots too), the
// figures tests/support/LaunchBudget.h budgets.
// Run them as the launch budget is measured: a release build, on one core, five repetitions,
// quoting the median:
//   cmake --preset release && cmake --build build/release -j8 --target tf_shell_bench
//   taskset -c 3 build/release/bench/shell/tf_shell_bench --benchmark_filter='Launch|TileMarkers'
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true   (one command line)
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/platform/App.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "services/ConsentRegion.h"
#include "services/GDPR.h"
#include "services/ServiceSettings.h"
#include "shell/controller/MainController.h"
#include "shell/views/BaseView.h"
#include "shell/menu/MainMenuView.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs frames until the menu is up (and, when asked, interactive: no consent popup holding
// its passes); returns the controller (null when it never came).
tf::MainController* LaunchToMenu(tf::World& world, bool interactive = false) {
  auto* input = world.GetModule<tf::InputModule>();
  world.GetModule<tf::SceneManager>()->LoadScene("Start");
  for (int i = 0; i < 10; ++i) {
    input->StepFrame(kFrame);
    tf::GameObject* tagged = world.FindWithTag("MainController");
    auto* c = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
    if (c && c->mainMenuView && c->mainMenuView->IsEnabled() && !(interactive && c->IsConsentOpen())) return c;
  }
  return nullptr;
}

void Prepare() {
  tf::Log::SetEchoToStderr(false);
  tf::Screen::SetSize(540, 960);
  tf::PlayerPrefs::DeleteAll();
  tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);  // no consent popup over the menu
}

bool ConsentOpen(const tf::MainController& c) {
  tf::GameObject* consent = c.GDPR.Get();
  return consent && consent->activeInHierarchy();
}

// The menu's page clip; only the menu's own update hands "rollin" over to "idle".
tf::Animation* MenuAnimation(const tf::MainController& c) {
  tf::MainMenuView* menu = c.mainMenuView.Get();
  tf::GameObject* root = menu ? menu->mainMenu.Get() : nullptr;
  return root ? root->GetComponent<tf::Animation>() : nullptr;
}

int SubtreeCount(const tf::GameObject& g) {
  int n = 1;
  for (const tf::Transform* c : g.transform().children()) n += SubtreeCount(c->gameObject());
  return n;
}

// `objects` and one counter per root object (a repeated name gets "#2", "#3" ...).
void CountObjects(benchmark::State& state, const tf::World& world) {
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
  std::map<std::string, int> seen;
  for (const tf::GameObject* root : world.RootObjects()) {
    std::string name = root->name();
    if (int before = seen[name]++) name += "#" + std::to_string(before + 1);
    state.counters[name] = SubtreeCount(*root);
  }
}

void Launch(benchmark::State& state, bool cold) {
  Prepare();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      tf::Assets::Clear();
      state.ResumeTiming();
    }
    auto world = std::make_unique<tf::World>();
    tf::AddRegisteredModules(*world, tf::ModuleContext{});
    tf::MainController* c = LaunchToMenu(*world);
    if (!c) {
      state.SkipWithError("the menu never came up");
      break;
    }
    benchmark::DoNotOptimize(c);
    state.PauseTiming();
    CountObjects(state, *world);
    world.reset();
    state.ResumeTiming();
  }
}

void BM_LaunchToFirstMenuFrame(benchmark::State& state) { Launch(state, false); }
BENCHMARK(BM_LaunchToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void BM_LaunchCold(benchmark::State& state) { Launch(state, true); }
BENCHMARK(BM_LaunchCold)->Unit(benchmark::kMillisecond);

// Arg: the number of markers, laid out one object a line under one root, as a generator writes
// them. Reports per_marker, the launch budget's marker cost.
void BM_LoadTileMarkers(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  const int count = static_cast<int>(state.range(0));
  std::string text = "{\"format\": 1, \"objects\": [{\"name\": \"Tiles\", \"children\": [\n";
  const int side = 50;
  for (int i = 0; i < count; ++i)
    text += fmt::format("  {{\"name\": \"T{}_{}\", \"position\": [{}, 0, {}]}}{}\n", i % side, i / side,
                        19975 + i % side, -25 + i / side, i + 1 < count ? "," : "");
  text += "]}]}\n";
  for (auto _ : state) {
    auto world = std::make_unique<tf::World>();
    std::vector<tf::SceneIssue> errors;
    auto parsed = tf::SceneLoader::ParseText(".", "markers.json", text, errors);
    tf::SceneLoadResult result = parsed ? tf::SceneLoader::Build(*world, *parsed) : tf::SceneLoadResult{};
    if (!result.ok || world->ObjectCount() != static_cast<size_t>(count) + 1) state.SkipWithError("build failed");
    state.PauseTiming();  // tearing the world down is not part of a load
    result = {};
    world.reset();
    state.ResumeTiming();
  }
  // Seconds of load per marker (printed as e.g. "6.1u": 6.1 microseconds).
  state.counters["per_marker"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadTileMarkers)->Arg(2500)->Unit(benchmark::kMillisecond);

// A loopback endpoint that takes every connection and never answers: a listening socket whose
// connections wait in the kernel's queue, so no thread of the benchmark runs beside the game's.
struct SilentEndpoint {
  SilentEndpoint() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1024) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
      return;
    port = ntohs(addr.sin_port);
  }
  ~SilentEndpoint() {
    if (fd >= 0) close(fd);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/consent"; }
  int fd = -1;
  int port = 0;
};

// A first launch (no consent stored) against a consent endpoint that takes the connection and
// never answers.
void BM_LaunchToFirstInteractiveMenuFrame_SilentConsentEndpoint(benchmark::State& state) {
  SilentEndpoint endpoint;
  if (endpoint.port == 0) {
    state.SkipWithError("no loopback socket");
    return;
  }
  Prepare();
  tf::PlayerPrefs::DeleteAll();
  tf::App::SetSetting(tf::ServiceSettings::kConsentUrl, endpoint.Url());
  tf::HttpOptions options = tf::DefaultConsentQueryOptions();
  options.allowPlainHttp = true;
  for (auto _ : state) {
    state.PauseTiming();
    tf::GDPR::ResetForTesting();
    tf::GDPR::SetQueryOptionsForTesting(options);
    state.ResumeTiming();
    auto world = std::make_unique<tf::World>();
    tf::AddRegisteredModules(*world, tf::ModuleContext{});
    tf::MainController* c = LaunchToMenu(*world, true);
    if (!c) {
      state.SkipWithError("the menu never came up interactive");
      break;
    }
    benchmark::DoNotOptimize(c);
    state.PauseTiming();
    world.reset();  // the popup stops its question
    state.ResumeTiming();
  }
  tf::GDPR::ResetForTesting();
  tf::App::SetSetting(tf::ServiceSettings::kConsentUrl, "");
}
BENCHMARK(BM_LaunchToFirstInteractiveMenuFrame_SilentConsentEndpoint)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
  Prepare();
  tf::World world;
  tf::AddRegisteredModules(world, tf::ModuleContext{});
  tf::MainController* c = LaunchToMenu(world);
  if (!c) {
    state.SkipWithError("the menu never came up");
    return;
  }
  if (ConsentOpen(*c)) {
    state.SkipWithError("the consent popup is up: the menu would not update");
    return;
  }
  // The menu's own update hands its entry clip over to the resting page clip; reaching that
  // shows the menu runs, and the timed frames are then the menu at rest.
  auto* input = world.GetModule<tf::InputModule>();
  tf::Animation* anim = MenuAnimation(*c);
  for (int i = 0; i < 600 && anim && !anim->IsPlaying(tf::MainMenuView::kIdle); ++i) input->StepFrame(kFrame);
  if (!anim || !anim->IsPlaying(tf::MainMenuView::kIdle)) {
    state.SkipWithError("the menu never reached its resting page clip: its update does not run");
    return;
  }
  int64_t consentFrames = 0;
  for (auto _ : state) {
    input->StepFrame(kFrame);
    consentFrames += ConsentOpen(*c) ? 1 : 0;
  }
  if (consentFrames > 0) state.SkipWithError("the consent popup came up during the timed frames");
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
