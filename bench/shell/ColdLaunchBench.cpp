// Cold launch: the real `twentyfold` executable started as a fresh process, timed from the
// start to its exit right after the first frame in which the menu takes a tap (the main menu
// view enabled, consent given), beside a bare SDL + OpenGL start (tf_bare_sdl_gl_start: an
// OpenGL 3.3 window and one frame) timed in the same iteration, so the ratio holds on a busy
// machine. The in-process launch in tf_shell_bench (BM_LaunchToFirstMenuFrame) is the warm one:
// its later iterations find every asset already loaded.
//
//   BM_ColdLaunchFreshProcess/headless:1/cache:C   --headless, as the launch budget counts it
//   BM_ColdLaunchFreshProcess/headless:0/cache:C   in a window (540x960), drawing those frames
//   BM_BareSdlGlStart                              the yardstick alone
// cache:0 gives every run an empty XDG_CACHE_HOME (generated textures and sounds made from
// their recipes); cache:1 one that a run before the timing filled. Counters: cpu_ms (the game
// process's own CPU time, user and system), bare_ms (the yardstick's time in the same
// iterations), ratio (launch / yardstick), frames (the frames the game ran: the first that
// takes a tap).
//
// Run it on one core from a release build, five times, and quote the medians:
//   cmake --preset release && cmake --build build/release -j8 --target tf_launch_bench
//   taskset -c 3 build/release/bench/shell/tf_launch_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true     (one line)
// The yardstick and the window runs need a display: a desktop, Xvfb (xvfb-run -a ...) or
// SDL_VIDEODRIVER=offscreen; without one they report an error and the headless runs go on.
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/controller/MainController.h"
#include "shell/menu/MainMenuView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The frames a launch runs before the menu takes a tap, found once in this process the way
// the game counts them (headless, consent given).
int FramesToInteractiveMenu() {
  static const int frames = [] {
    tf::Log::SetEchoToStderr(false);
    tf::Screen::SetSize(540, 960);
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::SetInt("GDPR_Accepted", 1);
    tf::World world;
    tf::AddRegisteredModules(world, tf::ModuleContext{});
    auto* input = world.GetModule<tf::InputModule>();
    world.GetModule<tf::SceneManager>()->LoadScene("Start");
    for (int frame = 1; frame <= 20; ++frame) {
      input->StepFrame(1.0f / 60.0f);
      tf::GameObject* tagged = world.FindWithTag("MainController");
      auto* c = tagged ? tagged->GetComponent<tf::MainController>() : nullptr;
      if (c && c->mainMenuView && c->mainMenuView->IsEnabled()) return frame;
    }
    return 0;
  }();
  return frames;
}

struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& tag) {
    path = fs::temp_directory_path() / ("tf_launch_bench_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A save folder whose store already holds the consent, as after a player's first launch.
void WriteConsent(const fs::path& dir) {
  tf::KeyValueStore store;
  if (store.Open(dir / "store.sqlite3")) {
    store.SetInt("GDPR_Accepted", 1);
    store.SaveAndWait();
  }
  store.Close();
}

// Runs `argv` to its end with `env` added to this environment and its output discarded;
// returns the wall time in seconds, or a negative number when it failed. `cpu` gets the
// process's own CPU time (user and system), which other work on the core does not stretch.
double RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env, double* cpu = nullptr) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& add : env)
      if (entry.compare(0, add.find('=') + 1, add, 0, add.find('=') + 1) == 0) replaced = true;
    if (!replaced) envStrings.push_back(entry);
  }
  envStrings.insert(envStrings.end(), env.begin(), env.end());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  auto start = Clock::now();
  int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (cpu)
    *cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double BareStart() { return RunProcess({TF_BARE_BIN}, {}); }

void BM_ColdLaunchFreshProcess(benchmark::State& state) {
  const bool headless = state.range(0) != 0;
  const bool cached = state.range(1) != 0;
  const int frames = FramesToInteractiveMenu();
  if (frames == 0) {
    state.SkipWithError("the menu never took a tap in the first 20 frames");
    return;
  }
  TempDir save("save"), warmCache("cache");
  WriteConsent(save.path);
  std::vector<std::string> argv = {TF_APP_BIN, "--frames", std::to_string(frames), "--save-dir", save.path.string(),
                                   "--size", "540x960"};
  if (headless) argv.push_back("--headless");
  if (cached && RunProcess(argv, {"SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + warmCache.path.string()}) < 0) {
    state.SkipWithError(headless ? "the game did not run" : "the game did not run in a window (no display?)");
    return;
  }
  // Manual time: only the launch counts; the yardstick and the folders are kept out of it.
  double bareTotal = 0, launchTotal = 0, cpuTotal = 0;
  int iterations = 0, bareRuns = 0;
  for (auto _ : state) {
    std::unique_ptr<TempDir> emptyCache;
    if (!cached) emptyCache = std::make_unique<TempDir>("empty");
    const std::string cacheDir = cached ? warmCache.path.string() : emptyCache->path.string();
    const double bare = BareStart();
    double cpu = 0;
    const double launch = RunProcess(argv, {"SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + cacheDir}, &cpu);
    if (launch < 0) {
      state.SkipWithError("the game exited with an error");
      break;
    }
    state.SetIterationTime(launch);
    launchTotal += launch;
    cpuTotal += cpu;
    ++iterations;
    if (bare > 0) {
      bareTotal += bare;
      ++bareRuns;
    }
  }
  if (iterations > 0) state.counters["cpu_ms"] = cpuTotal / iterations * 1000;
  if (bareRuns > 0) {
    state.counters["bare_ms"] = bareTotal / bareRuns * 1000;
    state.counters["ratio"] = (launchTotal / iterations) / (bareTotal / bareRuns);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ColdLaunchFreshProcess)
    ->ArgNames({"headless", "cache"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_BareSdlGlStart(benchmark::State& state) {
  for (auto _ : state) {
    double seconds = BareStart();
    if (seconds < 0) {
      state.SkipWithError("no OpenGL 3.3 window (no display?)");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_BareSdlGlStart)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
