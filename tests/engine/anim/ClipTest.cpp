// Clip curves and wrap modes, clip files and their errors, and the property bindings clips
// write through.
#include "AnimTestUtil.h"

#include "engine/anim/AnimationBindings.h"
#include "engine/core/Transform.h"
#include "engine/scene/Asset.h"

#include <cmath>

namespace tf::test {
namespace {

// --- sampling: interpolation kinds x wrap modes

struct SampleCase {
  // Also becomes the test's name, so labels must stay distinct after punctuation and spaces turn
  // into underscores.
  const char* label;
  const char* interpolation;
  const char* wrap;
  // Pasted unquoted into the clip text, so it has to be valid JSON by itself.
  const char* keys;  // JSON list
  // Written into the clip explicitly, so no case here depends on the length being derived from the
  // keys.
  float length;
  // Seconds, and deliberately allowed to be negative or past the length to exercise the wrap
  // modes.
  float time;
  float expected;
};

// Looping maps 2.25 to 0.25 and -0.25 to 0.75; ping-pong maps 1.25 back to 0.75 and 2.5 to 0.5.
// Smooth end keys have flat tangents, so 0.25 gives 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625.
// With a third key the middle tangent is 10, which pulls the midpoint from 5 down by 0.125 * 10 to
// 3.75. Where two keys share a time, the later one wins at that instant. Frame 30 means one second
// at the default rate.
const SampleCase kSamples[] = {
    {"linear mid", "linear", "once", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 0.25f, 2.5f},
    {"linear once clamps past end", "linear", "once", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 1.5f, 10},
    {"linear once clamps before start", "linear", "once", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, -1, 0},
    {"linear loop wraps", "linear", "loop", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 2.25f, 2.5f},
    {"linear loop negative time", "linear", "loop", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, -0.25f, 7.5f},
    {"linear ping-pong going back", "linear", "pingPong", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 1.25f, 7.5f},
    {"linear ping-pong second pass", "linear", "ping-pong", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 2.5f, 5},
    {"linear clamp-forever holds", "linear", "clampForever", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 7, 10},
    {"constant holds left key", "constant", "once", R"([{"t":0,"v":0},{"t":0.5,"v":4},{"t":1,"v":10}])", 1, 0.49f, 0},
    {"constant switches on the key", "constant", "once", R"([{"t":0,"v":0},{"t":0.5,"v":4},{"t":1,"v":10}])", 1, 0.5f, 4},
    {"constant last key at end", "constant", "once", R"([{"t":0,"v":0},{"t":0.5,"v":4},{"t":1,"v":10}])", 1, 1, 10},
    {"constant loop", "constant", "loop", R"([{"t":0,"v":0},{"t":0.5,"v":4},{"t":1,"v":10}])", 1, 1.75f, 4},
    {"smooth auto eases in", "smooth", "once", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 0.25f, 1.5625f},
    {"smooth auto mid", "smooth", "once", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 0.5f, 5},
    {"smooth auto interior slope", "smooth", "once", R"([{"t":0,"v":0},{"t":1,"v":10},{"t":2,"v":20}])", 2, 0.5f, 3.75f},
    {"smooth explicit tangents", "smooth", "once",
     R"([{"t":0,"v":0,"outTangent":10},{"t":1,"v":10,"inTangent":10}])", 1, 0.3f, 3},
    {"smooth infinite tangent steps", "smooth", "once",
     R"([{"t":0,"v":2,"outTangent":"inf"},{"t":1,"v":10}])", 1, 0.9f, 2},
    {"smooth ping-pong", "smooth", "pingPong", R"([{"t":0,"v":0},{"t":1,"v":10}])", 1, 1.75f, 1.5625f},
    {"hold before first key", "linear", "once", R"([{"t":0.5,"v":3},{"t":1,"v":5}])", 1, 0.2f, 3},
    {"two keys at one time jump", "linear", "once", R"([{"t":0,"v":0},{"t":1,"v":0},{"t":1,"v":5},{"t":2,"v":5}])", 2,
     1, 5},
    {"unsorted keys are sorted", "linear", "once", R"([{"t":1,"v":10},{"t":0,"v":0}])", 1, 0.5f, 5},
    {"keys by frame", "linear", "once", R"([{"frame":0,"v":0},{"frame":30,"v":30}])", 1, 0.5f, 15},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// case; without it the struct would be shown as raw bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.label; }

class ClipSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampleTest, SampleAnimationWritesTheCurveValueAtTime) {
  const SampleCase& c = GetParam();
  // The raw string pieces end and begin with the quotes that surround the inserted wrap and
  // interpolation names, while length and keys go in unquoted as a number and a list.
  std::string text = std::string(R"({"wrapMode":")") + c.wrap + R"(","length":)" + std::to_string(c.length) +
                     R"(,"curves":[{"type":"Transform","property":"localPosition.y","interpolation":")" +
                     c.interpolation + R"(","keys":)" + c.keys + "}]}";
  Log::SetEchoToStderr(false);
  World world;
  GameObject* g = world.CreateObject("g");
  auto clip = ClipFromJson("c", text);
  // A fatal check, because the next step dereferences the clip.
  ASSERT_TRUE(clip);
  clip->SampleAnimation(*g, c.time);
  EXPECT_NEAR(g->transform().localPosition().y, c.expected, 1e-4f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, ClipSampleTest, ::testing::ValuesIn(kSamples),
                         [](const auto& info) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores, so "linear
                           // mid" becomes "linear_mid". The cast matters because isalnum is
                           // undefined for negative char values.
                           for (const char* p = info.param.label; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(ClipCurveTest, AutoTangentsDoNotOvershootAPeak) {
  AnimationCurve curve({{0, 0}, {1, 10}, {2, 0}}, CurveInterpolation::Smooth);
  float highest = 0;
  // The 201 samples cover 0 to 2 in steps of 0.01, and step 100 lands on the peak key. The maximum
  // must therefore reach 10, and any overshoot beside the key would push it higher.
  for (int i = 0; i <= 200; ++i) highest = std::max(highest, curve.Evaluate(i * 0.01f));
  EXPECT_NEAR(highest, 10, 1e-4f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
}

// The curves end at 0.75 and 1.5, so the length has to come from the latest key over all curves,
// not from the first curve.
TEST(ClipCurveTest, LengthDefaultsToLastKeyAndFrameRateToThirty) {
  auto clip = ClipFromJson("c", R"({"curves":[{"type":"Transform","property":"localPosition.x",
      "keys":[{"t":0,"v":0},{"t":0.75,"v":1}]},{"type":"Transform","property":"localPosition.y","keys":[{"t":1.5,"v":1}]}]})");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 1.5f);
  EXPECT_FLOAT_EQ(clip->frameRate, 30);
  EXPECT_EQ(clip->wrapMode, WrapMode::Once);
}

// --- bad clip files

struct BadClip {
  const char* json;
  // Only a fragment of the expected error, matched by substring, so the surrounding wording can
  // change freely.
  const char* message;
};

TEST(ClipErrorTest, MalformedClipsFailWithMessagesNamingTheField) {
  const BadClip cases[] = {
      {R"({"wrapMode":"bounce"})", "unknown wrapMode 'bounce'"},
      {R"({"frameRate":0})", "'frameRate' must be above 0"},
      {R"({"curves":{}})", "'curves' must be a list"},
      {R"({"curves":[{"property":"localPosition.x","keys":[{"t":0,"v":0}]}]})", "'type'"},
      {R"({"curves":[{"type":"Transform","keys":[{"t":0,"v":0}]}]})", "'property' is missing"},
      {R"({"curves":[{"type":"Transform","property":"p","keys":[]}]})", "'keys' must be a non-empty list"},
      {R"({"curves":[{"type":"Transform","property":"p","interpolation":"bezier","keys":[{"t":0,"v":0}]}]})",
       "unknown interpolation 'bezier'"},
      {R"({"curves":[{"type":"Transform","property":"p","keys":[{"v":0}]}]})", "'t' (seconds) or 'frame' is missing"},
      {R"({"curves":[{"type":"Transform","property":"p","keys":[{"t":0}]}]})", "'v' must be a number"},
      {R"({"curves":[{"type":"Transform","property":"p","keys":[{"t":-1,"v":0}]}]})", "time must be 0 or more"},
      {R"({"length":-2})", "'length' must be 0 or more"},
      {R"([1,2])", "must be a JSON object"},
  };
  for (const BadClip& c : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    // Every case must be well-formed JSON, since parse throws on a syntax error before FromJson is
    // reached. The second argument is the clip name that the error has to quote.
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(c.json), "bad", &error)) << c.json;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
    EXPECT_NE(error.find("clip 'bad'"), std::string::npos) << error;
  }
}

TEST(ClipAssetTest, ClipsLoadFromTheClipsFolderAndMissingOnesAreNull) {
  Log::SetEchoToStderr(false);
  // The log is shared between tests, so it is emptied first; the error found at the end must then
  // come from the failed load in this test.
  Log::Clear();
  // Relies on a door_open clip in the project's assets that has at least one curve and a length
  // above zero.
  auto clip = Assets::Get<AnimationClip>("door_open");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "door_open");
  EXPECT_GT(clip->length, 0);
  EXPECT_FALSE(clip->curves.empty());
  // Compares pointers, so a second load with equal contents would fail.
  EXPECT_EQ(Assets::Get<AnimationClip>("door_open"), clip);  // loaded once
  EXPECT_FALSE(Assets::Get<AnimationClip>("no_such_clip_here"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no_such_clip_here"));
}

// --- bindings

class Dimmer : public Component {
  TF_COMPONENT(Dimmer)
 public:
  float level = 0;
};

class LampBase : public Component {
  TF_COMPONENT(LampBase)
 public:
  // Registered below under LampBase only; StreetLamp reaches it by inheritance.
  float glow = 0;
};

class StreetLamp final : public LampBase {
  TF_COMPONENT(StreetLamp)
};

// The initialiser runs during static initialisation, before any test body, so the bindings exist
// when clips look them up. The lambda returns a value only because a variable needs one, and
// maybe_unused covers that nobody reads it.
const bool kTestBindings [[maybe_unused]] = [] {
  // This form hands over a plain Component, so the callbacks cast it themselves. The static_cast
  // is valid only when the component really is a Dimmer, which the type name given here must
  // ensure.
  AnimationBindings::Register(
      "Dimmer", "level", [](Component& c, float v) { static_cast<Dimmer&>(c).level = v; },
      [](Component& c) { return static_cast<Dimmer&>(c).level; });
  // The typed form takes callbacks on LampBase directly, so they need no cast and also accept
  // derived lamps.
  AnimationBindings::Register<LampBase>(
      "LampBase", "glow", [](LampBase& l, float v) { l.glow = v; }, [](LampBase& l) { return l.glow; });
  return true;
}();

class BindingTest : public AnimWorldTest {};

TEST_F(BindingTest, RegisteredPropertiesOfAnyComponentAreDrivenByName) {
  GameObject* g = world.CreateObject("g");
  GameObject* lamp = world.CreateObject("Lamp", &g->transform());
  auto* dimmer = lamp->AddComponent<Dimmer>();
  auto* street = g->AddComponent<StreetLamp>();
  // Two curves drive the same glow field, one through the base type name and one through
  // StreetLamp, which has no registration of its own. Their keys are equal, so the result is 3
  // whichever writes last; the warning check below shows that neither was left unbound.
  auto clip = ClipFromJson("c", R"({"length":1,"curves":[
      {"path":"Lamp","type":"Dimmer","property":"level","keys":[{"t":0,"v":0},{"t":1,"v":1}]},
      {"type":"LampBase","property":"glow","keys":[{"t":0,"v":2},{"t":1,"v":4}]},
      {"type":"StreetLamp","property":"glow","keys":[{"t":0,"v":2},{"t":1,"v":4}]}]})");
  clip->SampleAnimation(*g, 0.5f);
  EXPECT_FLOAT_EQ(dimmer->level, 0.5f);
  EXPECT_FLOAT_EQ(street->glow, 3);  // a base type's property drives the derived component
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "drives nothing"));
}

TEST_F(BindingTest, ActiveFlagAndEnabledFlagAreDiscrete) {
  GameObject* g = world.CreateObject("g");
  GameObject* glow = world.CreateObject("Glow", &g->transform());
  auto* dimmer = g->AddComponent<Dimmer>();
  auto clip = ClipFromJson("c", R"({"length":1,"curves":[
      {"path":"Glow","type":"GameObject","property":"m_IsActive","keys":[{"t":0,"v":1},{"t":1,"v":0}]},
      {"type":"Dimmer","property":"enabled","keys":[{"t":0,"v":0},{"t":1,"v":1}]}]})");
  // The keys would blend to 0.6 for the active flag and 0.4 for the enabled flag, giving true and
  // false. At 0.6 seconds the two values swap, and so do the flags.
  clip->SampleAnimation(*g, 0.4f);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_FALSE(dimmer->enabled());
  clip->SampleAnimation(*g, 0.6f);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_TRUE(dimmer->enabled());
  clip->SampleAnimation(*g, 0.1f);  // an inactive child is still found
  EXPECT_TRUE(glow->activeSelf());
}

TEST_F(BindingTest, UnboundCurvesWarnOnceAndTheRestStillPlay) {
  GameObject* g = world.CreateObject("g");
  // Each of the first three curves fails differently: no such child, no such property, no such
  // component. The fourth is valid and must still be applied.
  auto clip = ClipFromJson("c", R"({"length":1,"curves":[
      {"path":"Missing","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":1}]},
      {"type":"Transform","property":"localWobble.x","keys":[{"t":0,"v":1}]},
      {"type":"Dimmer","property":"level","keys":[{"t":0,"v":1}]},
      {"type":"Transform","property":"localScale.z","keys":[{"t":0,"v":3}]}]})");
  clip->SampleAnimation(*g, 0);
  // The second sample repeats all three failures, yet the counts below stay at 1, so warnings are
  // per unbound curve and not per sample.
  clip->SampleAnimation(*g, 0);
  EXPECT_FLOAT_EQ(g->transform().localScale().z, 3);
  EXPECT_EQ(Log::Count("'Missing', which is not below it"), 1);
  EXPECT_EQ(Log::Count("no animatable property 'localWobble.x'"), 1);
  EXPECT_EQ(Log::Count("no Dimmer on 'g'"), 1);
}

TEST_F(BindingTest, EulerChannelsKeepTheirOwnValuesPastNinetyDegrees) {
  // Re-reading the rotation as Euler angles each frame would turn x = 100 into (80, 180, 180)
  // and then drive the rest of the sweep from the wrong y and z.
  GameObject* g = world.CreateObject("g");
  // A nonzero y makes the test sensitive to channels without a curve: the sweep drives only x and
  // must keep 30 here throughout.
  g->transform().SetLocalEulerAngles({0, 30, 0});
  auto* anim = g->AddComponent<Animation>();
  anim->clip = RampClip("sweep", 0, 170, 1, "once", "", "localEulerAngles.x");
  for (int frame = 1; frame <= 10; ++frame) {
    world.Step(0.1f);
    // The ramp covers 170 degrees in one second, so each 0.1 second step adds 17. Frame 5 is at 85
    // and frame 6 at 102, the first past ninety.
    Quaternion expected = Euler(17.0f * frame, 30, 0);
    // Compares orientations instead of Euler triples, because different triples can describe the
    // same rotation.
    EXPECT_LT(Angle(g->transform().localRotation(), expected), 0.05f) << "frame " << frame;
  }
}

TEST_F(BindingTest, BindingsAreResolvedOnceUntilRebind) {
  GameObject* g = world.CreateObject("g");
  GameObject* lamp = world.CreateObject("Lamp", &g->transform());
  auto* anim = g->AddComponent<Animation>();
  // The ramp goes from 0 to 10 in one second, so each step of 0.1 moves the lamp by 1.
  anim->clip = RampClip("move", 0, 10, 1, "loop", "Lamp");
  world.Step(0.1f);
  EXPECT_NEAR(lamp->transform().localPosition().x, 1, 1e-4f);
  lamp->SetName("Renamed");  // the resolved binding keeps driving it
  world.Step(0.1f);
  EXPECT_NEAR(lamp->transform().localPosition().x, 2, 1e-4f);
  // Dropping the resolved bindings forces a new lookup of "Lamp", which no longer matches the
  // renamed child. The next step therefore leaves x at 2 instead of moving it to 3.
  anim->Rebind();
  world.Step(0.1f);
  EXPECT_NEAR(lamp->transform().localPosition().x, 2, 1e-4f);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Lamp', which is not below it"));
}

TEST_F(BindingTest, DestroyedTargetsAreSkipped) {
  GameObject* g = world.CreateObject("g");
  GameObject* lamp = world.CreateObject("Lamp", &g->transform());
  auto* anim = g->AddComponent<Animation>();
  anim->clip = ClipFromJson("c", R"({"length":1,"wrapMode":"loop","curves":[
      {"path":"Lamp","type":"Transform","property":"localPosition.x","keys":[{"t":0,"v":0},{"t":1,"v":10}]},
      {"type":"Transform","property":"localPosition.y","keys":[{"t":0,"v":0},{"t":1,"v":10}]}]})");
  // This step has to come before the destroy, so that the clip already holds a resolved binding to
  // the lamp when it goes away.
  world.Step(0.1f);
  world.Destroy(lamp);
  world.StepFrames(2, 0.1f);
  // Three steps of 0.1 at 10 units a second give 3, so the curve on the surviving object did not
  // miss a frame.
  EXPECT_NEAR(g->transform().localPosition().y, 3, 1e-4f);
}

}  // namespace
}  // namespace tf::test
