// The helper library: digit boards and their padding rule, alpha and visibility over object
// trees, template copies, clip posing, one-shot sounds behind the sound switch, scaled labels
// and the GUI state they must put back, and the text and shuffle helpers.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiStyle.h"
#include "toolkit/ApplicationSettings.h"
#include "toolkit/SharedFunctions.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <map>

using namespace tf;

namespace {

// Each call builds a new Material, so two renderers from this helper do not start out sharing one.
// The default colour has three different channel values and full alpha, which lets a test notice a
// mixed-up channel or a changed alpha.
MeshRenderer* AddRenderer(GameObject* go, const Color& color = Color(0.2f, 0.4f, 0.6f, 1)) {
  auto* r = go->AddComponent<MeshRenderer>();
  auto m = std::make_shared<Material>("Unlit/Color");
  m->SetColor(color);
  r->SetSharedMaterial(m);
  return r;
}

// ---------------------------------------------------------------- digit boards

TEST(SplitDigitTest, ListFormKeepsTheLastDigitsAndPadsWithZeros) {
  // k is the length of the list asked for. With alignLeft true the number sits at the end of the
  // list and the zeros come first; with false the digits come first and the zeros trail.
  struct Case {
    int64_t n;
    int k;
    bool alignLeft;
    std::vector<int> digits;
  };
  // A number longer than the list loses its high digits in both alignments: 1234 in three places
  // gives 2, 3, 4. A length of zero or less gives an empty list. INT64_MIN is here because its
  // magnitude does not fit in int64_t, so a plain negation would overflow.
  const Case cases[] = {
      {42, 5, true, {0, 0, 0, 4, 2}},
      {42, 5, false, {4, 2, 0, 0, 0}},
      {1234, 3, true, {2, 3, 4}},
      {1234, 3, false, {2, 3, 4}},
      {0, 3, true, {0, 0, 0}},
      {5, 1, true, {5}},
      {-7, 3, true, {0, 0, 7}},      // the sign is not a digit
      {-1234, 3, false, {2, 3, 4}},
      {INT64_MIN, 3, true, {8, 0, 8}},  // |INT64_MIN| = 9223372036854775808
      {42, 0, true, {}},
      {42, -2, false, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SharedFunctions::SplitDigit(c.n, c.k, c.alignLeft), c.digits)
        << "n=" << c.n << " k=" << c.k << " alignLeft=" << c.alignLeft;
}

class DigitBoardTest : public ::testing::Test {
 protected:
  // The slots are stored in creation order, so index 0 is the first place on the board and index 2
  // the last. The vector holds bare pointers into the world's objects and is of use only while the
  // world lives.
  void SetUp() override {
    GameObject* board = world.CreateObject("Board");
    for (int i = 0; i < 3; ++i) {
      GameObject* slot = world.CreateObject("Slot" + std::to_string(i), &board->transform());
      slots.push_back(AddRenderer(slot));
    }
  }
  // Reads the board back from the horizontal texture offset, where digit d is stored as d / 10: an
  // offset of 0.7 reads as 7. Rounding is needed because tenths are not exact in floating point,
  // and cutting off the fraction could turn a 7 into a 6.
  std::vector<int> Digits() const {
    std::vector<int> d;
    for (auto* r : slots) d.push_back(RoundToInt(const_cast<MeshRenderer*>(r)->material()->mainTextureOffset().x * 10));
    return d;
  }
  // Hiding is judged by the slot object's own active flag, not by the renderer's enabled flag,
  // which is what SetAlpha changes.
  std::vector<bool> Shown() const {
    std::vector<bool> s;
    for (auto* r : slots) s.push_back(r->gameObject().activeSelf());
    return s;
  }
  World world;
  std::vector<MeshRenderer*> slots;
};

TEST_F(DigitBoardTest, SetsOffsetsAndHidesPaddingByPlace) {
  struct Case {
    int64_t n;
    bool alignLeft;
    std::vector<int> digits;
    std::vector<bool> shown;
  };
  // Hidden slots still get their offset set to zero, so digits lists three values even where shown
  // is false. For 45 with alignLeft true the offsets read 0, 4, 5 and the first slot is off; with
  // false they read 4, 5, 0 and the last slot is off.
  const Case cases[] = {
      {0, true, {0, 0, 0}, {false, false, true}},  // one "0" in the units place: the last slot
      {0, false, {0, 0, 0}, {true, false, false}},  // ... the first slot when not aligned left
      {1234, true, {2, 3, 4}, {true, true, true}},
      {1234, false, {2, 3, 4}, {true, true, true}},
      {7, true, {0, 0, 7}, {false, false, true}},
      {7, false, {7, 0, 0}, {true, false, false}},
      {45, true, {0, 4, 5}, {false, true, true}},
      {45, false, {4, 5, 0}, {true, true, false}},
      {100, true, {1, 0, 0}, {true, true, true}},  // real zeros inside a number show
      {10, false, {1, 0, 0}, {true, true, false}},
      {-7, true, {0, 0, 7}, {false, false, true}},
      {-45, false, {4, 5, 0}, {true, true, false}},
      {-1234, true, {2, 3, 4}, {true, true, true}},
  };
  for (const Case& c : cases) {
    // The same three slots serve all the cases, and the case before may have switched some off.
    // Starting from all active keeps one case's result from depending on another's.
    for (auto* r : slots) r->gameObject().SetActive(true);
    SharedFunctions::SplitDigit(c.n, slots, c.alignLeft, true);
    EXPECT_EQ(Digits(), c.digits) << "n=" << c.n << " alignLeft=" << c.alignLeft;
    EXPECT_EQ(Shown(), c.shown) << "n=" << c.n << " alignLeft=" << c.alignLeft;
  }
}

// The middle slot starts inactive so that both directions are checked: the number 7 leaves two
// padding zeros, yet slot 0 stays on, and slot 1 is not switched back on.
TEST_F(DigitBoardTest, WithoutHidingNoSlotIsTouchedAndMaterialsStayPerSlot) {
  slots[1]->gameObject().SetActive(false);
  auto shared = slots[0]->sharedMaterial();
  SharedFunctions::SplitDigit(7, slots, true, false);
  EXPECT_EQ(Digits(), (std::vector<int>{0, 0, 7}));
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
  // Refs work as board entries too, and each slot has its own material.
  std::vector<Ref<MeshRenderer>> refs(slots.begin(), slots.end());
  SharedFunctions::SplitDigit(905, refs, true, false);
  EXPECT_EQ(Digits(), (std::vector<int>{9, 0, 5}));
  EXPECT_NE(slots[0]->material(), slots[2]->material());
}

// ---------------------------------------------------------------- renderers, layers, templates

TEST(SharedFunctionsTest, SetAlphaKeepsColourAndHidesExactlyAtZero) {
  World world;
  auto* r = AddRenderer(world.CreateObject("Fade"), Color(0.2f, 0.4f, 0.6f, 1));
  // Taken before the first SetAlpha call, so it still points at the asset the renderer was given.
  // SetAlpha writes to what material() returns, and the last check compares against this one.
  auto shared = r->sharedMaterial();
  struct Case {
    float alpha;
    bool enabled;
  };
  // The order matters: the renderer is off after 0 and must come back on at 0.01, and again off at
  // -0.5 and on at 1. So SetAlpha has to write the enabled flag both ways. The negative alpha is
  // stored as given, not clamped to zero.
  for (Case c : {Case{0, false}, Case{0.01f, true}, Case{-0.5f, false}, Case{1, true}}) {
    SharedFunctions::SetAlpha(*r, c.alpha);
    EXPECT_EQ(r->enabled(), c.enabled) << c.alpha;
    EXPECT_FLOAT_EQ(r->material()->color().a, c.alpha);
    EXPECT_FLOAT_EQ(r->material()->color().g, 0.4f);
  }
  // The shared asset other renderers draw with is untouched.
  EXPECT_FLOAT_EQ(shared->color().a, 1);
}

// root -> a -> a1, root -> b (inactive) -> b1
struct Tree {
  // b is switched off itself, while b1 keeps its own active flag and is inactive only through its
  // parent. The renderers go on first, so all five objects have one whatever their state.
  explicit Tree(World& w) {
    root = w.CreateObject("root");
    a = w.CreateObject("a", &root->transform());
    a1 = w.CreateObject("a1", &a->transform());
    b = w.CreateObject("b", &root->transform());
    b1 = w.CreateObject("b1", &b->transform());
    for (GameObject* g : {root, a, a1, b, b1}) AddRenderer(g);
    b->SetActive(false);
  }
  GameObject *root, *a, *a1, *b, *b1;
};

// Both calls start at the active root, reach a and a1, and stop at b. Since b is skipped, b1
// beneath it is not reached either and keeps layer 0 and an enabled renderer.
TEST(SharedFunctionsTest, LayerAndRenderingFollowOnlyActiveDescendants) {
  World world;
  Tree t(world);
  SharedFunctions::SetLayer(*t.root, 8);
  SharedFunctions::SetRenderingEnabled(*t.root, false);
  for (GameObject* g : {t.root, t.a, t.a1}) {
    EXPECT_EQ(g->layer(), 8) << g->name();
    EXPECT_FALSE(g->GetComponent<Renderer>()->enabled()) << g->name();
  }
  for (GameObject* g : {t.b, t.b1}) {
    EXPECT_EQ(g->layer(), 0) << g->name();
    EXPECT_TRUE(g->GetComponent<Renderer>()->enabled()) << g->name();
  }
  // An inactive root still counts itself.
  SharedFunctions::SetLayer(*t.b, 9);
  // b1 is not active in the hierarchy here, as its parent is off, yet it gets layer 9. The walk
  // therefore cannot filter descendants by their state in the whole hierarchy, or starting from an
  // inactive object would change nothing below it.
  EXPECT_EQ(t.b->layer(), 9);
  EXPECT_EQ(t.b1->layer(), 9);
  // Array form, null entries skipped.
  std::vector<Renderer*> list{t.a->GetComponent<Renderer>(), nullptr, t.b1->GetComponent<Renderer>()};
  // The array form touches the listed renderers and does not walk down from them: a is listed and
  // comes on, while its child a1 stays off from the earlier call.
  SharedFunctions::SetRenderingEnabled(list, true);
  EXPECT_TRUE(t.a->GetComponent<Renderer>()->enabled());
  EXPECT_FALSE(t.a1->GetComponent<Renderer>()->enabled());
}

TEST(SharedFunctionsTest, AttachTemplateUsesTheTemplatesWorldPlacementAsLocal) {
  World world;
  GameObject* templ = world.CreateObject("Coin");
  // Gives the template one child, so the childCount check at the end can show that the copy brings
  // its subtree along.
  GameObject* holder = world.CreateObject("holder", &templ->transform());
  (void)holder;
  templ->transform().SetPosition({1, 2, 3});
  templ->transform().SetRotation(Euler(0, 90, 0));
  templ->transform().SetLocalScale({2, 2, 2});
  templ->SetTemplate(true);
  GameObject* parent = world.CreateObject("Tile");
  // The parent is moved and turned so that local and world placement differ. If the copy kept its
  // world position, its local position would not read 1, 2, 3 under a parent at x = 10 turned by
  // 45 degrees.
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Euler(0, 45, 0));

  GameObject* copy = SharedFunctions::AttachTemplate(parent->transform(), *templ);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Coin(Clone)");
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_NEAR(Distance(copy->transform().localPosition(), {1, 2, 3}), 0, 1e-5f);
  EXPECT_NEAR(Distance(copy->transform().localScale(), {2, 2, 2}), 0, 1e-5f);
  EXPECT_NEAR(Angle(copy->transform().localRotation(), Euler(0, 90, 0)), 0, 0.01f);
  EXPECT_EQ(copy->transform().childCount(), 1);
}

TEST(SharedFunctionsTest, SampleAnimationPosesWithoutPlaying) {
  World world;
  world.AddModule<AnimationModule>();
  GameObject* go = world.CreateObject("Door");
  auto* anim = go->AddComponent<Animation>();
  // One curve moves x from 0 to 10 over two seconds. The empty path stands for the object that
  // carries the Animation, so the test reads the result on go itself.
  nlohmann::json j = {{"length", 2.0},
                      {"curves", {{{"path", ""},
                                   {"type", "Transform"},
                                   {"property", "localPosition.x"},
                                   {"keys", {{{"t", 0}, {"v", 0}}, {{"t", 2}, {"v", 10}}}}}}}};
  std::string error;
  auto clip = AnimationClip::FromJson(j, "open", &error);
  ASSERT_TRUE(clip) << error;
  // Set before a frame is stepped, so that the clip cannot start by itself and the later IsPlaying
  // and position checks see the effect of sampling alone.
  anim->playAutomatically = false;
  anim->AddClip(clip, "open");

  // Half a second into a two-second clip is a quarter of the way, and a quarter of 10 is 2.5.
  SharedFunctions::SampleAnimation(*anim, "open", 0.5f);
  EXPECT_NEAR(go->transform().localPosition().x, 2.5f, 1e-4f);
  EXPECT_FALSE(anim->IsPlaying());
  world.StepFrames(3);
  EXPECT_NEAR(go->transform().localPosition().x, 2.5f, 1e-4f);  // nothing advances it
  // Time 2 is exactly the clip's length and must give the last key's 10, not wrap round to the 0
  // at the start.
  SharedFunctions::SampleAnimation(*anim, "open", 2.0f);
  EXPECT_NEAR(go->transform().localPosition().x, 10, 1e-4f);

  // Emptied so that the error found below can come only from sampling "close", a name that was not
  // added to the animation.
  Log::Clear();
  SharedFunctions::SampleAnimation(*anim, "close", 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "close"));
}

// ---------------------------------------------------------------- sounds

class OneShotTest : public ::testing::Test {
 protected:
  // The sound switch outlives a test, so stored preferences are deleted and the loaded settings
  // dropped before each one. The tests then begin with sounds on, which the first PlayOneShot
  // relies on. The null output means no audio device is needed.
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    ApplicationSettings::Unload();
    AudioSystem::Options o;
    o.output = AudioOutput::Null;
    world.AddModule<AudioSystem>(o);
    clip = std::make_shared<AudioClip>("beep", 1, std::vector<float>(44100, 0.5f));
  }
  // Repeats the reset because a test may end with sounds switched off, and that would silence
  // later tests that use the settings.
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    ApplicationSettings::Unload();
  }
  World world;
  AudioClipPtr clip;
};

TEST_F(OneShotTest, PlaysOnlyWhileTheSoundSwitchIsOn) {
  auto* source = world.CreateObject("speaker")->AddComponent<AudioSource>();
  SharedFunctions::PlayOneShot(*source, clip, 0.5f);
  EXPECT_EQ(source->oneShotCount(), 1);
  // No frame is stepped in this test, so the first sound is still counted. A count that stays at 1
  // means the second call added nothing.
  ApplicationSettings::SetSoundsEnabled(false);
  SharedFunctions::PlayOneShot(*source, clip, 1);
  EXPECT_EQ(source->oneShotCount(), 1);
  SharedFunctions::PlayOneShot(*source, nullptr, 1);  // no clip: nothing, no crash
  EXPECT_EQ(source->oneShotCount(), 1);
}

// The instance form looks for the AudioSource on its own object when it is called, not when the
// helper is created: the source is added after the helper, and the second call still finds it.
TEST_F(OneShotTest, InstanceFormUsesItsObjectsSourceOrLogs) {
  GameObject* go = world.CreateObject("button");
  auto* helper = go->AddComponent<SharedFunctions>();
  Log::Clear();
  helper->PlayOneShot(clip);
  EXPECT_TRUE(Log::Contains("No AudioSource Attached!"));
  auto* source = go->AddComponent<AudioSource>();
  helper->PlayOneShot(clip);
  EXPECT_EQ(source->oneShotCount(), 1);
}

// ---------------------------------------------------------------- labels

class GuiProbe : public Component {
  TF_COMPONENT(GuiProbe)
 public:
  // The test's drawing code, run from OnGUI so that labels are drawn within the GUI pass of a
  // world step. It may be unset, in which case the component draws nothing.
  std::function<void()> onGui;
  void OnGUI() override {
    if (onGui) onGui();
  }
};

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    gui = world.AddModule<GuiModule>(world);
    probe = world.CreateObject("probe")->AddComponent<GuiProbe>();
  }
  // Installs the drawing code, steps one frame and returns the vertices by value, so a test can
  // hold several frames side by side. The function stays installed afterwards; tests pass lambdas
  // that capture locals by reference, so a later step must not run one whose locals are gone.
  // Calling Frame again replaces it before stepping.
  std::vector<Vertex2D> Frame(std::function<void()> fn) {
    probe->onGui = std::move(fn);
    world.Step(1.0f / 60);
    return gui->drawList().vertices();
  }
  World world;
  GuiModule* gui = nullptr;
  GuiProbe* probe = nullptr;
};

// Compares vertices pairwise in drawing order, with a tolerance of a hundredth of a pixel. Colour
// and the other vertex data are ignored.
bool SamePositions(const std::vector<Vertex2D>& a, const std::vector<Vertex2D>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (glm::distance(a[i].position, b[i].position) > 0.01f) return false;
  return true;
}

TEST_F(LabelTest, ZeroHeightRectUsesTheComputedTextHeight) {
  const float s = 2;
  const std::string text = "Gold League";
  // The text is laid out unscaled and then enlarged, so the wrapping width must be divided by the
  // scale first: 300 pixels at scale 2 is a layout width of 150. The height found there is
  // multiplied by 2 to get back to screen pixels.
  float expected = GUI::skin()->label.CalcHeight(text, 300 / s) * s;
  float h0 = 0, hFixed = 0, hExact = 0;
  auto skin = GUI::skin();
  skin->label.alignment = TextAnchor::LowerLeft;  // the rect's height moves bottom-aligned text
  auto zero = Frame([&] { h0 = SharedFunctions::Label(Rect(20, 40, 300, 0), text, s); });
  auto exact = Frame([&] { hExact = SharedFunctions::Label(Rect(20, 40, 300, expected), text, s); });
  // With bottom alignment a 400-pixel rect pushes the text down, which is why this frame must
  // differ from the other two. It shows that a given height is used for placing, though the
  // returned value stays the computed one.
  auto tall = Frame([&] { hFixed = SharedFunctions::Label(Rect(20, 40, 300, 400), text, s); });
  // Put back before the first assertion, because a failing ASSERT leaves the test at once and the
  // changed skin would carry over into later tests.
  skin->label.alignment = TextAnchor::UpperLeft;
  EXPECT_FLOAT_EQ(h0, expected);
  EXPECT_FLOAT_EQ(hExact, expected);
  EXPECT_FLOAT_EQ(hFixed, expected);  // the computed height also when the rect has one
  ASSERT_FALSE(zero.empty());
  EXPECT_TRUE(SamePositions(zero, exact));
  EXPECT_FALSE(SamePositions(zero, tall));
  // Drawn in screen pixels: the text's bottom sits at y + computed height.
  float bottom = 0;
  for (auto& v : zero) bottom = std::max(bottom, v.position.y);
  // The upper bound allows one pixel of slack. The lower bound asks for the text to reach past
  // half of the computed height, so a label squeezed against the top edge would fail.
  EXPECT_LE(bottom, 40 + expected + 1);
  EXPECT_GT(bottom, 40 + expected * 0.5f);
}

TEST_F(LabelTest, EveryFormPutsTheGuiStateBack) {
  auto camSkin = GUISkin::MakeDefault();
  auto otherSkin = GUISkin::MakeDefault();
  // A size set only on this skin makes the two skins differ, so the skin forms really have
  // something to switch to and back from.
  otherSkin->label.fontSize = 30;
  GameObject* camObject = world.CreateObject("cam");
  auto* cam = camObject->AddComponent<Camera>();
  camObject->transform().SetPosition({0, 0, -10});
  GameObject* tl = world.CreateObject("tl");
  tl->transform().SetPosition({-2, 2, 0});
  GameObject* br = world.CreateObject("br");
  br->transform().SetPosition({2, -2, 0});

  // The matrix and colour are deliberately not the defaults. A label that reset them to identity
  // and white, rather than to what it found, would pass with default values and fails with these.
  const Matrix4 matrix = glm::translate(Matrix4(1.0f), Vector3(5, 7, 0));
  const Color color(0.3f, 0.5f, 0.7f, 0.9f);
  GUI::SetMatrix(matrix);
  GUI::SetColor(color);
  GUI::SetSkin(camSkin);
  const auto font = camSkin->label.font;
  const auto alignment = camSkin->label.alignment;
  auto bold = Font::Default();

  using Form = std::function<float()>;
  const Rect r(10, 10, 200, 0);
  const std::vector<std::pair<const char*, Form>> forms = {
      {"rect", [&] { return SharedFunctions::Label(r, "Hi", 1.5f); }},
      {"colour", [&] { return SharedFunctions::Label(r, "Hi", 1.5f, Colors::red); }},
      {"font", [&] { return SharedFunctions::Label(r, "Hi", 1.5f, Colors::red, bold); }},
      {"alignment", [&] { return SharedFunctions::Label(r, "Hi", 1.5f, Colors::red, bold, TextAnchor::MiddleRight); }},
      {"skin", [&] { return SharedFunctions::Label(r, "Hi", 1.5f, otherSkin); }},
      {"anchored", [&] {
         return SharedFunctions::Label(*cam, tl->transform(), br->transform(), "Hi", 1.5f, Colors::red, bold,
                                       TextAnchor::LowerCenter);
       }},
      {"anchored skin",
       [&] { return SharedFunctions::Label(*cam, tl->transform(), br->transform(), "Hi", 1.5f, otherSkin); }},
  };
  // The state is set once, before the loop, and not renewed between forms. It is checked after the
  // whole frame, so a form that leaks a change is caught under its own name.
  for (auto& [name, form] : forms) {
    float height = 0;
    auto drawn = Frame([&] { height = form(); });
    EXPECT_FALSE(drawn.empty()) << name;
    EXPECT_GT(height, 0) << name;
    EXPECT_EQ(GUI::matrix(), matrix) << name;
    EXPECT_EQ(GUI::color(), color) << name;
    EXPECT_EQ(GUI::skin(), camSkin) << name;
    EXPECT_EQ(camSkin->label.font, font) << name;
    EXPECT_EQ(camSkin->label.alignment, alignment) << name;
  }
  // GUI state is static and outlives the fixture. The matrix and colour go back to the identity
  // and white that the zero-scale test expects, and the null drops this test's skin.
  GUI::SetMatrix(Matrix4(1.0f));
  GUI::SetColor(Colors::white);
  GUI::SetSkin(nullptr);
}

TEST_F(LabelTest, ColourTintsAndScaleSizesTheText) {
  auto plain = Frame([] { SharedFunctions::Label(Rect(0, 0, 400, 0), "Hi", 1); });
  auto red = Frame([] { SharedFunctions::Label(Rect(0, 0, 400, 0), "Hi", 2, Colors::red); });
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(red.empty());
  EXPECT_EQ(red[0].color, Colors::red);
  // Measures the height of the drawn text as the distance between its highest and lowest vertex,
  // so its place on screen does not matter. The starting values lie far outside the screen, and
  // the first vertex replaces both.
  auto extent = [](const std::vector<Vertex2D>& v) {
    float lo = 1e9f, hi = -1e9f;
    for (auto& x : v) lo = std::min(lo, x.position.y), hi = std::max(hi, x.position.y);
    return hi - lo;
  };
  EXPECT_NEAR(extent(red), 2 * extent(plain), 2.5f);
}

TEST_F(LabelTest, FontScaleZeroDrawsNothingAndReturnsZero) {
  // A scale must be finite and above zero. The wrapping width is divided by it, so zero would give
  // no usable layout, and NaN has to be ruled out explicitly or by a comparison that it fails.
  for (float s : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    // Starts at -1 so that a zero afterwards must have come from the call.
    float height = -1;
    auto drawn = Frame([&] { height = SharedFunctions::Label(Rect(0, 0, 300, 0), "Paused", s, Colors::red); });
    EXPECT_TRUE(drawn.empty()) << s;
    EXPECT_EQ(height, 0) << s;
    EXPECT_EQ(GUI::matrix(), Matrix4(1.0f));
    EXPECT_EQ(GUI::color(), Colors::white);
  }
}

// Doubling both screen sides doubles the factor from 2 to 4. The size then returns to 540 by 960,
// because the anchor numbers below depend on it.
TEST_F(LabelTest, FontScaleAndAnchorRect) {
  Screen::SetSize(540, 960);
  EXPECT_FLOAT_EQ(SharedFunctions::GetFontScaleFactor(), 2.0f);
  Screen::SetSize(1080, 1920);
  EXPECT_FLOAT_EQ(SharedFunctions::GetFontScaleFactor(), 4.0f);
  Screen::SetSize(540, 960);
  GameObject* camObject = world.CreateObject("cam");
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  // The orthographic size is half the visible height, so 480 pixels cover 4.8 units.
  cam->orthographicSize = 4.8f;  // 100 pixels per unit on a 960-pixel-high screen
  camObject->transform().SetPosition({0, 0, -10});
  GameObject* tl = world.CreateObject("tl");
  tl->transform().SetPosition({-1, 2, 0});
  GameObject* br = world.CreateObject("br");
  br->transform().SetPosition({1.5f, 1, 0});
  Rect r = SharedFunctions::AnchorRect(*cam, tl->transform(), br->transform());
  // World x = 0 lies at the screen's middle, 270, and the top-left anchor is one unit, or 100
  // pixels, to its left. For y, the anchor is 680 pixels above the bottom edge; GUI coordinates
  // run downwards from the top, which gives 280. The anchors are 2.5 units apart across and 1 unit
  // apart in height, hence 250 by 100.
  EXPECT_NEAR(r.x, 270 - 100, 0.01f);
  EXPECT_NEAR(r.y, 960 - (480 + 200), 0.01f);
  EXPECT_NEAR(r.width, 250, 0.01f);
  EXPECT_NEAR(r.height, 100, 0.01f);
}

// ---------------------------------------------------------------- text and arrays

TEST(SharedFunctionsTextTest, AddSpacesToSentence) {
  struct Case {
    const char* text;
    bool preserve;
    const char* expected;
  };
  // A capital after a lowercase letter or digit gets a space, unless one is there already. Inside
  // a run of capitals, preserve decides: with true a capital followed by a lowercase letter starts
  // a new word, so "ABCWord" splits before the W, while with false the run stays joined to it.
  // Text made up of whitespace alone becomes empty.
  const Case cases[] = {
      {"", false, ""},
      {"   ", false, ""},
      {"\t \n", true, ""},
      {"GoldLeague", false, "Gold League"},
      {"SilverLeagueThree", false, "Silver League Three"},
      {"already spaced Text", false, "already spaced Text"},
      {"Gold League", false, "Gold League"},
      {"ABCWord", false, "ABCWord"},
      {"ABCWord", true, "ABC Word"},
      {"PDFFile", true, "PDF File"},
      {"MyPDF", true, "My PDF"},
      {"lowerUpper", false, "lower Upper"},
      {"a1B", false, "a1 B"},
      {"X", true, "X"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SharedFunctions::AddSpacesToSentence(c.text, c.preserve), c.expected)
        << '"' << c.text << "\" preserve=" << c.preserve;
}

TEST(SharedFunctionsTextTest, LocalizedStringIsTheDefault) {
  EXPECT_EQ(SharedFunctions::GetLocalizedString("TUTORIAL_1", "Drag the puck"), "Drag the puck");
}

TEST(SharedFunctionsTextTest, DeviceClassIsTheTallNotchedScreen) {
  // Checked at compile time, so these functions must stay constexpr, and a changed answer stops
  // the build instead of failing a test run.
  static_assert(SharedFunctions::IsIphoneX());
  static_assert(!SharedFunctions::IsIPAD() && !SharedFunctions::IsIphone4() && !SharedFunctions::IsIphone5());
}

TEST(ShuffleArrayTest, SeededAndEveryPermutationOfThreeIsReachedEvenly) {
  // A fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
  // chance now and then.
  Random::InitState(1234);
  std::map<std::array<int, 3>, int> seen;
  const int draws = 6000;
  for (int i = 0; i < draws; ++i) {
    std::vector<int> v{1, 2, 3};
    SharedFunctions::ShuffleArray(v);
    ++seen[{v[0], v[1], v[2]}];
  }
  ASSERT_EQ(seen.size(), 6u);
  // Each of the six orders is expected about 1000 times in 6000 draws. The tolerance of 0.03
  // accepts roughly 820 to 1180.
  for (auto& [perm, count] : seen) EXPECT_NEAR(count / double(draws), 1.0 / 6, 0.03) << perm[0] << perm[1] << perm[2];

  // The same seed gives the same order.
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
  Random::InitState(77);
  SharedFunctions::ShuffleArray(a);
  Random::InitState(77);
  SharedFunctions::ShuffleArray(b);
  EXPECT_EQ(a, b);
  // Sorting must bring back 1 to 8, which shows that the shuffle moves elements without losing or
  // doubling one.
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ShuffleArrayTest, EmptyAndSingleArraysDrawNothing) {
  Random::InitState(5);
  // The first number after seeding with 5. The generator is then seeded again; had either shuffle
  // drawn a number, the final call would return a later one in the sequence. Callers can thus
  // shuffle short arrays without shifting a seeded run.
  uint32_t next = Random::NextU32();
  Random::InitState(5);
  std::vector<int> empty, one{9};
  SharedFunctions::ShuffleArray(empty);
  SharedFunctions::ShuffleArray(one);
  EXPECT_EQ(one, std::vector<int>{9});
  EXPECT_EQ(Random::NextU32(), next);
}

}  // namespace
