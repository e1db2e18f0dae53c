#include "engine/platform/App.h"

#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/platform/AssetRoot.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif


namespace tf {
namespace {

// [SECTION] options

template <typename Int>
bool ParseNumber(std::string_view s, Int lo, Int hi, Int& out) {
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

bool EndsWithPng(const std::string& path) {
  if (path.size() < 5) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".png";
}

const char* const kFlagOptions[] = {"--headless", "--check-scenes", "--help", "-h"};
const char* const kValueOptions[] = {"--frames", "--seed",       "--save-dir", "--clock",       "--record",
                                     "--replay", "--screenshot", "--size",     "--scene",       "--consent-url",
                                     "--privacy-url", "--assets"};

std::string ApplyValue(AppOptions& o, const std::string& name, const std::string& v) {
  if (name == "--frames") {
    if (!ParseNumber<int>(v, 1, 1 << 30, o.frames)) return fmt::format("--frames wants a whole number >= 1, not '{}'", v);
  } else if (name == "--seed") {
    uint32_t seed = 0;
    if (!ParseNumber<uint32_t>(v, 0, 0xffffffffu, seed))
      return fmt::format("--seed wants a number from 0 to 4294967295, not '{}'", v);
    o.seed = seed;
  } else if (name == "--save-dir") {
    if (v.empty()) return "--save-dir wants a folder";
    o.saveDir = v;
  } else if (name == "--clock") {
    auto t = ParseIsoUtc(v);
    if (!t) return fmt::format("--clock wants a UTC time like 2026-12-26T16:31:05Z, not '{}'", v);
    o.clock = *t;
  } else if (name == "--record") {
    if (v.empty()) return "--record wants a file";
    o.recordPath = v;
  } else if (name == "--replay") {
    if (v.empty()) return "--replay wants a file";
    o.replayPath = v;
  } else if (name == "--screenshot") {
    size_t colon = v.find(':');
    ScreenshotRequest r;
    if (colon == std::string::npos || !ParseNumber<int>(std::string_view(v).substr(0, colon), 1, 1 << 30, r.frame))
      return fmt::format("--screenshot wants FRAME:FILE.png with FRAME >= 1, not '{}'", v);
    r.path = v.substr(colon + 1);
    if (!EndsWithPng(r.path)) return fmt::format("--screenshot file must end in .png, not '{}'", r.path);
    o.screenshots.push_back(r);
  } else if (name == "--size") {
    size_t x = v.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber<int>(std::string_view(v).substr(0, x), 1, 16384, w) ||
        !ParseNumber<int>(std::string_view(v).substr(x + 1), 1, 16384, h))
      return fmt::format("--size wants WIDTHxHEIGHT (1 to 16384 each), not '{}'", v);
    o.width = w;
    o.height = h;
  } else if (name == "--scene") {
    if (v.empty()) return "--scene wants a scene name";
    // The name is a path below the scenes folder; it may not climb out of it.
    const std::filesystem::path scene(v);
    bool inside = !scene.is_absolute();
    for (const auto& part : scene) inside = inside && part != ".." && part != "." && !part.empty();
    if (!inside || v.back() == '/' || v.find("//") != std::string::npos) {
      return fmt::format("--scene wants the name of a scene in the scenes folder, not '{}'", v);
    }
    o.scene = v;
  } else if (name == "--assets") {
    std::error_code ec;
    if (v.empty() || !std::filesystem::is_directory(std::filesystem::path(v) / "scenes", ec))
      return fmt::format("--assets wants the folder of the game's assets (with scenes/ in it), not '{}'", v);
    o.assetsDir = v;
  } else if (name == "--consent-url" || name == "--privacy-url") {
    if (v.empty()) return fmt::format("{} wants a URL", name);
    o.settings[name.substr(2)] = v;
  }
  return {};
}

std::map<std::string, AppCommand>& Commands() {
  static std::map<std::string, AppCommand> commands;
  return commands;
}
SceneStarter& Starter() {
  static SceneStarter starter;
  return starter;
}
std::function<bool(const std::string&)>& ScreenshotHandler() {
  static std::function<bool(const std::string&)> handler;
  return handler;
}
std::map<std::string, std::string, std::less<>>& Settings() {
  static std::map<std::string, std::string, std::less<>> settings;
  return settings;
}
AppOptions& CurrentOptions() {
  static AppOptions options;
  return options;
}

bool StartScene(World& world, const std::string& name, std::string& error) {
  if (Starter()) return Starter()(world, name);
  if (auto* scenes = world.GetModule<SceneManager>()) {
    if (scenes->LoadScene(name)) return true;
    error = FormatIssues(scenes->lastErrors());
    return false;
  }
  LogInfo("app: no scene manager; running an empty world");
  return true;
}

// How long the game thread has to act on a quit signal before the watcher ends the run.
constexpr auto kQuitGrace = std::chrono::seconds(3);

// The quit signals and their watcher for the length of a run.
struct StopSignalScope {
  StopSignalScope() { StopSignals::Install(kQuitGrace); }
  ~StopSignalScope() { StopSignals::Uninstall(); }
};
// The store the watcher saves should the game thread be stuck; it lives no longer than this.
struct StoreWatch {
  explicit StoreWatch(KeyValueStore& store) { StopSignals::WatchStore(&store); }
  ~StoreWatch() { StopSignals::WatchStore(nullptr); }
};

}  // namespace

AppOptionsResult ParseAppOptions(const std::vector<std::string>& args) {
  AppOptionsResult r;
  AppOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    bool isFlag = std::find(std::begin(kFlagOptions), std::end(kFlagOptions), name) != std::end(kFlagOptions);
    bool takesValue = std::find(std::begin(kValueOptions), std::end(kValueOptions), name) != std::end(kValueOptions);
    if (!isFlag && !takesValue) {
      r.error = name.rfind("-", 0) == 0 ? fmt::format("unknown option '{}'", name)
                                        : fmt::format("unexpected argument '{}'", name);
      return r;
    }
    if (isFlag) {
      if (value) {
        r.error = fmt::format("{} takes no value", name);
        return r;
      }
      if (name == "--headless") o.headless = true;
      if (name == "--check-scenes") o.checkScenes = true;
      if (name == "--help" || name == "-h") o.help = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        r.error = fmt::format("{} needs a value", name);
        return r;
      }
      value = args[++i];
    }
    r.error = ApplyValue(o, name, *value);
    if (!r.error.empty()) return r;
  }
  if (!o.replayPath.empty()) {
    // Pictures of a replay need a window; without them it runs headless.
    if (o.screenshots.empty()) o.headless = true;
    if (o.replayPath == o.recordPath) {
      r.error = "--record and --replay name the same file";
      return r;
    }
  }
  if (o.headless && !o.screenshots.empty()) {
    r.error = "--screenshot needs a window (it does not work with --headless)";
    return r;
  }
  r.error = CheckScreenshotFrames(o, nullptr);
  if (!r.error.empty()) return r;
  r.ok = true;
  return r;
}

std::string CheckScreenshotFrames(const AppOptions& o, const std::vector<InputEvent>* replay) {
  // The last frame the run draws: --frames, a replay's quit, else the end of the replay.
  int last = o.frames > 0 ? o.frames : std::numeric_limits<int>::max();
  std::string why = fmt::format("--frames {}", o.frames);
  if (replay && !o.replayPath.empty()) {
    if (o.frames == 0) {
      last = replay->empty() ? 0 : replay->back().frame;
      why = "the end of the replay";
    }
    for (const InputEvent& e : *replay) {
      if (e.type == InputEventType::Quit && e.frame < last) {
        last = e.frame;
        why = "the replay's quit";
        break;
      }
    }
  }
  for (const ScreenshotRequest& shot : o.screenshots) {
    if (shot.frame > last) {
      return fmt::format("--screenshot frame {} comes after the run's last frame, {} ({})", shot.frame, last, why);
    }
  }
  return {};
}

std::string AppUsage() {
  return "usage: twentyfold [options]\n"
         "  --headless             no window or sound, exactly 1/60 s a frame, as fast as possible\n"
         "  --frames N             quit after N frames\n"
         "  --seed N               seed the random source (0 .. 4294967295)\n"
         "  --save-dir DIR         where the save store lives (default ~/.local/share/twentyfold)\n"
         "  --clock TIME           fix the wall clock, e.g. 2026-12-26T16:31:05Z\n"
         "  --record FILE          write every input event to FILE\n"
         "  --replay FILE          play FILE back frame for frame (headless, or in a window\n"
         "                         when --screenshot asks for pictures)\n"
         "  --screenshot F:P.png   after frame F, save the screen to P.png (repeatable)\n"
         "  --size WxH             screen size in pixels (default 540x960)\n"
         "  --scene NAME           start with scene NAME instead of Start\n"
         "  --check-scenes         check every scene file and exit\n"
         "  --consent-url URL      consent page for the privacy screen\n"
         "  --privacy-url URL      privacy policy page\n"
         "  --assets DIR           read the game's assets from DIR (default: installed beside the\n"
         "                         program in ../share/twentyfold, else the source tree)\n"
         "  --help, -h             this text\n";
}

std::string DefaultSaveDir(const char* xdg, const char* home) {
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return (std::filesystem::path(xdg) / "twentyfold").string();
  if (home && *home) return (std::filesystem::path(home) / ".local" / "share" / "twentyfold").string();
  return "twentyfold-data";
}

std::string DefaultSaveDir() { return DefaultSaveDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

bool RegisterAppCommand(const std::string& name, AppCommand command) {
  Commands()[name] = std::move(command);
  return true;
}

bool RegisterSceneStarter(SceneStarter starter) {
  Starter() = std::move(starter);
  return true;
}

void App::SetScreenshotHandler(std::function<bool(const std::string&)> handler) {
  ScreenshotHandler() = std::move(handler);
}

std::string App::Setting(std::string_view key) {
  auto it = Settings().find(key);
  return it == Settings().end() ? std::string() : it->second;
}

void App::SetSetting(const std::string& key, const std::string& value) { Settings()[key] = value; }

const AppOptions& App::options() { return CurrentOptions(); }

// [SECTION] runner

namespace {

#if defined(__GLIBC__)
// The launch builds some hundred thousand small objects, and faulting their heap in one 4 KB
// page at a time is a good part of it. The heap grows now by its whole top pad (set above), and
// that region is marked for transparent huge pages, as glibc's glibc.malloc.hugetlb=1 does (a
// setting only the environment can give). Nothing changes where the heap does not grow from
// the program break (a sanitizer's allocator) or the kernel keeps huge pages off.
void UseHugePagesForTheHeap() {
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  void* const start = sbrk(0);
  if (start == reinterpret_cast<void*>(intptr_t{-1})) return;
  const auto before = reinterpret_cast<uintptr_t>(start);
  // Blocks below the mmap threshold come from the heap's top; the first that does not fit
  // there grows the heap.
  void* blocks[64] = {};
  uintptr_t after = before;
  for (void*& b : blocks) {
    b = malloc(64 << 10);
    after = reinterpret_cast<uintptr_t>(sbrk(0));
    if (!b || after != before) break;
  }
  const uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = after & ~(kHugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  for (void* b : blocks) free(b);
}
#endif

}  // namespace

int App::Main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Software GL allocates and frees large buffers every frame; without a big top pad and trim
  // threshold glibc returns them to the system each time and the frame goes to brk calls.
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  UseHugePagesForTheHeap();
#endif
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 1));
  AppOptionsResult parsed = ParseAppOptions(args);
  if (!parsed.ok) {
    std::cerr << "twentyfold: " << parsed.error << "\n\n" << AppUsage();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << AppUsage();
    return 0;
  }
  SetAssetRoot(FindAssetRoot(parsed.options.assetsDir, ExecutableDir()));
  if (parsed.options.checkScenes) {
    auto it = Commands().find("check-scenes");
    if (it == Commands().end() || !it->second) {
      std::cout << "scene check unavailable\n";
      return 0;
    }
    return it->second();
  }
  try {
    return Run(parsed.options);
  } catch (const InputRecordingError& e) {
    std::cerr << "twentyfold: replay " << parsed.options.replayPath << ": " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "twentyfold: " << e.what() << "\n";
    return 1;
  }
}

namespace {

// Frame-0 settings: a replay's own win, the command line fills in what the replay lacks.
void QueueStartupEvents(InputModule& input, const AppOptions& options, const std::vector<InputEvent>& replay) {
  auto inReplay = [&replay](InputEventType t) {
    return std::any_of(replay.begin(), replay.end(), [t](const InputEvent& e) { return e.frame == 0 && e.type == t; });
  };
  auto startup = [&](InputEvent e) {
    if (!inReplay(e.type)) input.queue().Push(e.At(0));
  };
  startup(InputEvent::Seed(options.seed ? *options.seed : std::random_device{}()));
  if (options.clock) startup(InputEvent::Clock(*options.clock));
  else if (input.recording()) startup(InputEvent::Clock(WallClock::UtcNow()));
  startup(InputEvent::Resize(Screen::width(), Screen::height()));
  for (const InputEvent& e : replay) input.queue().Push(e);
  input.ApplyStartupEvents();
}

// After the game changed the logical screen (Screen::SetOrientation) the window follows, fitted
// into the display's usable area and centred there. The frame itself was already drawn at the
// new shape (the renderer draws at the logical size and fits that into the window).
void FollowScreen(Window& window, int screenWBefore, int screenHBefore) {
  bool changed = Screen::width() != screenWBefore || Screen::height() != screenHBefore;
  int dw = window.drawableWidth(), dh = window.drawableHeight();
  if (!changed || (Screen::width() == dw && Screen::height() == dh)) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window.handle(), &ww, &wh);
  window.FitToDisplay(Screen::width() * ww / dw, Screen::height() * wh / dh);
}

// A replay in a window plays the recording's input only: the window's own events are drained
// and only closing it counts.
void DrainWindowEvents(InputModule& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
      input.Push(InputEvent::Quit());
}

bool OffscreenDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) == "offscreen";
}

// Runs frames until quit, --frames or the end of the replay; returns the exit code.
int RunFrames(World& world, InputModule& input, SdlEventPump* pump, Window* window, KeyValueStore& store,
              const AppOptions& options) {
  int exitCode = 0;
  const bool replaying = !options.replayPath.empty();
  // A replay takes its recorded frame times (1/60 s where it has none), never the wall clock's;
  // in a window it still shows 60 frames a second, except on the offscreen driver, where
  // nobody watches and it runs as fast as it draws.
  const bool paced = window && !(replaying && OffscreenDriver());
  FramePacer pacer(1.0 / 60.0);
  auto seconds = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  bool wasPaused = input.paused();
  while (true) {
    if (replaying && options.frames == 0 && input.queue().empty()) break;
    if (StopSignals::TakeRequest()) input.Push(InputEvent::Quit());
    float delta = 1.0f / 60.0f;
    if (window) {
      if (pump)
        pump->Pump();
      else
        DrainWindowEvents(input);
    }
    if (paced) {
      double now = seconds();
      if (double due = pacer.DueAt(now); due > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
        now = seconds();
      }
      const float paceDelta = pacer.BeginFrame(now);
      if (!replaying) delta = paceDelta;
    }
    int screenW = Screen::width(), screenH = Screen::height();
    input.StepFrame(delta);
    int frame = world.time().frameCount;

    for (const ScreenshotRequest& shot : options.screenshots) {
      if (shot.frame != frame) continue;
      auto& handler = ScreenshotHandler();
      if (!handler || !handler(shot.path)) {
        LogError(fmt::format("app: screenshot of frame {} to {} failed", frame, shot.path));
        exitCode = 1;
      }
    }
    if (window) {
      window->SwapBuffers();
      FollowScreen(*window, screenW, screenH);
    }
    // Going to the background may be the last chance to save, so that save is waited for.
    if (input.paused() && !wasPaused) {
      store.SaveAndWait();
    } else {
      store.Poll();
    }
    wasPaused = input.paused();
    if (world.quitRequested()) break;
    if (options.frames > 0 && frame >= options.frames) break;
  }
  return exitCode;
}

}  // namespace

int App::Run(const AppOptions& options) {
  // First, so that a quit signal ends the run even while the replay is read from a pipe.
  StopSignalScope stopSignals;
  CurrentOptions() = options;
  for (const auto& [k, v] : options.settings) SetSetting(k, v);

  // A replay is read in full before anything starts, so a bad file changes nothing.
  std::vector<InputEvent> replay;
  if (!options.replayPath.empty()) replay = LoadInputRecording(options.replayPath);
  if (std::string why = CheckScreenshotFrames(options, &replay); !why.empty()) {
    std::cerr << "twentyfold: " << why << "\n";
    return 2;
  }

  std::unique_ptr<Window> window;
  if (!options.headless) {
    SdlEventPump::ApplyHints();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the run's own handlers answer them
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << "twentyfold: no display available (" << SDL_GetError() << "); run with --headless\n";
      return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      LogWarning(std::string("input: no game controller support: ") + SDL_GetError());
    WindowDesc desc;
    desc.width = options.width;
    desc.height = options.height;
    window = Window::Create(desc);
    if (!window) {
      std::cerr << "twentyfold: no OpenGL 3.3 window available (see the log above); run with --headless\n";
      SDL_Quit();
      return 1;
    }
    window->FitToDisplay(options.width, options.height);
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  } else {
    Screen::SetSize(options.width, options.height);
  }

  std::string saveDir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
  KeyValueStore store;
  if (!store.Open(std::filesystem::path(saveDir) / "store.sqlite3"))
    LogWarning(fmt::format("store: {} is not usable; this run's saves stay in memory", saveDir));
  KeyValueStore::SetCurrent(&store);
  StoreWatch watch(store);

  int result = 0;
  {
    // Declared after the window and store: the world's modules and handlers outlive neither.
    World world;
    world.MakeCurrent();
    AddRegisteredModules(world, ModuleContext{options.headless, window.get()});
    InputModule* input = world.GetModule<InputModule>();
    if (!input) input = world.AddModule<InputModule>(world);

    std::string error;
    std::unique_ptr<SdlEventPump> pump;
    if (!options.recordPath.empty() && !input->StartRecording(options.recordPath, &error)) {
      std::cerr << "twentyfold: " << error << "\n";
      result = 1;
    } else {
      if (window && options.replayPath.empty()) {
        pump = std::make_unique<SdlEventPump>(*input, window.get());
        pump->PushStartupEvents();
      }
      QueueStartupEvents(*input, options, replay);
      // A replay's own screen size wins: the window takes it before the first frame.
      if (window) FollowScreen(*window, -1, -1);
      if (!StartScene(world, options.scene, error)) {
        std::cerr << "twentyfold: scene '" << options.scene << "' did not load" << (error.empty() ? "" : ":\n")
                  << error << "\n";
        result = 1;
      } else {
        result = RunFrames(world, *input, pump.get(), window.get(), store, options);
        world.SendApplicationQuit();
        store.SaveAndWait();
      }
    }
    input->StopRecording();
  }
  KeyValueStore::SetCurrent(nullptr);
  store.Close();
  window.reset();
  if (!options.headless) SDL_Quit();
  return result;
}

}  // namespace tf
