/*
 * Plays mouse, touch, key and application events, each scripted for a numbered frame, and checks
 * what Input reports after every frame. Events are queued up front; Frame() then steps the world
 * once, so the calls to it must line up with the frame numbers in the script. The three suites are
 * aliases of one fixture, and each test gets a fresh world and script that start at frame 1. The
 * mouse tests also follow the emulated touches, where the right button plants a finger that stays
 * put and the left one makes a finger that follows the pointer.
 */
#include "InputFixture.h"

#include "engine/core/Screen.h"

namespace tf::test {
namespace {

using PointerTest = InputFixture;
using KeysTest = InputFixture;
using AppEventsTest = InputFixture;

TEST_F(PointerTest, RightButtonDropsAFixedFingerAndLeftBecomesASecondMovingFinger) {
  script.MouseDown(1, 1, {100, 100});
  script.Pointer(2, {200, 200});
  script.MouseDown(3, 0, {200, 200});
  script.Pointer(4, {250, 260});
  // Ids are not renumbered when a finger lifts: the left finger stays 1 after finger 0 has ended,
  // and keeps that id until its own release.
  script.MouseUp(5, 1, {250, 260});  // right released first: left finger lives on
  script.Pointer(6, {240, 260});
  script.MouseUp(7, 0, {240, 260});
  const char* expected[] = {
      "0:Began",                  // 1
      "0:Stationary",             // 2: the right finger does not follow the pointer
      "0:Stationary 1:Began",     // 3
      "0:Stationary 1:Moved",     // 4
      "0:Ended 1:Stationary",     // 5
      "1:Moved",                  // 6
      "1:Ended",                  // 7
      "",                         // 8
  };
  for (const char* e : expected) {
    int f = Frame();
    EXPECT_EQ(Summary(), e) << "frame " << f;
    if (f == 1) {
      EXPECT_EQ(ById(0)->position, Vector2(100, 100));
    }
    if (f == 4) {
      EXPECT_EQ(ById(0)->position, Vector2(100, 100));
      // The pointer went from (200,200) to (250,260) since the last frame, hence a delta of
      // (50,60).
      EXPECT_EQ(ById(1)->deltaPosition, Vector2(50, 60));
    }
    // The buttons still read as mouse buttons throughout.
    if (f == 3) {
      EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButton(1));
    }
    if (f == 7) {
      EXPECT_EQ(ById(1)->position, Vector2(240, 260));
      EXPECT_TRUE(Input::GetMouseButtonUp(0));
    }
  }
  // With no button down and no touch left, the pointer keeps the position of the last event.
  EXPECT_EQ(Input::mousePosition(), Vector3(240, 260, 0));
}

TEST_F(PointerTest, ALeftPressIsATouchAtOnceAndKeepsTheLowerIdWhenTheRightGoesDown) {
  script.MouseDown(1, 0, {50, 50});
  // A button event also carries the mouse position, so touch 0 moves to (60,60) in the same frame
  // in which touch 1 begins there.
  script.MouseDown(2, 1, {60, 60});
  script.Pointer(3, {70, 70});
  script.MouseUp(4, 0, {70, 70});
  // The release comes at (70,70), but the planted finger still ends at (60,60), where it was put
  // down.
  script.MouseUp(6, 1, {70, 70});
  struct Row {
    const char* phases;
    const char* where;
  };
  const Row rows[] = {
      {"0:Began", "0P@50,50"},                         // 1: alone, a left press is a touch
      {"0:Moved 1:Began", "0P@60,60 1E@60,60"},        // 2: the drag read as touch 0 goes on
      {"0:Moved 1:Stationary", "0P@70,70 1E@60,60"},   // 3
      {"0:Ended 1:Stationary", "0P@70,70 1E@60,60"},   // 4
      {"1:Stationary", "1E@60,60"},                    // 5
      {"1:Ended", "1E@60,60"},                         // 6
      {"", ""},                                        // 7
  };
  for (const Row& r : rows) {
    const int f = Frame();
    EXPECT_EQ(Summary(), r.phases) << "frame " << f;
    EXPECT_EQ(Where(), r.where) << "frame " << f;
    if (f == 1) {
      EXPECT_TRUE(Input::GetMouseButtonDown(0));
    }
    if (f == 4) {
      EXPECT_TRUE(Input::GetMouseButtonUp(0));
    }
  }
}

// Screens that read only the pointer (menus, end screens) must work with a finger.
TEST_F(PointerTest, TheFirstRealTouchDrivesThePrimaryPointer) {
  script.TouchDown(1, 7, {30, 40});
  script.TouchDown(2, 8, {300, 400});  // a second finger never moves the pointer
  script.TouchMove(3, 7, {35, 45});
  script.TouchMove(3, 8, {310, 410});
  // Finger 8 is still down after this, yet it does not inherit the pointer: frames 5 and 6 read no
  // button and stay at (36,46).
  script.TouchUp(4, 7, {36, 46});
  script.TouchUp(5, 8, {310, 410});
  // Both events fall in frame 7, so the press is reported there and the release is held back to
  // frame 8; otherwise a quick tap could go unseen.
  script.TouchDown(7, 9, {1, 2}).TouchUp(7, 9, {1, 2});  // a tap within one frame
  script.TouchDown(9, 10, {5, 6});
  // A cancel passes no position, so the pointer is released at the last known one, (5,6).
  script.TouchCancel(10, 10);
  struct Expect {
    bool down, held, up;
    Vector2 at;
  };
  const Expect expected[] = {
      {true, true, false, {30, 40}},  {false, true, false, {30, 40}},  {false, true, false, {35, 45}},
      {false, false, true, {36, 46}}, {false, false, false, {36, 46}}, {false, false, false, {36, 46}},
      {true, true, false, {1, 2}},    {false, false, true, {1, 2}},    {true, true, false, {5, 6}},
      {false, false, true, {5, 6}},
  };
  for (const Expect& e : expected) {
    const int f = Frame();
    EXPECT_EQ(Input::GetMouseButtonDown(0), e.down) << "frame " << f;
    EXPECT_EQ(Input::GetMouseButton(0), e.held) << "frame " << f;
    EXPECT_EQ(Input::GetMouseButtonUp(0), e.up) << "frame " << f;
    EXPECT_EQ(Input::mousePosition(), Vector3(e.at, 0)) << "frame " << f;
  }
}

TEST_F(PointerTest, EmulationCanBeSwitchedOff) {
  // Only the touches made from the mouse go away; the buttons themselves are still reported.
  script.module().SetTwoFingerEmulation(false);
  script.MouseDown(1, 1, {60, 60}).MouseDown(1, 0, {60, 60});
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(0) && Input::GetMouseButton(1));
}

TEST_F(PointerTest, ClickWithinOneFrameReadsDownThenUpNextFrame) {
  // Down and up in one frame are spread over two: frame 1 reads down and held, frame 2 reads up. A
  // game that polls once per frame thus sees both edges.
  script.MouseDown(1, 0, {5, 5}).MouseUp(1, 0, {5, 5});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(7));  // unknown buttons read as not pressed
}

TEST_F(KeysTest, BackKeyIsDownForOneFrameHeldUntilReleased) {
  script.KeyDown(1, KeyCode::Escape).KeyUp(3, KeyCode::Escape);
  // This single stroke reads as down in frame 5 and as up in frame 6, the last two rows of the
  // table.
  script.Key(5, KeyCode::Escape);
  struct Expect {
    bool down, held, up;
  };
  const Expect expected[] = {{true, true, false},  {false, true, false}, {false, false, true},
                             {false, false, false}, {true, true, false},  {false, false, true}};
  for (const Expect& e : expected) {
    int f = Frame();
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), e.down) << "frame " << f;
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), e.held) << "frame " << f;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), e.up) << "frame " << f;
  }
}

// A press is taken once: the first taker of the frame gets it, later ones and other keys'
// readers see it as already used; GetKeyDown itself still reports it, and the next press is
// new again.
TEST_F(KeysTest, APressIsTakenByTheFirstCallerOfItsFrameOnly) {
  script.Key(1, KeyCode::Escape).Key(4, KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::TakeKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::TakeKeyDown(KeyCode::Escape));
  // Taking a press only marks it as used for other takers; plain readers are unaffected.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::TakeKeyDown(KeyCode::Space));
  Frame();  // released: no new press
  EXPECT_FALSE(Input::TakeKeyDown(KeyCode::Escape));
  // The second press is scripted for frame 4, so an idle frame 3 has to pass first.
  Frame();
  Frame();
  EXPECT_TRUE(Input::TakeKeyDown(KeyCode::Escape));
}

TEST_F(KeysTest, SameFramePressAndReleaseIsNotLost) {
  script.KeyDown(1, KeyCode::Space).KeyUp(1, KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(KeysTest, ArrowKeysTiltUntilAScriptedTiltOverridesThem) {
  // With no input the device reads as lying flat, with gravity along -z; the arrows then add to x
  // and y.
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
  script.KeyDown(1, KeyCode::LeftArrow).KeyDown(1, KeyCode::UpArrow);
  Frame();
  EXPECT_EQ(Input::acceleration(), Vector3(-1, 1, -1));
  script.KeyDown(2, KeyCode::RightArrow);  // left and right cancel out
  Frame();
  EXPECT_EQ(Input::acceleration(), Vector3(0, 1, -1));
  // The scripted value replaces the whole vector, z included, although three arrow keys are still
  // held.
  script.Tilt(3, {0.25f, -0.5f, -0.8f});
  Frame();
  EXPECT_EQ(Input::acceleration(), Vector3(0.25f, -0.5f, -0.8f));
  // Once the tilt is cleared the held keys count again and the stick adds to them: x is -1 + 1 +
  // 0.5 = 0.5, and y is 1 from the up arrow.
  script.ClearTilt(4).Event(4, InputEvent::Stick({0.5f, 0}));
  Frame();
  EXPECT_EQ(Input::acceleration(), Vector3(0.5f, 1, -1));
}

// Writes pause and focus callbacks into one list, so a test can check their order relative to each
// other.
class PauseProbe : public Component {
  TF_COMPONENT(PauseProbe)
 public:
  std::vector<std::string> calls;
  void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
};

TEST_F(AppEventsTest, PauseFocusQuitAndResizeReachTheWorld) {
  auto* probe = world.CreateObject("probe")->AddComponent<PauseProbe>();
  // The second Pause(true) changes nothing and must not reach the component, so the list holds a
  // single "pause".
  script.Focus(1, false).Pause(1, true).Pause(2, true).Pause(3, false).Focus(3, true);
  script.Resize(4, 800, 600).Quit(5);
  // Stops one frame short of the quit event, to show that the request is not seen early.
  script.Step(4);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  EXPECT_FALSE(world.quitRequested());
  script.Step(1);
  EXPECT_TRUE(world.quitRequested());
  // The screen size is set through a static call and the fixture's SetUp does not touch it, so
  // this keeps 800x600 from being left behind for later tests.
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace tf::test
