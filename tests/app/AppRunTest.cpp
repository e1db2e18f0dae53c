/*
 * Checks whole runs of the application, from arguments to exit code, output and files. Most tests
 * start the real executable through RunApp and then inspect what it printed or left in the test's
 * own folder; the last two call App::Run in this process with a registered scene starter, so that
 * a Probe or a setting can be read afterwards. Recordings link the pieces: one run writes its
 * events and another replays them, and the two must agree. The in-process tests change
 * process-wide hooks and must put them back.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tf::test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  // Stays -1 when the command could not be started, which matches none of the exit codes tested
  // here.
  int code = -1;
  std::string output;
};

// Runs the real executable; stderr is folded into the output.
RunResult RunApp(const std::string& args, const std::string& env = "") {
  // The shell reads this line, so env works as variable assignments in front of the program, and
  // paths in args must contain no spaces.
  std::string cmd = env + " " + TF_APP_BIN + " " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // Called only after the output has been read to its end, so a child with much to print is not
  // left waiting on a full pipe.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of the statement, so the text is on file before a run is
// started on it.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // The process id and test name keep tests that run at the same time apart; the removal below
    // clears what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() /
          ("tf_app_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Gives the option together with its value, ready to append to a command line.
  std::string SaveDir() const { return "--save-dir " + (dir / "save").string(); }
  std::string Path(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

TEST_F(AppRunTest, HeadlessRunOfSixHundredFramesExitsCleanlyAndKeepsItsStore) {
  RunResult r = RunApp("--headless --frames 600 " + SaveDir());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "save" / "store.sqlite3"));
}

TEST_F(AppRunTest, UnknownFirstSceneIsARunTimeFailure) {
  RunResult r = RunApp("--headless --frames 5 --scene NoSuchScene " + SaveDir());
  // Exit code 1 means the run failed after its arguments were accepted; a bad command line gives
  // 2.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("scene 'NoSuchScene' did not load"), std::string::npos) << r.output;
}

// A button whose call reaches no handler can never do its job (a consent popup that cannot be
// dismissed): the scene check names each such call with its file, line, object and field.
TEST_F(AppRunTest, SceneCheckReportsEveryUiCallThatReachesNoHandler) {
  RunResult r = RunApp("--check-scenes --assets " TF_SOURCE_DIR "/tests/fixtures/scenes/bad");
  EXPECT_EQ(r.code, 1) << r.output;
  // Three unknown handlers and one bad format make the four issues of the last entry, so an extra
  // false report fails the test as well.
  const char* expected[] = {
      "Buttons.json:16: UnknownUiHandler: Panel/Accept: Button.onClick.calls[0]: no code registers the UI method "
      "GDPR.OnAcept",
      "Buttons.json:29: UnknownUiHandler: Panel/Close: Button.onClick.calls[0]: no code registers the UI method "
      "MainController.Quicksum_Shop_Clsoe",
      "Buttons.json:36: UnknownUiHandler: Panel/Agree: Toggle.onValueChanged.calls[0]: the UI call's target "
      "\"@Panel\" has no GDPR component",
      "checks/buttons.json:2: BadFormat",  // "#x" is no ordinal, not the first Button
      "scene check: 4 issues",
  };
  for (const char* line : expected) EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

TEST_F(AppRunTest, BadCommandLineShowsUsageAndExitsWithTwo) {
  RunResult r = RunApp("--headless --frames ten");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("--frames wants a whole number"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("usage: twentyfold"), std::string::npos) << r.output;
  // Asking for help is no error, unlike the usage text printed above after a bad value.
  EXPECT_EQ(RunApp("--help").code, 0);
}

TEST_F(AppRunTest, WindowedRunWithoutADisplayFailsClearly) {
  // A driver name that SDL does not know makes the window fail even on a machine that has a
  // display.
  RunResult r = RunApp("--frames 1 " + SaveDir(), "SDL_VIDEODRIVER=no-such-driver");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("run with --headless"), std::string::npos) << r.output;
}

TEST_F(AppRunTest, ReplayingARecordingRecordsTheSameEventsAgain) {
  // Seed and clock are fixed here but not passed to the second run, which must take them, and its
  // length, from the recording.
  RunResult first = RunApp("--headless --frames 40 --seed 9 --clock 2026-12-26T16:31:05Z --record " +
                           Path("a.txt") + " " + SaveDir());
  ASSERT_EQ(first.code, 0) << first.output;
  RunResult second = RunApp("--replay " + Path("a.txt") + " --record " + Path("b.txt") + " " + SaveDir());
  ASSERT_EQ(second.code, 0) << second.output;
  std::string a = ReadAll(dir / "a.txt");
  // Frame 0 holds the setup, and play starts at frame 1 with a step of 1/60 s, written as the
  // nearest float.
  EXPECT_NE(a.find("0 seed 9\n0 clock 2026-12-26T16:31:05Z\n0 resize 540 960\n1 delta 0.016666668\n"),
            std::string::npos) << a;
  EXPECT_NE(a.find("40 delta"), std::string::npos);
  // The files are compared whole, so a lost, added, reordered or differently rounded event fails.
  EXPECT_EQ(ReadAll(dir / "b.txt"), a);
}

TEST_F(AppRunTest, ReplayStopsAtItsQuitAndKeepsItsOwnDeltas) {
  // The deltas differ from one another and from 1/60, so a run using its own step would show up in
  // the output. The event at frame 4 is there to prove that nothing after the quit is played.
  WriteFile(dir / "in.txt",
            "0 resize 300 400\n"
            "1 delta 0.1\n1 touch_down 5 10.0 20.0\n"
            "2 delta 0.2\n2 touch_up 5 11.0 21.0\n"
            "3 delta 0.05\n3 quit\n"
            "4 delta 0.1\n");
  RunResult r = RunApp("--replay " + Path("in.txt") + " --seed 3 --record " + Path("out.txt") + " " + SaveDir());
  ASSERT_EQ(r.code, 0) << r.output;
  std::string out = ReadAll(dir / "out.txt");
  // Recording fixes the clock at the system time, so it is written too.
  EXPECT_NE(out.find("0 seed 3\n0 clock "), std::string::npos) << out;
  // The match begins at the Z that ends the clock line, because the time before it changes from
  // run to run.
  EXPECT_NE(out.find("Z\n0 resize 300 400\n1 delta 0.1\n1 touch_down 5 10.0 20.0\n2 delta 0.2\n"
                     "2 touch_up 5 11.0 21.0\n3 delta 0.05\n3 quit\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("4 delta"), std::string::npos) << out;
}

// PNG headers hold the picture's width and height big-endian at bytes 16 and 20.
bool PngSize(const fs::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just to the end of the height. A shorter file returns false and leaves width
  // and height untouched.
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  // For example, a width of 300 is stored as 0, 0, 1, 44, and (1 << 8) | 44 = 300.
  width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
  height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
  return true;
}

// A replay asked for pictures plays in a window (the offscreen driver stands in for a display)
// at its own frame times and screen size, writes the frames asked for and takes no input of
// the window's own.
TEST_F(AppRunTest, ReplayWithScreenshotsDrawsItsFramesAtTheRecordedTimes) {
  // With no quit and no --frames, the run ends after its last event at frame 4, so the second
  // screenshot is taken on the very last frame.
  WriteFile(dir / "in.txt",
            "0 resize 300 400\n"
            "1 delta 0.1\n2 delta 0.25\n3 delta 0.05\n4 delta 0.1\n");
  RunResult r = RunApp("--replay " + Path("in.txt") + " --screenshot 2:" + Path("two.png") + " --screenshot 4:" +
                           Path("four.png") + " --record " + Path("out.txt") + " " + SaveDir(),
                       "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* shot : {"two.png", "four.png"}) {
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(dir / shot, w, h)) << shot;
    EXPECT_EQ(w, 300) << shot;
    EXPECT_EQ(h, 400) << shot;
  }
  std::string out = ReadAll(dir / "out.txt");
  // Uneven deltas that come back unchanged show that the window's real frame times were not used.
  EXPECT_NE(out.find("1 delta 0.1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("2 delta 0.25\n"), std::string::npos) << out;
  EXPECT_NE(out.find("3 delta 0.05\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("mouse"), std::string::npos) << out;
}

// The menu turns a landscape window portrait before its first frame: that frame is already
// drawn upright, and the whole picture is drawn (no rows left black by the window's old size).
TEST_F(AppRunTest, FirstFrameAfterTheScreenTurnsIsDrawnAtItsNewShape) {
  // The size is the menu's portrait shape turned on its side, so the pictures must come out as 540
  // by 960.
  RunResult r = RunApp("--size 960x540 --frames 3 --screenshot 1:" + Path("first.png") + " --screenshot 3:" +
                           Path("third.png") + " " + SaveDir(),
                       "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(r.code, 0) << r.output;
  for (const char* shot : {"first.png", "third.png"}) {
    SCOPED_TRACE(shot);
    std::shared_ptr<Texture> picture = Texture::LoadPng(Path(shot), shot);
    // Asserted because the picture is dereferenced from here on.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
    // Rows 0 (top), 200 and 959: the menu's backdrop, never pure black.
    for (int y : {0, 200, picture->height() - 1}) {
      // Four bytes per pixel, at the middle column, 270: for row 200 the offset is 200 * 540 * 4 +
      // 1080 = 433080.
      const uint8_t* p = &picture->pixels()[static_cast<size_t>(y) * picture->width() * 4 + 270 * 4];
      // Only the three colour bytes are added; an opaque alpha would make a black pixel pass.
      EXPECT_GT(p[0] + p[1] + p[2], 0) << "row " << y;
    }
  }
}

TEST_F(AppRunTest, MalformedReplayNamesItsLineAndExitsWithTwo) {
  WriteFile(dir / "bad.txt", "# made by hand\n1 delta 0.016\n2 touch_down 0 270.0\n");
  RunResult r = RunApp("--replay " + Path("bad.txt") + " " + SaveDir());
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("line 3: touch_down takes 3 values, found 2"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir / "save")) << "a bad replay must not start the game";
  // A missing recording is treated like a malformed one, with exit code 2.
  RunResult missing = RunApp("--replay " + Path("nothing.txt") + " " + SaveDir());
  EXPECT_EQ(missing.code, 2) << missing.output;
  fs::create_directory(dir / "folder");
  RunResult folder = RunApp("--replay " + Path("folder") + " " + SaveDir());
  EXPECT_EQ(folder.code, 2) << folder.output;
  EXPECT_NE(folder.output.find("is a folder, not a recording"), std::string::npos) << folder.output;
  EXPECT_FALSE(fs::exists(dir / "save")) << "a folder for a replay must not start the game";
}

// Reading the replay from a pipe nobody writes blocks the game thread before its first frame;
// a quit signal must still end the run.
TEST_F(AppRunTest, AQuitSignalEndsARunStuckInABlockingRead) {
  const fs::path fifo = dir / "replay.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Built before the fork, so the child has nothing to do but start the program.
  const std::string saveDir = (dir / "save").string();
  // Forked by hand instead of using RunApp, because the test needs the process id to send the
  // signal to.
  const pid_t pid = fork();
  if (pid == 0) {
    execl(TF_APP_BIN, TF_APP_BIN, "--replay", fifo.c_str(), "--save-dir", saveDir.c_str(), nullptr);
    // Reached only if execl fails. _exit ends the child at once, without running the test
    // program's own exit handlers in it.
    _exit(127);
  }
  // Gives the child time to start and reach the blocking read before the signal arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Polls without blocking, so that a run which ignores the signal fails after 15 seconds instead
  // of hanging the tests.
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > until) {
      // SIGKILL cannot be caught, so the wait that follows is sure to end and collect the child.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the run did not end after SIGTERM";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The process must have died of SIGTERM itself; an ordinary exit, even with code 0, does not
  // pass.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

// The game starts whatever it finds in the save folder: a damaged store goes aside unchanged,
// an unusable one stays where it is.
TEST_F(AppRunTest, TheGameStartsOnADamagedOrUnusableStore) {
  const fs::path save = dir / "save";
  const fs::path store = save / "store.sqlite3";
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& store);
    bool movedAside;
  };
  // With 4096-byte pages, a cut at 5000 leaves the first page whole and 904 bytes of the second.
  // In the other case the store itself is intact, but the folder takes the name SQLite needs for
  // its write-ahead log.
  const Case cases[] = {
      {"cut inside its second page", [](const fs::path& p) { fs::resize_file(p, 5000); }, true},
      {"a folder where its journal goes", [](const fs::path& p) { fs::create_directory(p.string() + "-wal"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts without the files of the one before, which could otherwise be taken for a
    // store moved aside.
    fs::remove_all(save);
    {
      // The inner scope closes the store before it is spoiled, so no open connection can write to
      // the file afterwards.
      KeyValueStore made(store);
      made.SetInt("CoinsCollected", 250);
      ASSERT_TRUE(made.SaveAndWait());
    }
    c.spoil(store);
    // Read after the damage, so it is the damaged bytes that must survive the run.
    const std::string before = ReadAll(store);
    RunResult r = RunApp("--headless --frames 30 " + SaveDir());
    EXPECT_EQ(r.code, 0) << r.output;
    bool moved = false;
    for (const auto& e : fs::directory_iterator(save)) {
      const std::string name = e.path().filename().string();
      // Journal and shared-memory companions carry the moved store's name too, but their content
      // is not the store's and would fail the comparison.
      if (name.find(".corrupt-") == std::string::npos || name.ends_with("-wal") || name.ends_with("-shm")) continue;
      moved = true;
      EXPECT_EQ(ReadAll(e.path()), before) << "the damaged store is kept as it was";
    }
    EXPECT_EQ(moved, c.movedAside) << r.output;
    // Not compared when the store was moved aside, since the original name may then belong to a
    // fresh one.
    if (!c.movedAside) {
      EXPECT_EQ(ReadAll(store), before) << "an unusable store is left alone";
    }
  }
}

// In-process runs: a scene starter puts this probe into the run's world.
struct Probe : public Component {
  TF_COMPONENT(Probe)
 public:
  // Static, so a test can read the values after App::Run has returned, without a pointer to the
  // component. They carry over between runs and must be reset before each one.
  static inline double sum = 0;
  static inline int frames = 0;
  static inline std::string clock;
  void Update() override {
    ++frames;
    // Folds each touch into one number that depends on position, phase, finger and frame, so a
    // changed or delayed touch shifts the sum. Finger 0 at (270, 480) in frame 1 gives 270 * 3 +
    // 480 = 1290, times its phase factor.
    for (const Touch& t : Input::touches())
      sum += (t.position.x * 3 + t.position.y) * (int(t.phase) + 1) * (t.fingerId + 1) * Time::frameCount();
    if (Input::GetKeyDown(KeyCode::Escape)) sum += 1000 * Time::frameCount();
    // Overwritten at each update, so the value left at the end is the time of the last frame.
    clock = FormatIsoUtc(WallClock::UtcNow());
  }
};

// Splits at white space and knows no quotes, so a value cannot contain a space.
AppOptions Parse(const std::string& line) {
  std::vector<std::string> args;
  std::istringstream in(line);
  for (std::string a; in >> a;) args.push_back(a);
  AppOptionsResult r = ParseAppOptions(args);
  EXPECT_TRUE(r.ok) << r.error;
  return r.options;
}

TEST_F(AppRunTest, RecordedRunAndItsReplayReachTheSameState) {
  std::string started;
  // Stands in for loading a scene and keeps a reference to the local string, so it must be
  // unregistered before this test returns.
  RegisterSceneStarter([&started](World& w, const std::string& scene) {
    started = scene;
    w.CreateObject("probe")->AddComponent<Probe>();
    return true;
  });
  // Covers overlapping fingers, a key and a touch in the same frame, and a finger that goes down
  // and up within frame 9. The events end there, but --frames keeps the run going to 120.
  WriteFile(dir / "script.txt",
            "1 touch_down 0 270.0 480.0\n2 touch_down 1 10.5 20.25\n3 touch_move 0 280.0 470.0\n"
            "5 touch_up 1 12.0 22.0\n6 key_down Escape\n6 touch_up 0 300.0 400.0\n7 key_up Escape\n"
            "9 touch_down 4 1.0 2.0\n9 touch_up 4 1.0 2.0\n");
  Probe::sum = 0;
  Probe::frames = 0;
  EXPECT_EQ(App::Run(Parse("--replay " + Path("script.txt") + " --frames 120 --scene Duel --clock "
                           "2026-12-26T16:31:05Z --record " + Path("rec.txt") + " " + SaveDir())),
            0);
  EXPECT_EQ(started, "Duel");
  EXPECT_EQ(Probe::frames, 120);
  EXPECT_EQ(Probe::clock, "2026-12-26T16:31:07Z");  // 120 frames of 1/60 s
  double recorded = Probe::sum;
  // Without this, two runs that both lost their input would agree at zero.
  EXPECT_GT(recorded, 0);

  Probe::sum = 0;
  Probe::frames = 0;
  // Frames, clock and input are left to the recording, so matching results must come from what it
  // holds.
  EXPECT_EQ(App::Run(Parse("--replay " + Path("rec.txt") + " " + SaveDir())), 0);
  EXPECT_EQ(Probe::frames, 120);
  EXPECT_DOUBLE_EQ(Probe::sum, recorded);
  EXPECT_EQ(Probe::clock, "2026-12-26T16:31:07Z");
  // The starter and the clock belong to the whole process; resetting them keeps this run's fixed
  // time and probe out of later tests.
  RegisterSceneStarter(nullptr);
  WallClock::UseSystem();
}

TEST_F(AppRunTest, CommandLineSettingsAndCommandsReachTheirReaders) {
  // The game's scenes are not linked into this program: start an empty world.
  RegisterSceneStarter([](World&, const std::string&) { return true; });
  EXPECT_EQ(App::Run(Parse("--headless --frames 1 --consent-url https://c.example --privacy-url https://p.example " +
                           SaveDir())),
            0);
  RegisterSceneStarter(nullptr);
  // Read after the run has ended, so settings must outlive it; an unknown name gives an empty
  // string.
  EXPECT_EQ(App::Setting("consent-url"), "https://c.example");
  EXPECT_EQ(App::Setting("privacy-url"), "https://p.example");
  EXPECT_EQ(App::Setting("nothing"), "");

  // The value 7 differs from the exit codes 0, 1 and 2 used elsewhere, so it can only have come
  // from this command.
  RegisterAppCommand("check-scenes", [] { return 7; });
  // Arrays rather than literals, because argv needs pointers to writable characters.
  char name[] = "twentyfold", flag[] = "--check-scenes";
  char* argv[] = {name, flag};
  EXPECT_EQ(App::Main(2, argv), 7);
}

}  // namespace
}  // namespace tf::test
