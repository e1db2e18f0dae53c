// The on-screen joystick: two of them on a multi-touch canvas loaded from scene data, one at the
// bottom and one turned half round at the top, as a duel lays them out.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tf;

namespace {

// Both rings are 200 units wide (radius 100) on a canvas of one pixel per unit; the bottom one
// is centred at (270, 200), the top one at (270, 760).
const char* kHud = R"({
  "format": 1,
  "objects": [
    {"name": "hud", "components": {"Canvas": {"multiTouch": true}, "RectTransform": {}},
     "children": [
       {"name": "Bottom",
        "components": {
          "RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 200],
                            "sizeDelta": [200, 200]},
          "Image": {},
          "Joystick": {"knob": "@hud/Bottom/Knob:RectTransform", "keyUp": "W", "keyDown": "S", "keyLeft": "A",
                       "keyRight": "D"}},
        "children": [{"name": "Knob", "components": {"RectTransform": {"sizeDelta": [80, 80]},
                                                     "Image": {"raycastTarget": false}}}]},
       {"name": "Top", "rotation": [0, 0, 180],
        "components": {
          "RectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -200],
                            "sizeDelta": [200, 200]},
          "Image": {},
          "Joystick": {"knob": "@hud/Top/Knob:RectTransform", "deadZone": 0.2, "keyUp": "UpArrow",
                       "keyDown": "DownArrow", "keyLeft": "LeftArrow", "keyRight": "RightArrow"}},
        "children": [{"name": "Knob", "components": {"RectTransform": {"sizeDelta": [80, 80]}, "Image": {}}}]}
     ]}
  ]
})";

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    Screen::SetSize(540, 960);
    world.AddModule<GuiModule>(world);
    std::vector<SceneIssue> errors;
    auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "hud.json", kHud, errors);
    ASSERT_NE(parsed, nullptr) << FormatIssues(errors);
    SceneLoadResult r = SceneLoader::Build(world, *parsed);
    ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
    bottom = r.Find("hud/Bottom")->GetComponent<Joystick>();
    top = r.Find("hud/Top")->GetComponent<Joystick>();
    input.Step(1);
  }
  void TearDown() override { Log::SetEchoToStderr(true); }

  static void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  }

  World world;
  InputScript input{world};
  Joystick* bottom = nullptr;
  Joystick* top = nullptr;
  const Vector2 bottomCentre{270, 200};
  const Vector2 topCentre{270, 760};
};

TEST_F(JoystickTest, TheFingersOffsetOverTheRadiusClampedToOneWithADeadZone) {
  struct Case {
    const char* what;
    Vector2 offset;  // pixels from the ring's centre, y up
    Vector2 direction;
    Vector2 knob;
  };
  const Case cases[] = {
      {"at the centre", {0, 0}, {0, 0}, {0, 0}},
      {"one radius to the right", {100, 0}, {1, 0}, {100, 0}},
      {"half a radius down", {0, -50}, {0, -0.5f}, {0, -50}},
      {"on the ring's edge, aslant", {60, 80}, {0.6f, 0.8f}, {60, 80}},
      {"beyond the ring", {300, 400}, {0.6f, 0.8f}, {60, 80}},
      {"inside the dead zone", {6, -6}, {0, 0}, {6, -6}},
      {"just outside it", {10, 0}, {0.1f, 0}, {10, 0}},
  };
  for (const Case& c : cases) {
    const int f = input.NextFrame();
    input.TouchDown(f, 1, bottomCentre + Vector2(7, 0)).TouchMove(f + 1, 1, bottomCentre + c.offset);
    input.Step(2);
    ExpectNear(bottom->direction(), c.direction, c.what);
    ExpectNear(bottom->knob.Get()->anchoredPosition, c.knob, c.what);
    input.TouchUp(input.NextFrame(), 1, bottomCentre + c.offset);
    input.Step(1);
    ExpectNear(bottom->direction(), {0, 0}, std::string(c.what) + ", lifted");
    ExpectNear(bottom->knob.Get()->anchoredPosition, {0, 0}, std::string(c.what) + ", lifted");
  }
}

TEST_F(JoystickTest, TwoTouchesDriveTwoJoysticksAndATouchBegunOffTheRingNeverTakesIt) {
  const int f = input.NextFrame();
  input.TouchDown(f, 1, bottomCentre).TouchDown(f, 2, topCentre);
  input.TouchMove(f + 1, 1, bottomCentre + Vector2(-100, 0)).TouchMove(f + 1, 2, topCentre + Vector2(0, 50));
  input.TouchDown(f + 1, 3, {40, 40}).TouchMove(f + 2, 3, bottomCentre + Vector2(0, 100));  // slides on
  input.Step(3);
  ExpectNear(bottom->direction(), {-1, 0}, "bottom");
  // Screen axes: the top player's finger going up the screen reads up, even though their ring
  // is turned; their knob moves in the ring's own (turned) frame.
  ExpectNear(top->direction(), {0, 0.5f}, "top");
  ExpectNear(top->knob.Get()->anchoredPosition, {0, -50}, "top knob");
  input.TouchUp(input.NextFrame(), 1, bottomCentre);
  input.Step(2);
  ExpectNear(bottom->direction(), {0, 0}, "the finger that slid on does not own it");
  EXPECT_FALSE(bottom->owned());
}

TEST_F(JoystickTest, ReleaseHoldsZeroUntilThatFingerLiftsAndAnotherMayTakeIt) {
  int f = input.NextFrame();
  input.TouchDown(f, 1, bottomCentre + Vector2(50, 0));
  input.Step(1);
  ExpectNear(bottom->direction(), {0.5f, 0}, "held");
  bottom->Release();
  ExpectNear(bottom->direction(), {0, 0}, "released");
  ExpectNear(bottom->knob.Get()->anchoredPosition, {0, 0}, "knob centred");
  f = input.NextFrame();
  input.TouchMove(f, 1, bottomCentre + Vector2(0, 80)).TouchMove(f + 1, 1, bottomCentre + Vector2(0, 90));
  input.Step(2);
  ExpectNear(bottom->direction(), {0, 0}, "the released finger moves on");
  // Another finger may take it meanwhile, and loses it when it lifts.
  f = input.NextFrame();
  input.TouchDown(f, 2, bottomCentre + Vector2(-30, 0)).TouchUp(f + 1, 2, bottomCentre);
  input.Step(1);
  ExpectNear(bottom->direction(), {-0.3f, 0}, "a second finger");
  EXPECT_EQ(bottom->ownerFinger(), 1);
  input.Step(1);
  input.TouchUp(input.NextFrame(), 1, bottomCentre);
  input.Step(1);
  // After the first finger lifted, a new touch takes it as usual.
  input.TouchDown(input.NextFrame(), 3, bottomCentre + Vector2(0, -100));
  input.Step(1);
  ExpectNear(bottom->direction(), {0, -1}, "a new touch");
  // Hiding the control releases it too.
  bottom->gameObject().SetActive(false);
  EXPECT_FALSE(bottom->owned());
  bottom->gameObject().SetActive(true);
  input.TouchMove(input.NextFrame(), 3, bottomCentre + Vector2(0, -50));
  input.Step(1);
  ExpectNear(bottom->direction(), {0, 0}, "hidden and shown again while the finger stayed down");
}

TEST_F(JoystickTest, KeysPushInTheControlsOwnFrameOnlyWhileNoFingerOwnsIt) {
  struct Case {
    std::vector<KeyCode> keys;
    Vector2 bottom, top;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {{KeyCode::W}, {0, 1}, {0, 0}},
      {{KeyCode::UpArrow}, {0, 0}, {0, -1}},  // the top player's "up" is down the screen
      {{KeyCode::RightArrow}, {0, 0}, {-1, 0}},
      {{KeyCode::D, KeyCode::S, KeyCode::LeftArrow, KeyCode::DownArrow}, {d, -d}, {d, d}},
      {{KeyCode::A, KeyCode::D}, {0, 0}, {0, 0}},  // opposite keys cancel
  };
  for (const Case& c : cases) {
    const int f = input.NextFrame();
    for (KeyCode k : c.keys) input.KeyDown(f, k).KeyUp(f + 1, k);
    input.Step(1);
    const std::string what(KeyCodeName(c.keys[0]));
    ExpectNear(bottom->direction(), c.bottom, what + " bottom");
    ExpectNear(top->direction(), c.top, what + " top");
    input.Step(1);
  }
  // A finger on the ring wins over the keys.
  const int f = input.NextFrame();
  input.KeyDown(f, KeyCode::W).TouchDown(f, 1, bottomCentre + Vector2(-20, 0));
  input.Step(1);
  ExpectNear(bottom->direction(), {-0.2f, 0}, "finger and key");
  input.TouchUp(input.NextFrame(), 1, bottomCentre);
  input.Step(1);
  ExpectNear(bottom->direction(), {0, 1}, "the key again once the finger lifted");
}

TEST_F(JoystickTest, BadSceneDataIsReported) {
  // A radius that comes out at 0 or less logs once and reports zero.
  bottom->radius = -5;
  for (int i = 0; i < 3; ++i) {
    input.Tap(input.NextFrame(), 1, bottomCentre + Vector2(50, 0));
    input.Step(1);
    ExpectNear(bottom->direction(), {0, 0}, "negative radius");
    input.Step(1);
  }
  EXPECT_EQ(Log::Count("Joystick on 'Bottom'"), 1);

  // An unknown key name is a scene error with file and line.
  std::string text = kHud;
  text.replace(text.find("\"W\""), 3, "\"Up\"");
  World other;
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "hud.json", text, errors);
  if (parsed) {
    SceneLoadResult r = SceneLoader::Build(other, *parsed);
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
  }
  ASSERT_EQ(errors.size(), 1u) << FormatIssues(errors);
  EXPECT_EQ(errors[0].id, SceneError::UnknownEnumName);
  EXPECT_EQ(errors[0].file, "hud.json");
  EXPECT_EQ(errors[0].line, 11);
  EXPECT_EQ(errors[0].field, "Joystick.keyUp");
}

}  // namespace
