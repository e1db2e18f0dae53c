// The immediate-mode GUI pass: labels as Draw2D glyph quads placed by alignment, the GUI
// matrix and colour state, skins from JSON, style measurement and clipping.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiLabel.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

using namespace tf;

namespace {

// Runs a function as its object's OnGUI.
class GuiProbe : public Component {
  TF_COMPONENT(GuiProbe)
 public:
  // Stays empty until Frame sets it, so a step before that draws nothing. The function remains set
  // afterwards and runs again on each later step, so whatever it captures by reference must still
  // be alive then.
  std::function<void()> onGui;
  void OnGUI() override {
    if (onGui) onGui();
  }
};

// A bounding box that starts inside out, with its minimum at 1e9 and its maximum at -1e9, so the
// first point added sets all four edges. With no points x1 stays below x0, which is what empty()
// tests; a single point gives zero width but is not empty.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool empty() const { return x1 < x0; }
  float cx() const { return (x0 + x1) * 0.5f; }
  float cy() const { return (y0 + y1) * 0.5f; }
};

// Grows a box over the vertex positions from firstVertex on, in pixels with y running downwards.
// With no vertices the inverted box comes back, so check empty() before trusting its edges or
// centre.
Box Bounds(const Draw2D& list, size_t firstVertex = 0) {
  Box b;
  for (size_t i = firstVertex; i < list.vertices().size(); ++i) {
    const Vector2& p = list.vertices()[i].position;
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// Builds a world with no RenderModule, so GuiModule draws into a list of its own that can still be
// read after the step. The probe is created before any other object, and tests that add components
// rely on its OnGUI running first.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    gui = world.AddModule<GuiModule>(world);
    probe = world.CreateObject("probe")->AddComponent<GuiProbe>();
  }
  // One frame whose OnGUI runs fn; returns the frame's draw list.
  const Draw2D& Frame(std::function<void()> fn) {
    probe->onGui = std::move(fn);
    world.Step(1.0f / 60);
    // This is the module's live list, not a copy: the next Frame clears and refills it. Results of
    // two calls refer to the same object, so take what you need from one frame before running
    // another.
    return gui->drawList();
  }
  World world;
  GuiModule* gui = nullptr;
  GuiProbe* probe = nullptr;
};

TEST_F(GuiTest, LabelIsTexturedGlyphQuadsFromTheFontAtlas) {
  const Draw2D& list = Frame([] { GUI::Label(Rect(10, 20, 300, 40), "Score 42"); });
  // "Score 42" has 7 inked glyphs (the space draws nothing).
  ASSERT_EQ(list.indices().size(), 7u * 6);
  // All seven quads sample the same atlas page, so they can share one batch; each quad is two
  // triangles, hence the 6 indices per glyph above.
  ASSERT_EQ(list.batches().size(), 1u);
  ASSERT_NE(list.batches()[0].texture, nullptr);
  EXPECT_EQ(list.batches()[0].texture->width(), 256);
  for (auto& v : list.vertices()) {
    EXPECT_EQ(v.color, Colors::white);  // default skin: white
    // Glyph quads sit on whole pixels so the text stays sharp.
    EXPECT_EQ(v.position.x, std::round(v.position.x));
    EXPECT_EQ(v.position.y, std::round(v.position.y));
  }
  // An empty label draws nothing; the next frame starts from a clear list.
  const Draw2D& next = Frame([] { GUI::Label(Rect(10, 20, 300, 40), ""); });
  EXPECT_TRUE(next.empty());
}

TEST_F(GuiTest, AlignmentPlacesTheTextInTheRect) {
  const Rect r(100, 200, 300, 120);
  // A copy, so changing the alignment below leaves the shared skin alone.
  GUIStyle base = GUI::skin()->label;
  const float line = Font::Default()->LineHeight(16);
  // The ink box of the upper-left placement; the other anchors shift it by the free space.
  Box upperLeft;
  {
    // Reduced to a Box at once, because the next Frame overwrites the list behind this reference.
    const Draw2D& l = Frame([&] { GUI::Label(r, "Hello", base); });
    upperLeft = Bounds(l);
  }
  ASSERT_FALSE(upperLeft.empty());
  EXPECT_GE(upperLeft.x0, r.x);
  // The first glyph's ink may start slightly right of its origin, so a few pixels are allowed
  // instead of an exact match.
  EXPECT_LT(upperLeft.x0, r.x + 3);
  EXPECT_GE(upperLeft.y0, r.y);
  EXPECT_LT(upperLeft.y1, r.y + line + 1);
  // The measured width of the text, which alignment works from; the drawn quads in upperLeft can
  // be slightly narrower or wider.
  float inkWidth = Font::Default()->MeasureWidth("Hello", 16);
  struct Case {
    TextAnchor anchor;
    float dx, dy;  // expected shift from the upper-left placement
  };
  // Space left over once one line of text is placed. If the text measured 40, freeX would be 300 -
  // 40 = 260, so centring shifts it by 130 and right alignment by 260.
  float freeX = r.width - inkWidth, freeY = r.height - line;
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::UpperCenter, freeX / 2, 0},
      {TextAnchor::UpperRight, freeX, 0},
      {TextAnchor::MiddleLeft, 0, freeY / 2},
      {TextAnchor::MiddleCenter, freeX / 2, freeY / 2},
      {TextAnchor::MiddleRight, freeX, freeY / 2},
      {TextAnchor::LowerLeft, 0, freeY},
      {TextAnchor::LowerCenter, freeX / 2, freeY},
      {TextAnchor::LowerRight, freeX, freeY},
  };
  for (const Case& c : cases) {
    GUIStyle s = base;
    s.alignment = c.anchor;
    Box b = Bounds(Frame([&] { GUI::Label(r, "Hello", s); }));
    // Both placements are rounded to whole pixels, each by up to half a pixel, so their difference
    // can be off by 1; the extra 0.01 is for float error.
    EXPECT_NEAR(b.x0 - upperLeft.x0, c.dx, 1.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.y0 - upperLeft.y0, c.dy, 1.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.x1 - b.x0, upperLeft.x1 - upperLeft.x0, 1.01f);
  }
}

TEST_F(GuiTest, WrappedLabelStacksLinesAndMatchesCalcHeight) {
  GUIStyle s = GUI::skin()->label;
  s.wordWrap = true;
  std::string text = "Tap the numbers that add up to the target before the timer runs out";
  float height = s.CalcHeight(text, 160);
  float line = Font::Default()->LineHeight(16);
  // Guards the test itself: with fewer than three lines the stacking checks below would prove
  // little.
  ASSERT_GE(height, 3 * line - 0.01f);
  Box b = Bounds(Frame([&] { GUI::Label(Rect(0, 0, 160, height), text, s); }));
  EXPECT_LE(b.x1, 160 + 2);
  EXPECT_GT(b.y1, height - line);  // the last line reaches the bottom line of the box
  EXPECT_LE(b.y1, height + 1);
  s.wordWrap = false;
  // Without wrapping the width argument has no effect on the height, and CalcSize below reports
  // the full unbroken width.
  EXPECT_NEAR(s.CalcHeight(text, 160), line, 1e-3f);
  Vector2 size = s.CalcSize(text);
  EXPECT_GT(size.x, 160);
  EXPECT_NEAR(size.y, line, 1e-3f);
}

TEST_F(GuiTest, MatrixScalesRectsAndRastersAtTheScaledSize) {
  const Rect r(10, 10, 200, 50);
  Box plain = Bounds(Frame([&] { GUI::Label(r, "Hi"); }));
  float plainGlyphHeight = 0;
  // Each glyph is four vertices, and vertices i and i + 2 are opposite corners, so their y
  // difference is the quad's height. The list still holds the plain frame here.
  for (size_t i = 0; i + 3 < gui->drawList().vertices().size(); i += 4)
    plainGlyphHeight = std::max(plainGlyphHeight, gui->drawList().vertices()[i + 2].position.y -
                                                       gui->drawList().vertices()[i].position.y);
  Box scaled = Bounds(Frame([&] {
    // The scale applies first and the translation second, so the rect's corner (10, 10) lands at
    // (30 + 20, 40 + 20) = (50, 60).
    GUI::SetMatrix(glm::translate(Matrix4(1.0f), Vector3(30, 40, 0)) * glm::scale(Matrix4(1.0f), Vector3(2, 2, 1)));
    GUI::Label(r, "Hi");
  }));
  // Doubling plain also doubles its rounding error to as much as 1 pixel, and the scaled text is
  // rounded once more, hence the wider tolerance.
  EXPECT_NEAR(scaled.x0, 30 + 2 * plain.x0, 2.0f);
  EXPECT_NEAR(scaled.y0, 40 + 2 * plain.y0, 2.0f);
  EXPECT_NEAR(scaled.x1 - scaled.x0, 2 * (plain.x1 - plain.x0), 2.0f);
  // Drawn from a 32 px atlas: glyph quads are twice as tall in pixels, not stretched 16 px ones.
  ASSERT_NE(gui->drawList().batches()[0].texture, nullptr);
  float scaledGlyphHeight = 0;
  for (size_t i = 0; i + 3 < gui->drawList().vertices().size(); i += 4)
    scaledGlyphHeight = std::max(scaledGlyphHeight, gui->drawList().vertices()[i + 2].position.y -
                                                        gui->drawList().vertices()[i].position.y);
  EXPECT_NEAR(scaledGlyphHeight, 2 * plainGlyphHeight, 2.0f);
  // The page's name carries its pixel size: font size 16 times scale 2 gives 32.
  EXPECT_NE(gui->drawList().batches()[0].texture->name.find("@32"), std::string::npos);
  // The matrix persists into the next frame until set again.
  Box again = Bounds(Frame([&] { GUI::Label(r, "Hi"); }));
  EXPECT_NEAR(again.x0, scaled.x0, 0.01f);
  // The stored matrix also applies outside the pass: x = 30 + 2 * 1, y = 40 + 2 * 2, and the size
  // doubles to 6 by 8.
  EXPECT_EQ(GUI::ToScreen(Rect(1, 2, 3, 4)), Rect(32, 44, 6, 8));
}

TEST_F(GuiTest, ColorTintsStyleColourAndPersistsUntilSet) {
  GUIStyle s;
  s.textColor = Color(1, 0.5f, 0.25f, 1);
  const Draw2D& tinted = Frame([&] {
    GUI::SetColor(Color(0.5f, 1, 1, 0.5f));
    GUI::Label(Rect(0, 0, 100, 30), "A", s);
  });
  ASSERT_FALSE(tinted.empty());
  // Channel by channel product of the two colours: 1 * 0.5, 0.5 * 1, 0.25 * 1 and 1 * 0.5. These
  // fractions are exact in binary, so plain equality works.
  EXPECT_EQ(tinted.vertices()[0].color, Color(0.5f, 0.5f, 0.25f, 0.5f));
  // Not restored by anyone: the next frame still draws tinted.
  const Draw2D& still = Frame([&] { GUI::Label(Rect(0, 0, 100, 30), "A", s); });
  EXPECT_EQ(still.vertices()[0].color, Color(0.5f, 0.5f, 0.25f, 0.5f));
  EXPECT_EQ(GUI::color(), Color(0.5f, 1, 1, 0.5f));
  const Draw2D& restored = Frame([&] {
    GUI::SetColor(Colors::white);
    GUI::Label(Rect(0, 0, 100, 30), "A", s);
  });
  EXPECT_EQ(restored.vertices()[0].color, s.textColor);
  // A default-constructed style is black; fully transparent text draws nothing.
  EXPECT_EQ(GUIStyle().textColor, Colors::black);
  const Draw2D& hidden = Frame([&] {
    GUI::SetColor(Color(1, 1, 1, 0));
    GUI::Label(Rect(0, 0, 100, 30), "A", s);
    // Comes after the label on purpose: a label takes the colour in force when it is called, so
    // this resets the state without making the text visible.
    GUI::SetColor(Colors::white);
  });
  EXPECT_TRUE(hidden.empty());
}

TEST_F(GuiTest, ClippedStyleScissorsToTheScreenRect) {
  GUIStyle s;
  s.clipping = TextClipping::Clip;
  const Draw2D& list = Frame([&] {
    GUI::SetMatrix(glm::scale(Matrix4(1.0f), Vector3(2, 2, 1)));
    GUI::Label(Rect(10, 10, 40, 20), "Clipped text runs past its box", s);
    GUI::Label(Rect(10, 40, 40, 20), "Free");
    GUI::SetMatrix(Matrix4(1.0f));
  });
  // The two labels need different scissor states, so they cannot share a batch.
  ASSERT_GE(list.batches().size(), 2u);
  ASSERT_TRUE(list.batches().front().scissor.has_value());
  // The scissor is in screen pixels, after the matrix: (10, 10, 40, 20) at scale 2.
  EXPECT_EQ(*list.batches().front().scissor, Rect(20, 20, 80, 40));
  EXPECT_FALSE(list.batches().back().scissor.has_value());
}

TEST(GuiModuleTest, DrawsIntoTheRenderModulesListWhenThereIsOne) {
  World world;
  auto* render = world.AddModule<RenderModule>();
  auto* gui = world.AddModule<GuiModule>(world);
  EXPECT_EQ(&gui->drawList(), &render->gui());
  size_t drawn = 0;
  auto* probe = world.CreateObject("probe")->AddComponent<GuiProbe>();
  probe->onGui = [&] {
    GUI::Label(Rect(0, 0, 100, 20), "on top");
    // Counted inside the pass, because the list is already cleared by the time Step returns.
    drawn = render->gui().indices().size();
  };
  world.Step(1.0f / 60);
  // "on top" has five inked letters and a space that draws nothing, so 5 * 6 = 30 indices.
  EXPECT_EQ(drawn, 6u * 5);
  EXPECT_TRUE(render->gui().empty());  // drawn and cleared by the render module at FrameEnd
}

TEST_F(GuiTest, GuiLabelComponentDrawsWithItsSkinStyleAndRestoresState) {
  auto* label = world.CreateObject("title")->AddComponent<GuiLabel>();
  label->skin = Assets::Get<GUISkin>("Showcase");
  label->style = "title";
  label->text = "Hi";
  label->rect = {0, 0, 200, 100};
  label->scale = 2;
  label->color = Color(1, 1, 1, 0.5f);
  Matrix4 before = glm::translate(Matrix4(1.0f), Vector3(5, 5, 0));
  // The probe only sets state and draws nothing, so the bounds and the first vertex belong to the
  // label.
  Box b = Bounds(Frame([&] {
    GUI::SetMatrix(before);
    GUI::SetColor(Colors::green);
  }));
  // The probe ran first and set state; the label then drew at 2x, centred in 400x200 pixels.
  ASSERT_FALSE(b.empty());
  // Shows that the label replaces the probe's matrix instead of adding to it: with the (5, 5)
  // offset the centre would be at 205, outside the tolerance. The vertical check is looser, since
  // ink is not centred within its line.
  EXPECT_NEAR(b.cx(), 200, 3);
  EXPECT_NEAR(b.cy(), 100, 6);
  const GUIStyle& title = label->skin->GetStyle("title");
  // The probe's green is not mixed in; only the style's colour and the component's own colour
  // count.
  EXPECT_EQ(gui->drawList().vertices()[0].color, title.textColor * Color(1, 1, 1, 0.5f));
  EXPECT_EQ(GUI::matrix(), before);
  EXPECT_EQ(GUI::color(), Colors::green);
}

TEST_F(GuiTest, DrawingOutsideThePassIsIgnored) {
  Log::Clear();
  EXPECT_FALSE(GUI::inGuiPass());
  GUI::Label(Rect(0, 0, 100, 20), "nowhere");
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "outside OnGUI"));
  // The rejected label is not queued for later either: a full step afterwards still leaves the
  // list empty.
  world.Step(1.0f / 60);
  EXPECT_TRUE(gui->drawList().empty());
  bool inside = false;
  Frame([&] { inside = GUI::inGuiPass(); });
  EXPECT_TRUE(inside);
}

TEST_F(GuiTest, SkinsLoadFromJsonWithCustomStyles) {
  auto skin = Assets::Get<GUISkin>("Showcase");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->label.fontSize, 20);
  EXPECT_NEAR(skin->label.textColor.r, 0xf4 / 255.0f, 1e-6f);
  const GUIStyle& title = skin->GetStyle("title");
  EXPECT_EQ(title.fontSize, 36);
  ASSERT_NE(title.font, nullptr);
  EXPECT_EQ(title.font->name, "DejaVuSans-Bold");
  EXPECT_EQ(title.alignment, TextAnchor::MiddleCenter);
  const GUIStyle& body = skin->GetStyle("body");
  EXPECT_TRUE(body.wordWrap);
  EXPECT_EQ(body.font, skin->label.font);  // inherited from the label
  EXPECT_EQ(skin->GetStyle("badge").clipping, TextClipping::Clip);
  EXPECT_EQ(skin->GetStyle("badge").fontStyle, FontStyle::Bold);
  Log::Clear();
  // Compares addresses: an unknown name yields the skin's own label style, not a copy, along with
  // a warning naming it.
  EXPECT_EQ(&skin->GetStyle("nope"), &skin->label);
  EXPECT_TRUE(Log::Contains("no style 'nope'"));

  // The skin is what GUI::Label(rect, text) uses; null goes back to the default.
  GUI::SetSkin(skin);
  const Draw2D& list = Frame([] { GUI::Label(Rect(0, 0, 200, 40), "X"); });
  ASSERT_FALSE(list.empty());
  // The green channel, 241 / 255 or about 0.945, tells this skin apart from the default's pure
  // white.
  EXPECT_NEAR(list.vertices()[0].color.g, 0xf1 / 255.0f, 1e-6f);
  GUI::SetSkin(nullptr);
  EXPECT_EQ(GUI::skin()->name, "Default");
  EXPECT_EQ(GUI::skin()->label.fontSize, 16);
  EXPECT_EQ(GUI::skin()->label.textColor, Colors::white);
}

TEST_F(GuiTest, BadSkinJsonIsLoggedAndFallsBack) {
  Log::Clear();
  auto broken = GUISkin::FromJson("{ not json", "Broken");
  // Unparsable text still yields a usable skin with default values, so callers get an object and
  // the failure shows only in the log.
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "skin 'Broken'"));
  EXPECT_EQ(broken->label.fontSize, 16);
  Log::Clear();
  // Three values are bad in different ways: a string for a number, a colour with too few digits
  // and an incomplete anchor name. Each is logged and keeps its default without stopping the keys
  // after it.
  auto partly = GUISkin::FromJson(R"({"label": {"fontSize": "big", "textColor": "#12", "alignment": "Middle",
                                                 "wordWrap": true}})",
                                  "Partly");
  EXPECT_TRUE(Log::Contains("'fontSize'"));
  EXPECT_TRUE(Log::Contains("'textColor'"));
  EXPECT_TRUE(Log::Contains("'alignment'"));
  EXPECT_EQ(partly->label.fontSize, 16);
  EXPECT_EQ(partly->label.textColor, Colors::white);
  EXPECT_TRUE(partly->label.wordWrap);  // the good key still applies
  // Unlike FromJson, looking up a skin that does not exist gives null, so this result has to be
  // checked.
  EXPECT_EQ(Assets::Get<GUISkin>("NoSuchSkin"), nullptr);
}

}  // namespace
