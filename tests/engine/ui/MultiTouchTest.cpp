// Many fingers on one canvas: two buttons over a backdrop, every script run on a multi-touch
// canvas and on a single-pointer one (which keeps following the primary pointer only).
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tf;

namespace {

// Writes "f<frame> <object> <event> <fingerId>" for every pointer event it gets.
struct Probe : Component, PointerHandler {
  TF_COMPONENT(Probe)
 public:
  // Probes are added by type with no arguments, so they share this static pointer to reach the
  // current fixture's log. Only one TwoButtons may therefore be alive at a time.
  static inline std::vector<std::string>* log = nullptr;
  static inline int origin = 0;
  void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
  void OnPointerDrag(const PointerEventData& d) override { Note("drag", d); }
  void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("click", d); }

 private:
  void Note(const char* what, const PointerEventData& d) {
    // The pressed object must stay the Probe's own for the whole press, even for an "up" that
    // happens over another button.
    EXPECT_EQ(d.pressed, &gameObject());
    // Frames count from origin, so the first frame a script can act in reads f1.
    log->push_back("f" + std::to_string(Time::frameCount() - origin) + " " + name() + " " + what + " " +
                   std::to_string(d.fingerId));
  }
};

// A canvas with a full-screen backdrop ("Back") and two buttons side by side ("A", "B").
struct TwoButtons {
  // Declared before input, whose initializer takes it. Members are destroyed in reverse order, so
  // the world also outlives the input script.
  World world;
  InputScript input{world};
  GuiModule* gui = nullptr;
  Canvas* canvas = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  std::vector<std::string> log;

  explicit TwoButtons(bool multiTouch) {
    Screen::SetSize(540, 960);
    gui = world.AddModule<GuiModule>(world);
    GameObject* root = world.CreateObject("ui");
    canvas = root->AddComponent<Canvas>();
    canvas->multiTouch = multiTouch;
    root->AddComponent<RectTransform>();
    // Back is created before its siblings, so the buttons lie above it and a press on A is logged
    // by A alone.
    Element("Back", {0, 0}, {0, 0})->Stretch();
    a = Element("A", {-135, 0}, {200, 200})->gameObject().AddComponent<Button>();
    b = Element("B", {135, 0}, {200, 200})->gameObject().AddComponent<Button>();
    Probe::log = &log;
    // One less than the next frame, so an event queued at NextFrame() right after construction
    // logs as f1, and one at f + 3 as f4.
    Probe::origin = input.NextFrame() - 1;
  }
  // Runs before the members are destroyed, so the static pointer never refers to a dead log.
  ~TwoButtons() { Probe::log = nullptr; }
  // The Image makes the element something a pointer can hit, and the Probe records what it
  // receives. A and B get their Button on the same object afterwards, so both handlers hear the
  // press.
  RectTransform* Element(const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* o = world.CreateObject(name, &canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    o->AddComponent<Image>();
    o->AddComponent<Probe>();
    return rt;
  }
  // Screen pixels (origin bottom-left) at the centre of a button.
  static Vector2 CentreOf(Component* c) {
    // Callers need the position before the first Step, so the rect is computed here. It counts y
    // from the top, hence the flip: on the 960-high screen, y 100 becomes 860.
    Rect r = c->GetComponent<RectTransform>()->ComputeScreenRect();
    return {r.center().x, Screen::height() - r.center().y};
  }
};

using Log = std::vector<std::string>;

// play queues events from frame f on, and frames says how many to run. Each script runs one frame
// past its last expected event, so a stray late event would show up in the log.
struct Script {
  const char* what;
  std::function<void(InputScript&, int f, Vector2 a, Vector2 b)> play;
  int frames;
  Log multi;   // on the multi-touch canvas
  Log single;  // on the single-pointer canvas
};

TEST(MultiTouchTest, FingersPressTheirOwnButtonsAndTheSingleCanvasFollowsOnePointer) {
  const Vector2 right(5, 0);
  const Script scripts[] = {
      {"two fingers begin together on the two buttons",
       [](InputScript& s, int f, Vector2 a, Vector2 b) {
         // The script's touch ids 10 and 11 arrive as fingers 0 and 1, which is what the logs
         // name.
         s.TouchDown(f, 10, a).TouchDown(f, 11, b).TouchUp(f + 1, 10, a).TouchUp(f + 1, 11, b);
       },
       3,
       {"f1 A down 0", "f1 B down 1", "f2 A up 0", "f2 A click 0", "f2 B up 1", "f2 B click 1"},
       {"f1 A down 0", "f2 A up 0", "f2 A click 0"}},
      {"A holds one button while B taps the other; A lifts",
       [](InputScript& s, int f, Vector2 a, Vector2 b) {
         // Tap lifts in the frame after it presses: queued at f + 1, it gives B's down in f2 and
         // its up in f3.
         s.TouchDown(f, 10, a).Tap(f + 1, 11, b).TouchUp(f + 4, 10, a);
       },
       6,
       {"f1 A down 0", "f2 B down 1", "f3 B up 1", "f3 B click 1", "f5 A up 0", "f5 A click 0"},
       {"f1 A down 0", "f5 A up 0", "f5 A click 0"}},
      {"a second finger on a held button is swallowed",
       [](InputScript& s, int f, Vector2 a, Vector2) {
         s.TouchDown(f, 10, a).Tap(f + 1, 11, a).TouchUp(f + 3, 10, a);
       },
       5,
       {"f1 A down 0", "f4 A up 0", "f4 A click 0"},
       {"f1 A down 0", "f4 A up 0", "f4 A click 0"}},
      {"a canceled finger releases without a click",
       [](InputScript& s, int f, Vector2 a, Vector2 b) {
         // A's cancel in f2 gives an up with no click. On the single-pointer canvas the second
         // finger, still down after that, does not take over as the pointer.
         s.TouchDown(f, 10, a).TouchDown(f, 11, b).TouchCancel(f + 1, 10).TouchUp(f + 2, 11, b);
       },
       4,
       {"f1 A down 0", "f1 B down 1", "f2 A up 0", "f3 B up 1", "f3 B click 1"},
       {"f1 A down 0", "f2 A up 0"}},
      {"the holder hears a drag each frame its finger moved",
       [right](InputScript& s, int f, Vector2 a, Vector2) {
         // Nothing moves at f + 2, so there is no drag in f3. The finger ends 10 pixels from the
         // centre of a 200-wide button, still inside it, so the release counts as a click.
         s.TouchDown(f, 10, a).TouchMove(f + 1, 10, a + right).TouchMove(f + 3, 10, a + right * 2.0f);
         s.TouchUp(f + 4, 10, a + right * 2.0f);
       },
       6,
       {"f1 A down 0", "f2 A drag 0", "f4 A drag 0", "f5 A up 0", "f5 A click 0"},
       {"f1 A down 0", "f2 A drag 0", "f4 A drag 0", "f5 A up 0", "f5 A click 0"}},
      {"a mouse click presses once",
       [](InputScript& s, int f, Vector2 a, Vector2) { s.Click(f, 0, a); },
       3,
       {"f1 A down 0", "f2 A up 0", "f2 A click 0"},
       {"f1 A down 0", "f2 A up 0", "f2 A click 0"}},
      {"a parked finger keeps a button held while the mouse clicks the other",
       [](InputScript& s, int f, Vector2 a, Vector2 b) {
         // Shift held during the click leaves finger 0 parked on A after the mouse button is up,
         // so the later click on B arrives as finger 1. The single-pointer canvas sees that id
         // too, but has released and clicked A in f2.
         s.KeyDown(f, KeyCode::LeftShift).Click(f, 0, a).KeyUp(f + 1, KeyCode::LeftShift).Click(f + 2, 0, b);
       },
       5,
       {"f1 A down 0", "f3 B down 1", "f4 B up 1", "f4 B click 1"},
       {"f1 A down 0", "f2 A up 0", "f2 A click 0", "f3 B down 1", "f4 B up 1", "f4 B click 1"}},
      {"a finger lifted off its button releases without a click",
       [](InputScript& s, int f, Vector2 a, Vector2 b) { s.TouchDown(f, 10, a).TouchUp(f + 1, 10, b); },
       3,
       {"f1 A down 0", "f2 A up 0"},
       {"f1 A down 0", "f2 A up 0"}},
  };
  for (const Script& c : scripts) {
    for (bool multi : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.what << (multi ? " (multi-touch)" : " (single pointer)"));
      // A new world for each run, so no press or finger carries over from the run before.
      TwoButtons ui(multi);
      // This only queues the events; Step below plays them.
      c.play(ui.input, ui.input.NextFrame(), TwoButtons::CentreOf(ui.a), TwoButtons::CentreOf(ui.b));
      ui.input.Step(c.frames);
      EXPECT_EQ(ui.log, multi ? c.multi : c.single);
      // The script is picked by a word in its description, so "parked" must stay in that text for
      // this check to run.
      if (std::string(c.what).find("parked") != std::string::npos) {
        EXPECT_EQ(ui.a->isPressed(), multi) << "only the multi-touch canvas lets the parked finger hold";
      }
    }
  }
}

TEST(MultiTouchTest, WithTheEmulationOffTheMouseIsFingerMinusOne) {
  TwoButtons ui(true);
  ui.input.module().SetTwoFingerEmulation(false);
  const int f = ui.input.NextFrame();
  // Touch 7 arrives as finger 0, since the mouse is now -1 and takes no touch number. It is never
  // lifted, which is why B must still be pressed at the end.
  ui.input.MouseDown(f, 0, TwoButtons::CentreOf(ui.a)).TouchDown(f + 1, 7, TwoButtons::CentreOf(ui.b));
  // The 3-pixel move gives the drag in f3. The release returns to the centre in f4 and adds only
  // the up and the click.
  ui.input.Pointer(f + 2, TwoButtons::CentreOf(ui.a) + Vector2(3, 0)).MouseUp(f + 3, 0, TwoButtons::CentreOf(ui.a));
  ui.input.Step(5);
  EXPECT_EQ(ui.log, (Log{"f1 A down -1", "f2 B down 0", "f3 A drag -1", "f4 A up -1", "f4 A click -1"}));
  EXPECT_TRUE(ui.b->isPressed());
}

TEST(MultiTouchTest, AHeldButtonThatIsDisabledOrDestroyedLetsItsFingerGoWithoutAClick) {
  enum class Drop { Disable, Hide, Destroy };
  for (Drop drop : {Drop::Disable, Drop::Hide, Drop::Destroy}) {
    SCOPED_TRACE(static_cast<int>(drop));
    TwoButtons ui(true);
    // With A's Probe silent, a line in the log could only come from Back or B, so the empty log at
    // the end shows that the finger pressed neither.
    ui.a->gameObject().GetComponent<Probe>()->SetEnabled(false);  // only the button handles A
    int clicks = 0;
    ui.a->onClick.AddListener([&] { ++clicks; });
    const Vector2 a = TwoButtons::CentreOf(ui.a);
    const int f = ui.input.NextFrame();
    // Down in the first frame and up in the fourth. The steps below add up to five frames, so the
    // drop and the restoring both happen while the finger is still down.
    ui.input.TouchDown(f, 10, a).TouchUp(f + 3, 10, a);
    ui.input.Step(1);
    EXPECT_TRUE(ui.a->isPressed());
    EXPECT_EQ(ui.gui->canvases().HeldBy(0), &ui.a->gameObject());
    if (drop == Drop::Destroy) {
      ui.world.Destroy(&ui.a->gameObject());
      ui.a = nullptr;  // freed at the end of the frame
      ui.input.Step(1);
    } else {
      if (drop == Drop::Disable) ui.a->SetEnabled(false);
      if (drop == Drop::Hide) ui.a->gameObject().SetActive(false);
      // The button lets go at once, before another frame runs.
      EXPECT_FALSE(ui.a->isPressed());
      ui.input.Step(1);
      // Back on before the finger lifts: still no click.
      ui.a->SetEnabled(true);
      ui.a->gameObject().SetActive(true);
    }
    // All three ways must also clear the canvas system's record of what finger 0 holds.
    EXPECT_EQ(ui.gui->canvases().HeldBy(0), nullptr);
    // The finger, now over the backdrop, presses nothing until it lifts.
    ui.input.Step(3);
    EXPECT_EQ(clicks, 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(ui.log.empty()) << ui.log.front();
  }
}

TEST(MultiTouchTest, TouchesOnASingleCanvasAboveDoNothingThere) {
  TwoButtons ui(true);
  // A single-pointer panel on top, covering button A.
  GameObject* top = ui.world.CreateObject("top");
  top->AddComponent<Canvas>()->sortingOrder = 1;
  top->AddComponent<RectTransform>();
  GameObject* cover = ui.world.CreateObject("Cover", &top->transform());
  auto* rt = cover->AddComponent<RectTransform>();
  rt->anchoredPosition = {-135, 0};
  // Ten units wider than A on every side, so a touch at A's centre meets Cover first.
  rt->sizeDelta = {220, 220};
  cover->AddComponent<Image>();
  cover->AddComponent<Probe>();
  const Vector2 a = TwoButtons::CentreOf(ui.a), b = TwoButtons::CentreOf(ui.b);
  const int f = ui.input.NextFrame();
  // Finger 11 lands on Cover while finger 10 is the pointer. Cover ignores it, and it does not
  // fall through to A beneath, so neither logs anything.
  ui.input.TouchDown(f, 10, b).Tap(f + 1, 11, a).TouchUp(f + 3, 10, b);  // the second touch is not the pointer
  // All fingers are up by now, so this touch becomes the pointer and is numbered 0 again.
  ui.input.Tap(f + 5, 12, a);                                             // this one is
  ui.input.Step(8);
  EXPECT_EQ(ui.log, (Log{"f1 B down 0", "f4 B up 0", "f4 B click 0", "f6 Cover down 0", "f7 Cover up 0",
                         "f7 Cover click 0"}));
}

TEST(MultiTouchTest, IsTouchOverGameObjectFollowsEachFinger) {
  TwoButtons ui(true);
  // Otherwise the full-screen backdrop would count as an object under a finger anywhere.
  ui.canvas->transform().Find("Back")->gameObject().GetComponent<Image>()->raycastTarget = false;
  const Vector2 a = TwoButtons::CentreOf(ui.a);
  // Near the top of the screen, clear of both buttons at mid-height.
  const Vector2 off(270, 900);
  const int f = ui.input.NextFrame();
  ui.input.TouchDown(f, 10, a).TouchDown(f, 11, off).TouchMove(f + 1, 10, off);
  ui.input.Step(1);
  EXPECT_TRUE(EventSystem::IsTouchOverGameObject(0));
  EXPECT_FALSE(EventSystem::IsTouchOverGameObject(1));
  EXPECT_FALSE(EventSystem::IsTouchOverGameObject(5)) << "no such finger";
  ui.input.Step(1);
  EXPECT_TRUE(EventSystem::IsTouchOverGameObject(0)) << "slid off, but still holding A";
  // Moves the mouse without pressing, so hovering alone must count.
  ui.input.Pointer(ui.input.NextFrame(), TwoButtons::CentreOf(ui.b));
  ui.input.Step(1);
  EXPECT_TRUE(EventSystem::IsTouchOverGameObject(-1)) << "the mouse, over B";
}

}  // namespace
