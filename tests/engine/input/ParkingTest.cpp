// Two moving fingers with one mouse: Shift at a release parks the finger, Shift at a press near
// a parked finger takes it back, and focus loss, pause and switching the emulation off end the
// parked fingers. The primary pointer stays the physical mouse throughout.
#include "InputFixture.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace tf::test {
namespace {

namespace fs = std::filesystem;

class ParkingTest : public InputFixture {
 protected:
  struct Row {
    const char* phases;  // Summary()
    const char* where;   // Where()
    Vector2 mouse;       // the primary pointer
  };
  void Check(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      const int f = Frame();
      EXPECT_EQ(Summary(), r.phases) << "frame " << f;
      EXPECT_EQ(Where(), r.where) << "frame " << f;
      EXPECT_EQ(Input::mousePosition(), Vector3(r.mouse, 0)) << "frame " << f;
    }
  }
};

TEST_F(ParkingTest, ShiftAtALeftReleaseParksAndAShiftPressNearbyTakesTheFingerBack) {
  script.MouseDown(1, 0, {100, 100});
  script.Pointer(2, {150, 100});
  script.KeyDown(3, KeyCode::LeftShift).MouseUp(3, 0, {150, 100});
  script.Pointer(4, {300, 300});
  script.MouseDown(5, 0, {170, 110});  // 22 pixels away, Shift still held
  script.KeyUp(6, KeyCode::LeftShift).Pointer(6, {200, 120});
  script.MouseUp(7, 0, {200, 120});  // no Shift: lifts
  Check({
      {"0:Began", "0P@100,100", {100, 100}},
      {"0:Moved", "0P@150,100", {150, 100}},
      {"0:Stationary", "0E@150,100", {150, 100}},   // parked where it was
      {"0:Stationary", "0E@150,100", {300, 300}},   // the pointer moves on alone
      {"0:Moved", "0P@170,110", {170, 110}},        // taken back: same id, no Began
      {"0:Moved", "0P@200,120", {200, 120}},        // and it follows the pointer again
      {"0:Ended", "0P@200,120", {200, 120}},
      {"", "", {200, 120}},
  });
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(ParkingTest, RightFingersParkAndAreTakenWithin32PixelsOnly) {
  script.MouseDown(1, 1, {100, 100});
  script.KeyDown(2, KeyCode::RightShift).MouseUp(2, 1, {100, 100});
  script.MouseDown(3, 1, {133, 100});  // 33 pixels: a new finger
  script.MouseUp(4, 1, {133, 100});    // Shift held: parked too
  script.MouseDown(5, 1, {100, 132});  // 32 pixels from finger 0: taken, and it stays put
  script.Pointer(6, {400, 400});
  script.KeyUp(7, KeyCode::RightShift).MouseUp(7, 1, {400, 400});  // lifted
  Check({
      {"0:Began", "0E@100,100", {100, 100}},
      {"0:Stationary", "0E@100,100", {100, 100}},
      {"0:Stationary 1:Began", "0E@100,100 1E@133,100", {133, 100}},
      {"0:Stationary 1:Stationary", "0E@100,100 1E@133,100", {133, 100}},
      {"0:Stationary 1:Stationary", "0E@100,100 1E@133,100", {100, 132}},
      {"0:Stationary 1:Stationary", "0E@100,100 1E@133,100", {400, 400}},
      {"0:Ended 1:Stationary", "0E@100,100 1E@133,100", {400, 400}},
      {"1:Stationary", "1E@133,100", {400, 400}},
  });
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(ParkingTest, APressTakesTheNearestParkedFingerAndParksAgainWithShift) {
  script.KeyDown(1, KeyCode::LeftShift);
  script.Click(1, 0, {100, 100});  // parked as 0
  script.Click(3, 0, {140, 100});  // 40 pixels from 0: parked as 1
  script.MouseDown(5, 0, {125, 100});  // 25 and 15 pixels away: takes 1
  script.Pointer(6, {300, 100});
  script.MouseUp(7, 0, {300, 100});  // Shift still held: parked again, far away
  Check({
      {"0:Began", "0P@100,100", {100, 100}},
      {"0:Stationary", "0E@100,100", {100, 100}},
      {"0:Stationary 1:Began", "0E@100,100 1P@140,100", {140, 100}},
      {"0:Stationary 1:Stationary", "0E@100,100 1E@140,100", {140, 100}},
      {"0:Stationary 1:Moved", "0E@100,100 1P@125,100", {125, 100}},
      {"0:Stationary 1:Moved", "0E@100,100 1P@300,100", {300, 100}},
      {"0:Stationary 1:Stationary", "0E@100,100 1E@300,100", {300, 100}},
  });
}

TEST_F(ParkingTest, FocusLossPauseAndSwitchingTheEmulationOffEndParkedFingers) {
  struct Case {
    const char* what;
    void (*end)(InputScript& s, int frame);
  };
  const Case cases[] = {
      {"focus lost", [](InputScript& s, int f) { s.Focus(f, false); }},
      {"paused", [](InputScript& s, int f) { s.Pause(f, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int f = script.NextFrame();
    script.KeyDown(f, KeyCode::LeftShift).Click(f, 0, {50, 60}).Click(f + 2, 1, {150, 160});
    script.KeyUp(f + 4, KeyCode::LeftShift);
    script.Step(5);
    ASSERT_EQ(Where(), "0E@50,60 1E@150,160");
    c.end(script, script.NextFrame());
    Check({{"0:Ended 1:Ended", "0E@50,60 1E@150,160", {150, 160}}, {"", "", {150, 160}}});
    script.Pause(script.NextFrame(), false).Focus(script.NextFrame(), true);
    script.Step(1);
  }
  // Off: the parked finger and the held ones end in the next frame; the mouse makes no more.
  int f = script.NextFrame();
  script.KeyDown(f, KeyCode::LeftShift).Click(f, 0, {10, 10}).KeyUp(f + 1, KeyCode::LeftShift);
  script.MouseDown(f + 2, 1, {20, 20}).MouseDown(f + 3, 0, {30, 30});
  script.Step(4);
  ASSERT_EQ(Summary(), "0:Stationary 1:Stationary 2:Began");
  script.module().SetTwoFingerEmulation(false);
  EXPECT_EQ(Summary(), "0:Stationary 1:Stationary 2:Began") << "the frame keeps its answers";
  f = script.NextFrame();
  script.MouseUp(f + 1, 0, {30, 30}).MouseDown(f + 2, 0, {40, 40});
  Check({{"0:Ended 1:Ended 2:Ended", "0E@10,10 1E@20,20 2P@30,30", {30, 30}},
         {"", "", {30, 30}},
         {"", "", {40, 40}}});
  EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButton(1));
}

// What the game sees each frame, as one line.
std::string Frame(const std::vector<Touch>& touches) {
  std::string s;
  for (const Touch& t : touches)
    s += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + ":" +
         std::to_string(static_cast<int>(t.source)) + "@" + Xy(t.position) + " ";
  return s;
}

TEST(ParkingRecordingTest, ARecordedRunWithParkingReplaysToTheSameTouchList) {
  const fs::path file = fs::temp_directory_path() / ("tf_parking_" + std::to_string(::getpid()) + ".txt");
  auto play = [](InputScript& s) {
    s.MouseDown(1, 1, {100, 100}).MouseDown(2, 0, {200, 200}).Pointer(3, {220, 210});
    s.KeyDown(4, KeyCode::LeftShift).MouseUp(4, 0, {230, 215}).MouseUp(5, 1, {230, 215});
    s.KeyUp(6, KeyCode::LeftShift).Pointer(6, {400, 50}).MouseDown(7, 0, {400, 50});
    s.KeyDown(8, KeyCode::RightShift).MouseDown(8, 1, {110, 90}).Pointer(9, {380, 60});
    s.KeyUp(10, KeyCode::RightShift).MouseUp(10, 1, {380, 60}).MouseUp(11, 0, {380, 60});
  };
  std::vector<std::string> recorded;
  {
    World world;
    InputScript s(world);
    ASSERT_TRUE(s.module().StartRecording(file));
    play(s);
    for (int i = 0; i < 13; ++i) {
      s.Step(1);
      recorded.push_back(Frame(Input::touches()));
    }
    s.module().StopRecording();
  }
  EXPECT_EQ(recorded[4], "0:2:2@100,100 1:2:2@230,215 ") << "both fingers parked";
  EXPECT_EQ(recorded[8], "0:2:2@100,100 1:2:2@230,215 2:1:1@380,60 ") << "finger 0 taken by the right";
  World replay;
  InputScript s(replay);
  for (const InputEvent& e : LoadInputRecording(file)) s.module().queue().Push(e);
  for (size_t i = 0; i < recorded.size(); ++i) {
    s.module().StepFrame();
    EXPECT_EQ(Frame(Input::touches()), recorded[i]) << "frame " << i + 1;
  }
  fs::remove(file);
}

}  // namespace
}  // namespace tf::test
