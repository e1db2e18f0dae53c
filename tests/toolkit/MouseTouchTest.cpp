// The mouse as touch, frame by frame: what the touch list holds and what InputTouchWrapper
// answers. While only the left button's own touch is listed the wrapper keeps its one-touch
// desktop table; as soon as a right-button or parked finger exists it reports the list.
#include "tests/engine/input/InputFixture.h"

#include "toolkit/InputTouchWrapper.h"

#include <functional>
#include <string>
#include <vector>

namespace tf::test {
namespace {

// Plays scripted mouse and key input and compares three text views of each frame: the touch list
// with positions, the touch list with phases, and the wrapper's answer. A case is a lambda that
// books its input by frame number, followed by one Row per frame in playing order, which Check
// compares in turn. Cases in one test share the world and the script, so a case that another one
// follows releases its buttons and ends on a row with an empty list.
class MouseTouchTest : public InputFixture {
 protected:
  // "id:Phase@x,y" for every touch the wrapper reports, after "~" while it emulates.
  static std::string Wrapper() {
    // Indexed by the integer value of TouchPhase, so the strings have to stay in the enum's order.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string s = InputTouchWrapper::IsEmulatingTouch() ? "~" : "";
    // While emulating, the count is 1 even with no button down, which is why idle frames read
    // "~0:Canceled@0,0" and not an empty string.
    for (int i = 0; i < InputTouchWrapper::GetTouchCount(); ++i) {
      if (i > 0) s += ' ';
      s += std::to_string(InputTouchWrapper::GetFingerID(i)) + ":" +
           names[static_cast<int>(InputTouchWrapper::GetPhase(i))] + "@" + Xy(InputTouchWrapper::GetPosition(i));
    }
    return s;
  }

  struct Row {
    const char* where;    // the touch list, InputFixture::Where()
    const char* phases;   // the touch list, InputFixture::Summary()
    const char* wrapper;  // Wrapper()
  };
  // Input is booked relative to the next frame, so a case does not depend on how many frames
  // earlier cases used.
  void Check(const char* what, const std::function<void(InputScript&, int)>& play, const std::vector<Row>& rows) {
    SCOPED_TRACE(what);
    const int first = script.NextFrame();
    play(script, first);
    for (const Row& r : rows) {
      // Counts from 1 within the case: when Frame() equals first, the failure message says frame
      // 1, the first row.
      const int f = Frame() - first + 1;
      EXPECT_EQ(Where(), r.where) << "frame " << f;
      EXPECT_EQ(Summary(), r.phases) << "frame " << f;
      EXPECT_EQ(Wrapper(), r.wrapper) << "frame " << f;
    }
  }
};

// A press and release in the same frame still take two frames, Began and then Ended. On the Ended
// frame the list keeps the last position, while the wrapper's table answers 0,0.
TEST_F(MouseTouchTest, ALeftClickAndALeftDragAreOneTouchAndTheWrapperKeepsItsDesktopTable) {
  Check("click within one frame",
        [](InputScript& s, int f) { s.MouseDown(f, 0, {100, 200}).MouseUp(f, 0, {100, 200}); },
        {
            {"0P@100,200", "0:Began", "~0:Began@100,200"},
            {"0P@100,200", "0:Ended", "~0:Ended@0,0"},
            {"", "", "~0:Canceled@0,0"},
        });
  Check("drag",
        [](InputScript& s, int f) {
          // Nothing is booked for f + 2, which gives the held-still row. The release at f + 3 also
          // carries a new position, and the list's Ended touch takes it.
          s.MouseDown(f, 0, {100, 200}).Pointer(f + 1, {120, 210}).MouseUp(f + 3, 0, {150, 230});
        },
        {
            {"0P@100,200", "0:Began", "~0:Began@100,200"},
            {"0P@120,210", "0:Moved", "~0:Moved@120,210"},
            {"0P@120,210", "0:Stationary", "~0:Moved@120,210"},  // held still: the table says Moved
            {"0P@150,230", "0:Ended", "~0:Ended@0,0"},
            {"", "", "~0:Canceled@0,0"},
        });
}

TEST_F(MouseTouchTest, WithARightFingerTheWrapperReportsTheListAndTheLeftDragKeepsItsId) {
  Check("right press, then a left drag (released after the right)",
        [](InputScript& s, int f) {
          // The pointer moves at f + 1 with just the right button down, to show that the right
          // finger does not follow it. The left press at f + 2 then gets the next id, 1.
          s.MouseDown(f, 1, {100, 100}).Pointer(f + 1, {200, 200}).MouseDown(f + 2, 0, {200, 200});
          s.Pointer(f + 3, {250, 260}).MouseUp(f + 4, 0, {250, 260}).MouseUp(f + 5, 1, {250, 260});
        },
        {
            {"0E@100,100", "0:Began", "0:Began@100,100"},
            {"0E@100,100", "0:Stationary", "0:Stationary@100,100"},  // the right finger stays put
            {"0E@100,100 1P@200,200", "0:Stationary 1:Began", "0:Stationary@100,100 1:Began@200,200"},
            {"0E@100,100 1P@250,260", "0:Stationary 1:Moved", "0:Stationary@100,100 1:Moved@250,260"},
            {"0E@100,100 1P@250,260", "0:Stationary 1:Ended", "0:Stationary@100,100 1:Ended@250,260"},
            {"0E@100,100", "0:Ended", "0:Ended@100,100"},
            {"", "", "~0:Canceled@0,0"},
        });
  Check("the right released first: the left touch keeps its id 1 to its end",
        [](InputScript& s, int f) {
          // After the right finger is gone, the left touch is alone in the list but keeps id 1,
          // and the wrapper goes on reporting the list instead of returning to its table.
          s.MouseDown(f, 1, {100, 100}).MouseDown(f + 1, 0, {200, 200}).MouseUp(f + 2, 1, {200, 200});
          s.Pointer(f + 4, {210, 200}).MouseUp(f + 5, 0, {210, 200});
        },
        {
            {"0E@100,100", "0:Began", "0:Began@100,100"},
            {"0E@100,100 1P@200,200", "0:Stationary 1:Began", "0:Stationary@100,100 1:Began@200,200"},
            {"0E@100,100 1P@200,200", "0:Ended 1:Stationary", "0:Ended@100,100 1:Stationary@200,200"},
            {"1P@200,200", "1:Stationary", "1:Stationary@200,200"},
            {"1P@210,200", "1:Moved", "1:Moved@210,200"},
            {"1P@210,200", "1:Ended", "1:Ended@210,200"},
            {"", "", "~0:Canceled@0,0"},
        });
  Check("left press, then the right: the left touch keeps id 0",
        [](InputScript& s, int f) {
          // The right press at f + 1 happens at 60,60 and so drags the held left touch there:
          // touch 0 reads Moved in the frame touch 1 begins.
          s.MouseDown(f, 0, {50, 50}).MouseDown(f + 1, 1, {60, 60}).Pointer(f + 2, {70, 70});
          s.MouseUp(f + 3, 0, {70, 70}).MouseUp(f + 4, 1, {70, 70});
        },
        {
            {"0P@50,50", "0:Began", "~0:Began@50,50"},
            {"0P@60,60 1E@60,60", "0:Moved 1:Began", "0:Moved@60,60 1:Began@60,60"},
            {"0P@70,70 1E@60,60", "0:Moved 1:Stationary", "0:Moved@70,70 1:Stationary@60,60"},
            {"0P@70,70 1E@60,60", "0:Ended 1:Stationary", "0:Ended@70,70 1:Stationary@60,60"},
            {"1E@60,60", "1:Ended", "1:Ended@60,60"},
            {"", "", "~0:Canceled@0,0"},
        });
}

TEST_F(MouseTouchTest, AParkedFingerMakesTheWrapperReportTheList) {
  Check("left click parked with Shift, then a second left drag",
        [](InputScript& s, int f) {
          // The click's touch begins like a plain left touch, still emulated. One frame later it
          // is Stationary where an unparked click would be Ended, and letting go of Shift does not
          // lift it.
          s.KeyDown(f, KeyCode::LeftShift).Click(f, 0, {40, 40}).KeyUp(f + 1, KeyCode::LeftShift);
          s.MouseDown(f + 2, 0, {300, 300}).Pointer(f + 3, {310, 300});
        },
        {
            {"0P@40,40", "0:Began", "~0:Began@40,40"},
            {"0E@40,40", "0:Stationary", "0:Stationary@40,40"},
            {"0E@40,40 1P@300,300", "0:Stationary 1:Began", "0:Stationary@40,40 1:Began@300,300"},
            {"0E@40,40 1P@310,300", "0:Stationary 1:Moved", "0:Stationary@40,40 1:Moved@310,300"},
        });
}

TEST_F(MouseTouchTest, WithTheEmulationOffTheMouseMakesNoTouch) {
  // With this off the list stays empty, yet the wrapper still builds its one touch from the left
  // button and the pointer.
  script.module().SetTwoFingerEmulation(false);
  Check("left drag and a right press",
        [](InputScript& s, int f) {
          // The right press adds no finger here; its position merely moves the pointer, so the
          // wrapper answers Moved at 120,200.
          s.MouseDown(f, 0, {100, 200}).MouseDown(f + 1, 1, {120, 200}).Pointer(f + 2, {130, 210});
          s.MouseUp(f + 3, 0, {130, 210});
        },
        {
            {"", "", "~0:Began@100,200"},
            {"", "", "~0:Moved@120,200"},
            {"", "", "~0:Moved@130,210"},
            {"", "", "~0:Ended@0,0"},
        });
  // The right button was never released: the setting suppresses touches, not the button state.
  EXPECT_TRUE(Input::GetMouseButton(1));
}

}  // namespace
}  // namespace tf::test
