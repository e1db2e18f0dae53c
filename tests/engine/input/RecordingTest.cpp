/*
 * Checks that a run's input can be written to a text file and played back to the same game state,
 * and that the text format carries the listed event types and rejects malformed lines. The round
 * trip records a scripted run in one world, loads the file into the queue of a second world and
 * compares a sum that a probe component built up frame by frame. The wall clock and the random
 * state are shared between worlds, so the tests that fix the clock hand it back to the system
 * before they end.
 */
#include "InputFixture.h"

#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// Sums what the game sees each frame, weighted by phase and frame so any difference in
// timing, ids or positions changes the result.
class InputSum : public Component {
  TF_COMPONENT(InputSum)
 public:
  double sum = 0;
  int frames = 0;
  int pauses = 0;
  uint32_t lastRandom = 0;
  void Update() override {
    ++frames;
    // Phase and finger id are raised by one so that a zero in either does not wipe out the touch.
    // Finger 0 at (270, 480) gives 270 * 3 + 480 = 1290 before the phase and frame factors.
    for (const Touch& t : Input::touches())
      sum += (t.position.x * 3 + t.position.y) * (int(t.phase) + 1) * (t.fingerId + 1) * Time::frameCount();
    if (Input::GetMouseButtonDown(0)) sum += Input::mousePosition().x * 7;
    if (Input::GetKeyDown(KeyCode::Escape)) sum += 1000 * Time::frameCount();
    sum += Time::deltaTime() * 10;
    // Drawn once per frame, so the last value depends on both the seed and the number of frames
    // run.
    lastRandom = Random::NextU32();
  }
  void OnApplicationPause(bool p) override { pauses += p ? 1 : 0; }
};

// The process id in the directory name keeps test processes that run side by side apart. The
// directory exists on return, so the file can be opened at once; the caller removes it.
fs::path TempFile(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("tf_input_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(InputRecordingTest, ReplayOfARecordingReachesTheSameState) {
  fs::path file = TempFile("roundtrip.txt");
  double sum = 0;
  uint32_t random = 0;
  {
    // The recording world lives only in this block. Just the sum and the last random number leave
    // it, so the replay cannot lean on its state.
    World world;
    auto* probe = world.CreateObject("probe")->AddComponent<InputSum>();
    InputScript s(world);
    ASSERT_TRUE(s.module().StartRecording(file));
    // Frame 0 holds the startup events. They are queued after StartRecording so that they reach
    // the file, and applied before the first step so that frame 1 already runs with the seed and
    // the fixed clock.
    s.Event(0, InputEvent::Seed(77)).Event(0, InputEvent::Clock(*ParseIsoUtc("2026-12-26T16:31:05Z")));
    s.module().ApplyStartupEvents();
    s.TouchDown(1, 0, {270, 480}).Drag(2, 5, {10, 10}, {100, 40}, 6).Tap(4, 9, {33.25f, 1.5f});
    s.Click(3, 0, {12, 34}).MouseDown(5, 1, {200, 300}).MouseDown(6, 0, {210, 310}).Pointer(7, {220, 330});
    s.Key(8, KeyCode::Escape).Pause(9, true).Pause(10, false).TouchUp(11, 0, {271, 481});
    s.Delta(6, 0.05f);  // a long frame
    s.Step(14);
    s.module().StopRecording();
    sum = probe->sum;
    random = probe->lastRandom;
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(FormatIsoUtc(WallClock::UtcNow()), "2026-12-26T16:31:05Z");  // under a second later
  }
  std::string text = ReadAll(file);
  EXPECT_NE(text.find("0 seed 77\n"), std::string::npos) << text;
  EXPECT_NE(text.find("0 clock 2026-12-26T16:31:05Z\n"), std::string::npos) << text;
  // The delta is written ahead of the frame's other events, with enough digits for the 1/60 float
  // to read back unchanged.
  EXPECT_NE(text.find("1 delta 0.016666668\n1 touch_down 0 270.0 480.0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("6 delta 0.05\n"), std::string::npos) << text;
  EXPECT_NE(text.find("9 pause\n"), std::string::npos) << text;

  // Clears what the first run left behind: with the system clock and another seed in place, a
  // match can come only from the recorded clock and seed.
  WallClock::UseSystem();
  Random::InitState(1);
  World replay;
  auto* probe = replay.CreateObject("probe")->AddComponent<InputSum>();
  InputScript s(replay);
  for (const InputEvent& e : LoadInputRecording(file)) s.module().queue().Push(e);
  s.module().ApplyStartupEvents();
  while (!s.module().queue().empty()) s.module().StepFrame(1.0f / 30);  // the file's deltas win
  // The last scripted event is on frame 11, but frames without events have a delta line too, so
  // the queue lasts for all 14.
  EXPECT_EQ(replay.time().frameCount, 14);
  EXPECT_DOUBLE_EQ(probe->sum, sum);
  EXPECT_EQ(probe->lastRandom, random);
  EXPECT_EQ(probe->pauses, 1);
  EXPECT_TRUE(WallClock::IsFixed());
  WallClock::UseSystem();
  fs::remove_all(file.parent_path());
}

TEST(InputRecordingTest, FixedClockAdvancesWithFrameDeltas) {
  World world;
  InputScript s(world);
  s.Event(0, InputEvent::Clock(*ParseIsoUtc("2026-01-01T00:00:00Z")));
  s.module().ApplyStartupEvents();
  s.Step(90);  // 1.5 s
  EXPECT_EQ(FormatIsoUtc(WallClock::UtcNow()), "2026-01-01T00:00:01Z");
  s.Step(30);
  // 90 + 30 frames make 2.0 s. The format drops fractions, so a clock that lost a little on each
  // frame would still print second 1 here.
  EXPECT_EQ(FormatIsoUtc(WallClock::UtcNow()), "2026-01-01T00:00:02Z");
  WallClock::UseSystem();
}

TEST(InputRecordingTest, EveryEventTypeSurvivesTextRoundTrip) {
  const InputEvent events[] = {
      InputEvent::Delta(1.0f / 60),      InputEvent::Clock(*ParseIsoUtc("2026-12-26T16:31:05Z")),
      InputEvent::Seed(4294967295u),     InputEvent::TouchDown(-3, {270, 480.5f}),
      InputEvent::TouchMove(7, {0.1f, 1e-7f}), InputEvent::TouchUp(7, {-2, 3}),
      InputEvent::TouchCancel(123456789012345), InputEvent::MouseDown(2, {1, 2}),
      InputEvent::MouseUp(1, {3, 4}),    InputEvent::MouseMove({5.5f, 6}),
      InputEvent::KeyDown(KeyCode::Alpha7), InputEvent::KeyUp(KeyCode::LeftArrow),
      InputEvent::Tilt({0.1f, -0.2f, -0.97f}), InputEvent::TiltClear(),
      InputEvent::Stick({-1, 0.3f}),     InputEvent::Pause(),
      InputEvent::Resume(),              InputEvent::Focus(false),
      InputEvent::Quit(),                InputEvent::Resize(1080, 1920),
      InputEvent::TouchSupported(true),
  };
  for (const InputEvent& e : events) {
    std::string line = FormatInputEvent(e, 42);
    InputEvent back = ParseInputEvent(line, 1);
    // Comparing the text again covers what has no check of its own below, such as finger ids and
    // keys.
    EXPECT_EQ(FormatInputEvent(back), line);
    EXPECT_EQ(back.frame, 42);
    EXPECT_EQ(back.value, e.value) << line;
    EXPECT_EQ(back.seconds, e.seconds) << line;
  }
}

TEST(InputRecordingTest, MalformedLineIsReportedWithItsNumber) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // Line numbers count comments and blanks: in the first case a header, an empty line and a delta
  // precede the bad line, so it is 4. Frames may repeat but not go back, and 4294967296 is one
  // more than a 32-bit seed can hold.
  const Case cases[] = {
      {"# header\n\n1 delta 0.016\n1 tuch_down 0 1 2\n", 4, "unknown event 'tuch_down'"},
      {"1 touch_down 0 1\n", 1, "touch_down takes 3 values, found 2"},
      {"1 touch_down 0 1 2 3\n", 1, "takes 3 values, found 4"},
      {"1 touch_down zero 1 2\n", 1, "bad finger id 'zero'"},
      {"1 touch_down 0 1.5.2 2\n", 1, "bad x '1.5.2'"},
      {"1 mouse_move nan 2\n", 1, "bad x 'nan'"},
      {"x delta 0.016\n", 1, "bad frame number 'x'"},
      {"-1 delta 0.016\n", 1, "bad frame number '-1'"},
      {"2 delta 0.016\n1 quit\n", 2, "frame 1 comes after frame 2"},
      {"1 delta 0.016\n1 delta 0.016\n", 2, "second delta for frame 1"},
      {"1 delta -0.5\n", 1, "negative delta"},
      {"0 clock 2026-13-01T00:00:00Z\n", 1, "bad clock"},
      {"0 seed 4294967296\n", 1, "bad seed"},
      {"1 key_down Esc\n", 1, "unknown key 'Esc'"},
      {"1 focus yes\n", 1, "bad focus 'yes'"},
      {"1 resize 0 960\n", 1, "bad width '0'"},
      {"1 mouse_down 3 1 1\n", 1, "bad mouse button '3'"},
      {"3\n", 1, "expected '<frame> <event> ...'"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    try {
      ParseInputRecording(in);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputRecordingError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // rfind with position 0 can match only at the very start, so the line number must open the
      // message.
      EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
    }
  }
}

TEST(InputRecordingTest, MissingFileIsAnErrorAndCommentsAndTabsAreAccepted) {
  EXPECT_THROW(LoadInputRecording("/nonexistent/recording.txt"), InputRecordingError);
  std::istringstream in("  # note\n0\tresize\t540 960\r\n3 touch_down 1 2.0 3.0\n");
  auto events = ParseInputRecording(in);
  ASSERT_EQ(events.size(), 2u);
  // The resize line ends in a carriage return, which must not spoil its last number.
  EXPECT_EQ(events[0].id2, 960);
  EXPECT_EQ(events[1].frame, 3);
}

}  // namespace
}  // namespace tf::test
