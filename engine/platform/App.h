// The application runner behind the `twentyfold` executable: reads the command line, sets up
// the window (or a headless run), the save store and the World with every registered module,
// starts the first scene and runs the frame loop until quit. app/main.cpp only calls App::Main.
//
// Command line (also `twentyfold --help`):
//   --headless            null renderer and audio, exactly 1/60 s a frame, as fast as it goes
//   --frames N            quit after N frames (N >= 1)
//   --seed N              Random::InitState(N), 0 .. 4294967295; without it a random seed
//   --save-dir DIR        the store lives in DIR/store.sqlite3; default
//                         $XDG_DATA_HOME/twentyfold, else ~/.local/share/twentyfold
//   --clock TIME          fixes the wall clock at TIME (YYYY-MM-DDTHH:MM:SSZ); it then moves
//                         with the frame deltas
//   --record FILE         writes every input event to FILE (InputEvent.h has the format)
//   --replay FILE         plays FILE back frame for frame at its recorded frame times (1/60 s
//                         where it has none); ends after its last event unless --frames says
//                         otherwise. The file's own clock, seed and screen size win over the
//                         command line's. Headless, unless --screenshot asks for pictures: then
//                         in a window whose own input is ignored.
//   --screenshot F:P.png  after frame F is drawn, writes it to P.png (repeatable; needs a window)
//   --size WxH            window / logical screen size (default 540x960; 1 .. 16384 each)
//   --scene NAME          first scene instead of "Start"; a name inside the scenes folder
//                         (no absolute path, no "." or ".." part)
//   --check-scenes        runs the registered "check-scenes" command and exits with its code
//   --consent-url URL, --privacy-url URL   read back with App::Setting("consent-url") ...
//   --help, -h
// Options take their value as the next argument or after '=' (--frames=600). A later
// repeat of an option wins (except --screenshot, which adds).
// Exit codes: 0 normal end; 1 a run-time failure (no GL window, a recording that cannot be
// written, a screenshot that failed); 2 a bad command line, an unreadable replay file (with
// its line number; a folder is not one) or a --screenshot frame after the run's last frame
// (--frames, or the end or quit of the replay).
// SIGINT and SIGTERM quit at the next frame; a game thread that does not get there within 3 s
// (stuck in a blocking read) is ended by the signal after the store is saved where it can be.
// When recording, the run fixes the wall clock (at --clock or the system time) and records it,
// the seed and the screen size as frame 0 so that the replay starts the same.
#pragma once

#include "engine/input/InputEvent.h"
#include "engine/platform/DateTime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class World;

struct ScreenshotRequest {
  int frame = 0;
  std::string path;
  bool operator==(const ScreenshotRequest&) const = default;
};

struct AppOptions {
  bool headless = false;
  int frames = 0;  // 0: until quit (or the end of the replay)
  std::optional<uint32_t> seed;
  std::string saveDir;  // empty: DefaultSaveDir()
  std::optional<DateTime> clock;
  std::string recordPath;
  std::string replayPath;
  std::vector<ScreenshotRequest> screenshots;
  int width = 540;
  int height = 960;
  std::string scene = "Start";
  bool checkScenes = false;
  bool help = false;
  std::map<std::string, std::string> settings;  // "consent-url", "privacy-url"
  std::string assetsDir;  // empty: FindAssetRoot's choice (engine/platform/AssetRoot.h)
};

struct AppOptionsResult {
  bool ok = false;
  AppOptions options;
  std::string error;  // one line, no program name
};

// `args` without the program name.
AppOptionsResult ParseAppOptions(const std::vector<std::string>& args);
// Empty when the run reaches every --screenshot frame, else the one-line reason. `replay` is
// the replay's events once read (null before: only --frames counts then).
std::string CheckScreenshotFrames(const AppOptions& options, const std::vector<InputEvent>* replay);
std::string AppUsage();
// $XDG_DATA_HOME/twentyfold when set and absolute, else $HOME/.local/share/twentyfold, else
// ./twentyfold-data.
std::string DefaultSaveDir(const char* xdgDataHome, const char* home);
std::string DefaultSaveDir();

// Commands other parts of the engine provide, run instead of the game ("check-scenes").
using AppCommand = std::function<int()>;
bool RegisterAppCommand(const std::string& name, AppCommand command);
// Loads the named scene into the world; false when it cannot (the reason logged). The scene
// manager registers one; without it the run keeps an empty world.
using SceneStarter = std::function<bool(World& world, const std::string& scene)>;
bool RegisterSceneStarter(SceneStarter starter);

class App {
 public:
  // Parses, runs and returns the process exit code.
  static int Main(int argc, char** argv);
  static int Run(const AppOptions& options);

  // Called after the given frame has been drawn; returns false when the capture failed. The
  // render module sets this.
  static void SetScreenshotHandler(std::function<bool(const std::string& path)> handler);

  // Values the command line passed for later screens; empty when not given.
  static std::string Setting(std::string_view key);
  static void SetSetting(const std::string& key, const std::string& value);

  // The options of the current run (defaults outside a run).
  static const AppOptions& options();
};

}  // namespace tf
