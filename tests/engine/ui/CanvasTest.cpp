// Retained canvases: scaling, RectTransform layout, fill geometry, vector shapes, text, draw
// order and hit-testing, pointer dispatch to buttons and toggles, and UI events.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/VectorShape.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tf;

namespace {

constexpr float kPi = 3.14159265f;

// A game-side controller that UI events call into.
struct Shop : Component {
  // Gives the type its component name; SceneDataBuildsAWorkingCanvas sees "Shop" come back from
  // TypeName().
  TF_COMPONENT(Shop)
 public:
  // Arguments of the Buy calls in the order they arrived, so a test can tell a missing call from a
  // repeated one.
  std::vector<int> bought;
};
// Registration lets "Shop" be named in data: the scene test puts it in JSON, and the saved calls
// find the component on their target by this string.
TF_REGISTER_COMPONENT(Shop);


// Fixture with a fresh world, a GuiModule inside it and a scripted pointer. Tests build elements
// with MakeCanvas and MakeElement, then either ask for a rect or a raycast at once, or run a frame
// through DrawFrame or input.Step and look at what was drawn or called. Two coordinate systems
// meet here: rects, vertices and Raycast count y down from the top, while scripted pointers count
// y up from the bottom.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Half of the 1080x1920 reference used by the scaling tests, so their factor is 0.5, and the
    // screen centre is (270, 480). The size is static state and has to be set before anything is
    // laid out.
    Screen::SetSize(540, 960);
    gui = world.AddModule<GuiModule>(world);
  }
  // RectTransformLayoutTable changes the static screen size, so it is put back for whatever runs
  // next in the same process.
  void TearDown() override { Screen::SetSize(540, 960); }

  // The canvas keeps its default scale mode, in which `scale` is the number of pixels per canvas
  // unit: with 2, an element 100 units wide covers 200 px. Tests of the other mode set scaleMode
  // themselves.
  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, float scale = 1) {
    GameObject* o = world.CreateObject(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->scaleFactor = scale;
    o->AddComponent<RectTransform>();
    return c;
  }
  // A point-anchored element: its pivot at `pos` from the anchor.
  RectTransform* MakeElement(const std::string& name, Component& parent, Vector2 anchor, Vector2 pos, Vector2 size,
                             Vector2 pivot = {0.5f, 0.5f}) {
    // Parenting at creation makes the new element the last sibling, which puts it on top of the
    // earlier ones in drawing and hit-testing.
    GameObject* o = world.CreateObject(name, &parent.transform());
    auto* rt = o->AddComponent<RectTransform>();
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the element's
    // own size. Stretched elements set the two anchors apart by hand.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return rt;
  }
  // Screen pixels, origin bottom-left, at the centre of an element's screen rect.
  static Vector2 CentreOf(RectTransform* rt) {
    // Computed on demand, so no frame has to run first. The y flip turns the rect's top-left
    // origin into the pointer's bottom-left one: a centre 860 px down a 960 px screen becomes y =
    // 100.
    Rect r = rt->ComputeScreenRect();
    return {r.center().x, Screen::height() - r.center().y};
  }
  // Runs one whole world step, then hands out the module's own list by reference. A later frame
  // changes what that reference shows, so finish reading one result before asking for the next.
  const Draw2D& DrawFrame() {
    world.Step(1.0f / 60);
    return gui->drawList();
  }

  // Must stay above `input`, which is constructed from it; members are initialised in declaration
  // order.
  World world;
  InputScript input{world};
  GuiModule* gui = nullptr;
};

// Sum of triangle areas weighted by the mean vertex alpha, over vertices from `first` on.
float CoveredArea(const Draw2D& list, Vector2* centroid = nullptr) {
  // Each triangle's area is half the absolute cross product of two edges, so winding does not
  // matter. Overlapping triangles count twice, which means the result equals the visible area only
  // for meshes that don't overlap themselves. A 200x200 quad gives two triangles of 20000,
  // together 40000.
  float area = 0;
  Vector2 c{0, 0};
  const auto& v = list.vertices();
  const auto& idx = list.indices();
  // Written as t + 2 < size rather than t < size - 2, because the size is unsigned and an empty
  // list would wrap round to a huge bound.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vertex2D &a = v[idx[t]], &b = v[idx[t + 1]], &d = v[idx[t + 2]];
    float tri = std::abs((b.position.x - a.position.x) * (d.position.y - a.position.y) -
                         (d.position.x - a.position.x) * (b.position.y - a.position.y)) * 0.5f;
    // Soft edges count in part: a triangle with two opaque corners and one fully transparent
    // corner adds two thirds of its area.
    float alpha = (a.color.a + b.color.a + d.color.a) / 3;
    area += tri * alpha;
    // Sums triangle centres weighted by covered area; the division by the total below turns the
    // sum into the centroid.
    c += tri * alpha * (a.position + b.position + d.position) / 3.0f;
  }
  // With nothing covered there is no centroid, and the caller's value is left as it was.
  if (centroid && area > 0) *centroid = c / area;
  return area;
}

TEST_F(CanvasTest, ScaleFactorForScreensAndModes) {
  Canvas* c = MakeCanvas("canvas");
  c->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  c->referenceResolution = {1080, 1920};
  struct Case {
    int w, h;
    float match, factor;
  };
  // A match of 0 uses the width ratio and 1 the height ratio. At 960x540 these are 0.889 and
  // 0.281. Halfway, the logarithmic blend is their geometric mean, sqrt(0.25) = 0.5, where a plain
  // average would give about 0.585.
  const Case cases[] = {
      {540, 960, 0, 0.5f},       {540, 960, 1, 0.5f},   {1080, 1920, 0.5f, 1},
      {960, 540, 0, 960 / 1080.0f}, {960, 540, 1, 540 / 1920.0f},
      {960, 540, 0.5f, std::sqrt(960 / 1080.0f * 540 / 1920.0f)},  // logarithmic blend
  };
  for (const Case& k : cases) {
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->ScaleFactorFor(k.w, k.h), k.factor, 1e-5f) << k.w << "x" << k.h << " match " << k.match;
  }
  c->scaleMode = CanvasScaleMode::ConstantPixelSize;
  c->scaleFactor = 2;
  // Constant pixel size ignores both the screen and the reference resolution still set from above,
  // and returns scaleFactor itself.
  EXPECT_EQ(c->ScaleFactorFor(540, 960), 2);
  c->scaleFactor = 0;  // nonsense stays positive
  EXPECT_GT(c->ScaleFactorFor(540, 960), 0);
}

TEST_F(CanvasTest, RectTransformLayoutTable) {
  struct Case {
    const char* what;
    int screenW, screenH;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;  // screen pixels, origin top-left
  };
  // Reference 1080x1920 matching width: factor 0.5 at 540x960, 960/1080 at 960x540.
  const float f = 960 / 1080.0f;
  // Positions and sizes are canvas units with y up; expected rects are pixels with y down. For
  // "offset up-right" the anchor is at (270, 480) px, and (100, 200) units at factor 0.5 move the
  // centre to (320, 380). The size is 100x50 px, so the corner is (270, 355). When stretched,
  // sizeDelta is added to the anchored span: 1080 - 40 = 1040 units, or 520 px.
  const Case cases[] = {
      {"centre point", 540, 960, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, Rect(220, 455, 100, 50)},
      {"offset up-right", 540, 960, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 200}, {200, 100},
       Rect(270, 355, 100, 50)},
      {"top-left corner, pivot top-left", 540, 960, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 80}, Rect(10, 15, 150, 40)},
      {"bottom-right, pivot bottom-right", 540, 960, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100},
       Rect(485, 905, 50, 50)},
      {"full stretch with margins", 540, 960, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, Rect(10, 20, 520, 920)},
      {"top bar stretch", 540, 960, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, Rect(0, 0, 540, 100)},
      {"landscape centre", 960, 540, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       Rect(480 - 100 * f, 270 - 50 * f, 200 * f, 100 * f)},
      {"landscape stretch", 960, 540, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Rect(0, 0, 960, 540)},
      {"landscape left column", 960, 540, {0, 0}, {0.25f, 1}, {0, 0}, {0, 0}, {0, 0}, Rect(0, 0, 240, 540)},
  };
  Canvas* canvas = MakeCanvas("canvas");
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  // One element serves all the cases. Its five layout fields are rewritten each time, so nothing
  // carries over and the starting values here don't matter.
  RectTransform* rt = MakeElement("e", *canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  for (const Case& c : cases) {
    // The screen size comes first, since the canvas factor and the canvas size in units both
    // follow from it.
    Screen::SetSize(c.screenW, c.screenH);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.pos;
    rt->sizeDelta = c.size;
    Rect r = rt->ComputeScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
    // The per-frame layout agrees with the on-demand one.
    gui->canvases().Layout();
    // screenRect() reads the stored result of Layout(), whereas ComputeScreenRect() works it out
    // on the spot, so the stored one is compared only after a layout at this screen size.
    EXPECT_EQ(rt->screenRect(), r) << c.what;
  }
}

TEST_F(CanvasTest, ChildrenFollowParentScalePivotAndHalfTurn) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* panel = MakeElement("panel", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  // With anchor and pivot both at (1, 1), the child's top-right corner sits on the panel's, at
  // (370, 430), and its 20 px extend left and down from there.
  RectTransform* child = MakeElement("child", *panel, {1, 1}, {0, 0}, {20, 20}, {1, 1});  // inside top-right
  EXPECT_EQ(panel->ComputeScreenRect(), Rect(170, 430, 200, 100));
  EXPECT_EQ(child->ComputeScreenRect(), Rect(350, 430, 20, 20));
  // Scale 2 about the panel's pivot (its centre): the panel doubles, the child moves out with it.
  panel->transform().SetLocalScale({2, 2, 1});
  // Every edge doubles its distance from the centre (270, 480): the left edge goes from 100 px
  // away to 200, so x = 70. The child's right edge moves to 470 and its size to 40, which puts its
  // left at 430.
  EXPECT_EQ(panel->ComputeScreenRect(), Rect(70, 380, 400, 200));
  EXPECT_EQ(child->ComputeScreenRect(), Rect(430, 380, 40, 40));
  // A half turn about z puts the child in the opposite (bottom-left) corner.
  panel->transform().SetLocalScale({1, 1, 1});
  // The scale is reset first so that the turn is measured alone. Mirroring x 350..370 and y
  // 430..450 through (270, 480) gives 170..190 and 510..530, still an axis-aligned rect.
  panel->transform().SetLocalEulerAngles({0, 0, 180});
  EXPECT_EQ(child->ComputeScreenRect(), Rect(170, 510, 20, 20));
  panel->transform().SetLocalEulerAngles({0, 0, 10});  // small turns are ignored
  EXPECT_EQ(child->ComputeScreenRect(), Rect(350, 430, 20, 20));
  // Inactive subtrees are not laid out; an element outside any canvas has no rect.
  GameObject* loose = world.CreateObject("loose");
  EXPECT_EQ(loose->AddComponent<RectTransform>()->ComputeScreenRect(), Rect());
}

TEST_F(CanvasTest, ImageQuadUsesColourTintAndSpriteRegion) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* rt = MakeElement("img", *canvas, {0, 1}, {0, 0}, {64, 32}, {0, 1});
  auto* img = rt->gameObject().AddComponent<Image>();
  img->color = Color(1, 0, 0, 0.5f);
  img->sprite = std::make_shared<Texture>(128, 64, Colors::white);
  // Texture pixels counted from the top-left, x, y, width, height; the texture is 128x64.
  img->spriteRect = {32, 0, 64, 32};  // the top middle of the texture
  const Draw2D& list = DrawFrame();
  // A plain image is one quad with shared corners, and a single texture needs a single batch.
  ASSERT_EQ(list.vertices().size(), 4u);
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].texture, img->sprite);
  // The running minimum starts at the top of the UV range and the maximum at the bottom, so the
  // first vertex replaces both.
  Vector2 uvMin{1, 1}, uvMax{0, 0};
  for (auto& v : list.vertices()) {
    EXPECT_EQ(v.color, Color(1, 0, 0, 0.5f));
    uvMin = glm::min(uvMin, v.uv), uvMax = glm::max(uvMax, v.uv);
    EXPECT_TRUE(v.position.x == 0 || v.position.x == 64);
    EXPECT_TRUE(v.position.y == 0 || v.position.y == 32);
  }
  // u runs from 32/128 to 96/128. v counts up from the bottom of the texture, so its top 32 rows
  // of 64 are v 0.5 to 1.
  EXPECT_EQ(uvMin, Vector2(0.25f, 0.5f));
  EXPECT_EQ(uvMax, Vector2(0.75f, 1.0f));
  // The top-left vertex shows the region's top-left.
  for (auto& v : list.vertices()) {
    if (v.position == Vector2(0, 0)) {
      EXPECT_EQ(v.uv, Vector2(0.25f, 1.0f));
    }
  }
  // preserveAspect fits the 2:1 region into the middle of a square rect.
  rt->sizeDelta = {64, 64};
  img->preserveAspect = true;
  Vector2 pMin{1e9f, 1e9f}, pMax{-1e9f, -1e9f};
  for (auto& v : DrawFrame().vertices()) pMin = glm::min(pMin, v.position), pMax = glm::max(pMax, v.position);
  // A 2:1 region in a 64x64 rect becomes 64x32, leaving 16 px above and below.
  EXPECT_EQ(pMin, Vector2(0, 16));
  EXPECT_EQ(pMax, Vector2(64, 48));
  img->preserveAspect = false;
  img->SetTint(Color(0.5f, 1, 1, 1));
  // The tint multiplies the colour channel by channel, alpha included: (1, 0, 0, 0.5) times (0.5,
  // 1, 1, 1). img->color itself stays unchanged.
  EXPECT_EQ(DrawFrame().vertices()[0].color, Color(0.5f, 0, 0, 0.5f));
  img->SetEnabled(false);
  EXPECT_TRUE(DrawFrame().empty());
}

TEST_F(CanvasTest, LinearAndRadialFillGeometry) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* rt = MakeElement("timer", *canvas, {0, 1}, {100, -100}, {200, 200}, {0, 1});  // 100..300 both ways
  auto* img = rt->gameObject().AddComponent<Image>();
  // No sprite is set, so the fill has to work on a plain coloured rect too. The areas below also
  // need the default colour to be opaque, because CoveredArea weights by alpha.
  img->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    Vector2 centroid;  // screen pixels, origin top-left
  };
  // What an origin number means depends on the method. For Radial360 the cases use 0 for bottom, 1
  // for right and 2 for top; Horizontal goes from the left with 0 and from the right with 1;
  // Vertical from the bottom with 0 and from the top with 1. A vertical 0.25 from the bottom is a
  // 200x50 strip at y 250..300: area 10000, centroid y 275.
  const Case cases[] = {
      {FillMethod::Radial360, 0, true, 0, 0, {0, 0}},
      {FillMethod::Radial360, 0, true, 1, 40000, {200, 200}},
      // From the bottom, clockwise on screen: the bottom-left quadrant first.
      {FillMethod::Radial360, 0, true, 0.25f, 10000, {150, 250}},
      {FillMethod::Radial360, 0, false, 0.25f, 10000, {250, 250}},
      {FillMethod::Radial360, 0, true, 0.5f, 20000, {150, 200}},
      {FillMethod::Radial360, 2, true, 0.25f, 10000, {250, 150}},  // from the top: top-right
      {FillMethod::Radial360, 1, true, 0.5f, 20000, {200, 250}},   // from the right: bottom half
      {FillMethod::Horizontal, 0, true, 0.3f, 12000, {130, 200}},
      {FillMethod::Horizontal, 1, true, 0.3f, 12000, {270, 200}},
      {FillMethod::Vertical, 0, true, 0.25f, 10000, {200, 275}},
      {FillMethod::Vertical, 1, true, 0.25f, 10000, {200, 125}},
      {FillMethod::Horizontal, 0, true, 1.5f, 40000, {200, 200}},  // clamped
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    const Draw2D& list = DrawFrame();
    Vector2 centroid{0, 0};
    float area = CoveredArea(list, &centroid);
    std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                       std::to_string(c.origin) + " amount " + std::to_string(c.amount);
    // Area alone can't tell one quadrant from another; the centroid checks below pin down where
    // the fill starts and which way it runs.
    EXPECT_NEAR(area, c.area, 1.0f) << what;
    if (c.area > 0) {
      EXPECT_NEAR(centroid.x, c.centroid.x, 0.5f) << what;
      EXPECT_NEAR(centroid.y, c.centroid.y, 0.5f) << what;
    } else {
      // An amount of 0 must emit nothing at all, not just triangles without area.
      EXPECT_TRUE(list.empty()) << what;
    }
  }
  // An eighth: a triangle from the centre to the bottom-left corner.
  img->fillMethod = FillMethod::Radial360;
  img->fillOrigin = 0;
  // fillClockwise is still true from the last case. An eighth sweeps 45 degrees, from straight
  // down to the corner, giving the triangle (200, 200), (200, 300), (100, 300) with area 100 * 100
  // / 2 = 5000. The end of the sweep lands exactly on a corner, an edge case for the clipping.
  img->fillAmount = 0.125f;
  EXPECT_NEAR(CoveredArea(DrawFrame()), 5000, 1.0f);
}

TEST_F(CanvasTest, VectorCircleRingAndRoundedRectCoverTheirArea) {
  Canvas* canvas = MakeCanvas("canvas", 0, 2);  // 2 px per unit: sizes below are in units
  RectTransform* rt = MakeElement("shape", *canvas, {0, 1}, {50, -50}, {100, 100}, {0, 1});  // 100..300 px
  auto* shape = rt->gameObject().AddComponent<VectorShape>();
  shape->color = Color(0.2f, 0.6f, 1, 1);
  const float r = 100;  // pixels
  struct Case {
    ShapeKind kind;
    float fill;
    float area;
    Vector2 centroid;
  };
  // About 42.4 px for r = 100, so the bottom-left quarter is centred near (157.6, 242.4).
  const float quarterOffset = 4 * r / (3 * kPi);  // centroid of a quarter disc from the centre
  const Case cases[] = {
      {ShapeKind::Circle, 1, kPi * r * r, {200, 200}},
      {ShapeKind::Circle, 0.25f, kPi * r * r / 4, {200 - quarterOffset, 200 + quarterOffset}},  // bottom-left
      {ShapeKind::Circle, 0, 0, {0, 0}},
      {ShapeKind::Ring, 1, kPi * (r * r - (r - 20) * (r - 20)), {200, 200}},  // thickness 10 units = 20 px
  };
  // In canvas units like the size: the ring's inner radius is 100 - 20 = 80 px and its area about
  // 11310 square pixels. The circle cases ignore it.
  shape->thickness = 10;
  shape->fillOrigin = 0;
  for (const Case& c : cases) {
    shape->shape = c.kind;
    shape->fillAmount = c.fill;
    const Draw2D& list = DrawFrame();
    Vector2 centroid;
    float area = CoveredArea(list, &centroid);
    // One percent leaves room for curves made of straight segments; the extra 0.5 keeps the
    // tolerance above zero for the empty case.
    EXPECT_NEAR(area, c.area, c.area * 0.01f + 0.5f) << static_cast<int>(c.kind) << " fill " << c.fill;
    if (c.area > 0) {
      EXPECT_NEAR(centroid.x, c.centroid.x, 1.0f);
      EXPECT_NEAR(centroid.y, c.centroid.y, 1.0f);
      // Matching area and centroid could still hide stray vertices, so each one must lie within
      // the radius plus about half a pixel.
      for (auto& v : list.vertices()) EXPECT_LE(glm::length(v.position - Vector2(200, 200)), r + 0.51f);
    }
  }
  // Rounded rectangle: the square minus the corners the radius cuts away.
  shape->shape = ShapeKind::Rectangle;
  shape->cornerRadius = 20;  // 40 px
  // Each corner loses a 40x40 square minus a quarter disc. The four together lose (4 - pi) * 1600,
  // about 1373, which leaves roughly 38627 of 40000. fillAmount is still 1 from the ring case.
  float expected = 200 * 200 - (4 - kPi) * 40 * 40;
  EXPECT_NEAR(CoveredArea(DrawFrame()), expected, expected * 0.01f);
  shape->cornerRadius = 0;
  // Without a radius the rectangle falls back to a plain quad of four vertices.
  EXPECT_EQ(DrawFrame().vertices().size(), 4u);
  // Circles only catch the pointer inside the ellipse.
  shape->shape = ShapeKind::Circle;
  // Raycast sees the new shape without a frame in between. Its points have a top-left origin, so
  // the values match the rect's pixels directly.
  EXPECT_EQ(gui->canvases().Raycast({200, 200}), shape);
  // Inside the bounding rect, but about 134 px from the centre of a circle with radius 100.
  EXPECT_EQ(gui->canvases().Raycast({105, 105}), nullptr);  // the square's corner
}

TEST_F(CanvasTest, TextDrawsSharpAtCanvasScale) {
  Canvas* canvas = MakeCanvas("canvas", 0, 2);
  RectTransform* rt = MakeElement("label", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 40});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->text = "Level 3";
  text->fontSize = 20;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color(1, 1, 0, 1);
  const Draw2D& list = DrawFrame();
  ASSERT_FALSE(list.empty());
  ASSERT_NE(list.batches()[0].texture, nullptr);
  // The font texture's name carries the pixel size it was made for. 40 shows that glyphs are
  // rasterised at the final size; "@20" would mean small glyphs stretched to double size.
  EXPECT_NE(list.batches()[0].texture->name.find("@40"), std::string::npos);  // 20 units at 2 px each
  float x0 = 1e9f, x1 = -1e9f;
  for (auto& v : list.vertices()) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    EXPECT_EQ(v.color, Color(1, 1, 0, 1));
  }
  EXPECT_NEAR((x0 + x1) / 2, 270, 3.0f);
  // Ink is a little narrower than the advance width (side bearings).
  EXPECT_NEAR(x1 - x0, 2 * Font::Default()->MeasureWidth("Level 3", 20), 8.0f);
  // Wrapped text gets taller in a narrower rect.
  text->text = "A sentence long enough to need a few lines";
  rt->sizeDelta = {300, 40};
  // The preferred height depends on where lines break, and so on the rect's width; a layout has to
  // run after each change of sizeDelta before it is read.
  gui->canvases().Layout();
  float wide = text->preferredHeight();
  rt->sizeDelta = {120, 40};
  gui->canvases().Layout();
  EXPECT_GT(text->preferredHeight(), wide);
}

TEST_F(CanvasTest, HalfTurnedTextStaysUprightUnlessItFollowsTheTurn) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* panel = MakeElement("panel", *canvas, {0.5f, 0.5f}, {0, 0}, {200, 40});
  panel->transform().SetLocalEulerAngles({0, 0, 180});
  auto* text = panel->gameObject().AddComponent<Text>();
  text->text = "Go";
  text->fontSize = 24;
  text->alignment = TextAnchor::MiddleLeft;
  // Ink extent across, and whether the glyphs' tops (each quad's first vertex) sit above their bottoms.
  struct Ink {
    float left, right;
    bool upright;
  };
  // Draws a frame with the current settings and measures it. Glyphs are quads of four vertices,
  // the first at the glyph's top and the third at its bottom. As y grows downwards, a smaller y on
  // the first means upright, and one flipped glyph is enough to clear the flag.
  auto ink = [&] {
    const Draw2D& list = DrawFrame();
    Ink r{1e9f, -1e9f, true};
    const auto& v = list.vertices();
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
      for (size_t k = q; k < q + 4; ++k) r.left = std::min(r.left, v[k].position.x), r.right = std::max(r.right, v[k].position.x);
      r.upright = r.upright && v[q].position.y < v[q + 2].position.y;
    }
    return r;
  };
  // The panel spans x 170..370. By default the text reads upright from the rect's left.
  const Ink plain = ink();
  EXPECT_TRUE(plain.upright);
  // Middle-left text starts near x = 170 and is short enough to end before the centre at 270, so
  // the side it sits on is unmistakable.
  EXPECT_LT(plain.left, 180);
  EXPECT_LT(plain.right, 270);
  // Following the turn, it reads from the player across: upside down, from the rect's right.
  text->followHalfTurn = true;
  const Ink turned = ink();
  EXPECT_FALSE(turned.upright);
  // Turning about the centre mirrors x through 270, so ink that began near 170 now ends near 370.
  EXPECT_GT(turned.right, 360);
  EXPECT_GT(turned.left, 270);
  // The same width in both cases shows a pure turn, with no rescaling or different spacing.
  EXPECT_NEAR(turned.right - turned.left, plain.right - plain.left, 0.5f);
  // An upright element draws the same whichever way the flag is set.
  panel->transform().SetLocalEulerAngles({0, 0, 0});
  // followHalfTurn is still on here; with no turn to follow it must change nothing.
  const Ink upright = ink();
  EXPECT_TRUE(upright.upright);
  EXPECT_NEAR(upright.left, plain.left, 0.5f);
}

TEST_F(CanvasTest, HitTestingFollowsDrawOrderAndSortingOrder) {
  Canvas* low = MakeCanvas("low", 0);
  Canvas* high = MakeCanvas("high", 5);
  auto image = [&](const std::string& name, Component& parent, Vector2 pos) {
    auto* img = MakeElement(name, parent, {0.5f, 0.5f}, pos, {100, 100})->gameObject().AddComponent<Image>();
    return img;
  };
  Image* back = image("back", *low, {0, 0});
  Image* front = image("front", *low, {0, 0});   // later sibling: drawn on top
  Image* child = image("child", *back, {0, 0});  // child of the first: below the later sibling
  Vector2 centre{270, 480};
  // No frame has run yet: Raycast works from the current hierarchy. All three images cover this
  // point.
  EXPECT_EQ(gui->canvases().Raycast(centre), front);
  // Hits come topmost first, the reverse of drawing order. A child is drawn after its parent but
  // before the parent's next sibling, so back, child, front is drawn and front, child, back is
  // returned.
  auto all = gui->canvases().RaycastAll(centre);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], front);
  EXPECT_EQ(all[1], child);
  EXPECT_EQ(all[2], back);
  // The higher canvas wins even though it was made first... and drawn last.
  Image* over = image("over", *high, {30, 0});
  EXPECT_EQ(gui->canvases().Raycast(centre), over);
  // Layout returns the graphics in drawing order, so the last entry is the topmost one: back,
  // child, front, over.
  const auto& drawn = gui->canvases().Layout();
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn.back().graphic, over);
  // Elements that do not catch the pointer let it through.
  over->raycastTarget = false;
  // From here on each step removes the current winner in a different way, and the next one down
  // must take over. The changes add up: `over` stays transparent to the pointer to the end.
  EXPECT_EQ(gui->canvases().Raycast(centre), front);
  front->gameObject().SetActive(false);
  EXPECT_EQ(gui->canvases().Raycast(centre), child);
  low->SetEnabled(false);
  // Disabling the Canvas component takes its whole tree out of hit-testing, although back and
  // child are still active.
  EXPECT_EQ(gui->canvases().Raycast(centre), nullptr);
  // Outside every element.
  low->SetEnabled(true);
  EXPECT_EQ(gui->canvases().Raycast({5, 5}), nullptr);
}

TEST_F(CanvasTest, PointerOverUiFollowsThePrimaryPointer) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* panel = MakeElement("panel", *canvas, {0.5f, 0}, {0, 100}, {200, 100});  // low on screen
  panel->gameObject().AddComponent<Image>();
  // The panel is low on the screen on purpose: its centre is y = 100 for the pointer but 860 for a
  // rect. A forgotten flip would miss it, which a centred element would not reveal.
  input.Pointer(input.NextFrame(), CentreOf(panel));
  // Scripted input takes effect only when its frame is stepped, so queue first and step second.
  input.Step(1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(UI::IsPointerOverUI());
  input.Pointer(input.NextFrame(), {270, 800});
  input.Step(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  // A touch counts as the pointer too, and stays where it lifted.
  input.Tap(input.NextFrame(), 0, CentreOf(panel));
  // Enough frames for the touch to go down and up again, so the query below happens with no finger
  // on the screen.
  input.Step(3);
  EXPECT_TRUE(UI::IsPointerOverUI());
  panel->gameObject().GetComponent<Image>()->raycastTarget = false;
  // No step in between: the query tests the current elements rather than an answer kept from the
  // last frame.
  EXPECT_FALSE(UI::IsPointerOverUI());
}


// Adds a controller carrying a Shop and a centred button whose one saved call is Shop.Buy with 7.
// A click therefore travels from the scripted pointer through the hit graphic to the button, its
// onClick and the registered handler, and leaves a 7 in shop->bought.
class UiEventTest : public CanvasTest {
 protected:
  void SetUp() override {
    // Must come first: it sets the screen size and creates the GuiModule the elements below rely
    // on.
    CanvasTest::SetUp();
    // Saved calls hold only names, and this connects "Shop" and "Buy" to code. The typed form
    // passes the component as a Shop&.
    UiMethods::Register<Shop>("Shop", "Buy", [](Shop& s, const UiArg& a) { s.bought.push_back(a.AsInt()); });
    controller = world.CreateObject("controller");
    shop = controller->AddComponent<Shop>();
    canvas = MakeCanvas("canvas");
    RectTransform* rt = MakeElement("buy", *canvas, {0.5f, 0.5f}, {0, 0}, {160, 60});
    background = rt->gameObject().AddComponent<Image>();
    button = rt->gameObject().AddComponent<Button>();
    button->targetGraphic = background;
    UiCall call;
    call.target = controller;
    call.component = "Shop";
    call.method = "Buy";
    // The mode picks which argument the handler gets; Int passes intArgument, while Dynamic would
    // pass the event's own value.
    call.mode = UiCallMode::Int;
    call.intArgument = 7;
    button->onClick.calls.push_back(call);
    // Taken once, at the 540x960 screen, as (270, 480) in pointer coordinates. A test that moves
    // the button or resizes the screen has to compute it again.
    buttonCentre = CentreOf(rt);
  }
  GameObject* controller = nullptr;
  Shop* shop = nullptr;
  Canvas* canvas = nullptr;
  Image* background = nullptr;
  Button* button = nullptr;
  Vector2 buttonCentre;
};

TEST_F(UiEventTest, TapOnButtonCallsTheRegisteredHandlerWithItsArgument) {
  input.Click(input.NextFrame(), 0, buttonCentre);
  input.Step(3);
  EXPECT_EQ(shop->bought, std::vector<int>{7});
  // A touch tap works the same way; listeners run after the saved calls.
  std::vector<std::string> order;
  // Captures the local `order` by reference, so this handler must not be called once the test has
  // returned. The untyped form receives a plain Component&, enough here since it ignores both
  // arguments.
  UiMethods::Register("Shop", "Log", [&](Component&, const UiArg&) { order.push_back("saved"); });
  UiCall log;
  log.target = controller;
  log.component = "Shop";
  log.method = "Log";
  button->onClick.calls.push_back(log);
  button->onClick.AddListener([&] { order.push_back("listener"); });
  input.Tap(input.NextFrame(), 0, buttonCentre);
  input.Step(3);
  // The second 7 shows that appending a call leaves the first one working.
  EXPECT_EQ(shop->bought, (std::vector<int>{7, 7}));
  EXPECT_EQ(order, (std::vector<std::string>{"saved", "listener"}));
}

TEST_F(UiEventTest, NoClickWithoutATapOnTheSameElement) {
  // Pressed on the button, released elsewhere.
  int frame = input.NextFrame();
  // Frames count from NextFrame(), so every gesture starts after the previous one, and the steps
  // that follow must reach its last event: up at frame + 2 needs more than two steps.
  input.MouseDown(frame, 0, buttonCentre).MouseUp(frame + 2, 0, {10, 10});
  input.Step(4);
  // Pressed elsewhere, released on the button.
  frame = input.NextFrame();
  input.MouseDown(frame, 0, {10, 10}).MouseUp(frame + 2, 0, buttonCentre);
  input.Step(4);
  // A canceled touch.
  frame = input.NextFrame();
  input.TouchDown(frame, 3, buttonCentre).TouchCancel(frame + 1, 3);
  input.Step(3);
  // Checked once for all three gestures, as the list only ever grows.
  EXPECT_TRUE(shop->bought.empty());
  // Not interactable: the tap is taken but nothing fires.
  button->interactable = false;
  input.Click(input.NextFrame(), 0, buttonCentre);
  input.Step(3);
  EXPECT_TRUE(shop->bought.empty());
  // The right button (and the finger it emulates) does not press buttons.
  input.Click(input.NextFrame(), 1, buttonCentre);
  input.Step(3);
  EXPECT_TRUE(shop->bought.empty());
  // An element on top takes the tap.
  button->interactable = true;
  // A later sibling of the button, hence above it. It has no button of its own or among its
  // ancestors, so the tap ends there instead of falling through.
  MakeElement("cover", *canvas, {0.5f, 0.5f}, {0, 0}, {400, 400})->gameObject().AddComponent<Image>();
  input.Click(input.NextFrame(), 0, buttonCentre);
  input.Step(3);
  EXPECT_TRUE(shop->bought.empty());
}

TEST_F(UiEventTest, PressedTintWhileHeldAndDisabledTint) {
  int frame = input.NextFrame();
  input.MouseDown(frame, 0, buttonCentre);
  // Stops with the mouse button still down, the only moment at which the pressed state shows.
  input.Step(1);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(background->tint(), button->pressedColor);
  input.MouseUp(input.NextFrame(), 0, buttonCentre);
  input.Step(1);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(background->tint(), button->normalColor);
  button->interactable = false;
  // The disabled tint is checked after a frame, as that is when the button brings its target
  // graphic up to date.
  input.Step(1);
  EXPECT_EQ(background->tint(), button->disabledColor);
  // The tint multiplies the image colour when drawn.
  background->color = Color(1, 0.5f, 0.5f, 1);
  // The reference is taken before the step on purpose and shows the new frame afterwards.
  const Draw2D& list = gui->drawList();
  input.Step(1);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.vertices()[0].color, background->color * button->disabledColor);
}

TEST_F(UiEventTest, ChildGraphicsClickTheirButtonAncestor) {
  RectTransform* label = MakeElement("label", *button, {0.5f, 0.5f}, {0, 0}, {100, 30});
  label->gameObject().AddComponent<Text>()->text = "Buy";
  // Makes sure the click really lands on the text and not on the button's own image; otherwise the
  // test would pass without looking at ancestors. Raycast wants a top-left origin, hence the flip.
  ASSERT_EQ(gui->canvases().Raycast(FlipScreenY(buttonCentre))->gameObject().name(), "label");
  input.Click(input.NextFrame(), 0, buttonCentre);
  input.Step(3);
  EXPECT_EQ(shop->bought, std::vector<int>{7});
}

TEST_F(UiEventTest, ToggleFlipsAndReportsItsValue) {
  // Placed near the bottom, clear of the fixture's button in the middle of the screen.
  RectTransform* rt = MakeElement("sound", *canvas, {0.5f, 0}, {0, 100}, {80, 80});
  rt->gameObject().AddComponent<Image>();
  RectTransform* check = MakeElement("check", *rt, {0.5f, 0.5f}, {0, 0}, {60, 60});
  auto* mark = check->gameObject().AddComponent<Image>();
  mark->raycastTarget = false;
  auto* toggle = rt->gameObject().AddComponent<Toggle>();
  toggle->graphic = mark;
  std::vector<bool> values;
  // In Dynamic mode the argument is the toggle's new value, passed as a Bool. The handler refers
  // to the local `values`, so it must not run after this test.
  UiMethods::Register("Shop", "Sound", [&](Component&, const UiArg& a) {
    EXPECT_EQ(a.kind, UiArgKind::Bool);
    values.push_back(a.boolValue);
  });
  UiCall call;
  call.target = controller;
  call.component = "Shop";
  call.method = "Sound";
  call.mode = UiCallMode::Dynamic;
  toggle->onValueChanged.calls.push_back(call);
  // The default is on; the expected sequence of false, then true depends on it.
  ASSERT_TRUE(toggle->isOn);
  input.Click(input.NextFrame(), 0, CentreOf(rt));
  input.Step(3);
  EXPECT_FALSE(toggle->isOn);
  // The toggle hides its mark through the tint's alpha, so the object stays active and the image
  // keeps its own colour.
  EXPECT_EQ(mark->tint().a, 0);  // the check mark hides
  input.Click(input.NextFrame(), 0, CentreOf(rt));
  input.Step(3);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(mark->tint().a, 1);
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  // Setting the same value is silent; the quiet setter never notifies.
  toggle->SetIsOn(true);
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(values.size(), 2u);
  // The quiet setter did switch the toggle off, so this is a real change and notifies, adding the
  // third value.
  toggle->SetIsOn(true);
  EXPECT_EQ(values, (std::vector<bool>{false, true, true}));
}

TEST_F(UiEventTest, CallProblemsAreLoggedAndTheRestStillRun) {
  // The log is shared static state; entries from earlier tests could otherwise satisfy Contains or
  // spoil the count at the end.
  Log::Clear();
  UiMethods::Register("Shop", "Explode", [](Component&, const UiArg&) { throw std::runtime_error("boom"); });
  UiEvent e;
  // Builds calls that differ only in target, component and method, each carrying the string "12".
  auto add = [&](Ref<GameObject> target, const char* component, const char* method) {
    UiCall c;
    c.target = target;
    c.component = component;
    c.method = method;
    c.mode = UiCallMode::String;
    c.stringArgument = "12";
    e.calls.push_back(c);
  };
  add(nullptr, "Shop", "Buy");
  add(controller, "Shop", "NoSuchMethod");
  add(button->gameObject(), "Shop", "Buy");  // the button has no Shop
  add(controller, "Shop", "Explode");
  // The valid call stands last, so it is reached only if none of the four failures, the exception
  // included, stops the loop.
  add(controller, "Shop", "Buy");
  e.Invoke();
  EXPECT_EQ(shop->bought, std::vector<int>{12});  // strings convert for int handlers
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no target"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no handler registered for Shop.NoSuchMethod"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "has no Shop component"));
  EXPECT_TRUE(Log::Contains(LogLevel::Exception, "boom"));
  // Reported once per problem, not once per click.
  e.Invoke();
  // The same missing handler has now been hit twice; a count of 1 shows that the second report was
  // suppressed.
  EXPECT_EQ(Log::Count("no handler registered for Shop.NoSuchMethod"), 1);
}

TEST_F(UiEventTest, BuiltInSetActiveAndCopiesKeepSavedCallsOnly) {
  GameObject* popup = world.CreateObject("popup");
  UiCall hide;
  hide.target = popup;
  // A built-in name: SetActive acts on the target object itself and works without any handler
  // registered here.
  hide.component = "GameObject";
  hide.method = "SetActive";
  hide.mode = UiCallMode::Bool;
  hide.boolArgument = false;
  // Replaces the fixture's Buy call instead of adding to it.
  button->onClick.calls = {hide};
  int heard = 0;
  button->onClick.AddListener([&] { ++heard; });
  // Fires the click directly, with no pointer and no frame, so the results can be checked straight
  // away.
  button->Press();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(heard, 1);
  // A copy of a button whose call targets its own child points at the copy's child.
  GameObject* dialog = &button->gameObject();
  GameObject* inner = world.CreateObject("inner", &dialog->transform());
  // The target now lies inside the tree about to be copied, which is what makes it eligible for
  // redirection.
  button->onClick.calls[0].target = inner;
  GameObject* copy = world.Instantiate(*dialog, &canvas->transform());
  auto* copied = copy->GetComponent<Button>();
  ASSERT_EQ(copied->onClick.calls.size(), 1u);
  Transform* copiedInner = copy->transform().Find("inner");
  ASSERT_NE(copiedInner, nullptr);
  // Compared by address: pointing at the original `inner`, which has the same name, would be
  // wrong.
  EXPECT_EQ(copied->onClick.calls[0].target.Get(), &copiedInner->gameObject());
  // Listeners are run-time closures and stay with the original; a copy starts with the saved calls
  // alone.
  EXPECT_EQ(copied->onClick.listenerCount(), 0u);
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

TEST_F(CanvasTest, SceneDataBuildsAWorkingCanvas) {
  // Handlers receive the argument saved in the scene.
  std::vector<int> picked;
  // Pick and Mute are registered before the clicks that need them; the scene itself stores only
  // their names.
  UiMethods::Register("Shop", "Pick", [&](Component& c, const UiArg& a) {
    EXPECT_STREQ(c.TypeName(), "Shop");
    picked.push_back(a.AsInt());
  });
  bool muted = false;
  UiMethods::Register("Shop", "Mute", [&](Component&, const UiArg& a) { muted = a.AsBool(); });
  // References are strings beginning with "@": an object path from the root, such as
  // "@controller", optionally followed by a colon and a component, as in "@hud/play:VectorShape".
  // The button's target is one of its own components, and both calls point to an object outside
  // the canvas.
  const char* text = R"({
  "format": 1,
  "objects": [
    {"name": "controller", "components": {"Shop": {}}},
    {"name": "hud", "components": {
       "Canvas": {"sortingOrder": 2, "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920]},
       "RectTransform": {}},
     "children": [
       {"name": "play", "components": {
          "RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 200],
                            "sizeDelta": [400, 120]},
          "VectorShape": {"shape": "Rectangle", "cornerRadius": 24, "color": "#3366ffff"},
          "Button": {"targetGraphic": "@hud/play:VectorShape",
                     "onClick": {"calls": [{"target": "@controller", "component": "Shop", "method": "Pick",
                                            "mode": "Int", "intArgument": 3}]}}},
        "children": [
          {"name": "label", "components": {
             "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "Text": {"text": "Play", "fontSize": 48, "alignment": "MiddleCenter", "raycastTarget": false}}}]},
       {"name": "mute", "components": {
          "RectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [120, 120]},
          "Image": {"type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.75},
          "Toggle": {"isOn": false, "onValueChanged": {"calls": [{"target": "@controller", "component": "Shop",
                                                                  "method": "Mute", "mode": "Dynamic"}]}}}}
     ]}
  ]
})";
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "ui.json", text, errors);
  // Stops here with the collected issues, because Build below dereferences the result.
  ASSERT_NE(parsed, nullptr) << FormatIssues(errors);
  SceneLoadResult r = SceneLoader::Build(world, *parsed);
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  auto* play = r.Find("hud/play")->GetComponent<RectTransform>();
  // 400x120 units become 200x60 px. The pivot is 200 units, or 100 px, above the bottom edge, so
  // the centre is at y = 860 and the top at 830.
  EXPECT_EQ(play->ComputeScreenRect(), Rect(170, 830, 200, 60));  // factor 0.5 at 540x960
  input.Click(input.NextFrame(), 0, CentreOf(play));
  // Both clicks are queued before any step; the offset of two frames gives each its own press and
  // release.
  input.Click(input.NextFrame() + 2, 0, CentreOf(r.Find("hud/mute")->GetComponent<RectTransform>()));
  input.Step(6);
  EXPECT_EQ(picked, std::vector<int>{3});
  // The toggle starts off, so one click turns it on and Dynamic mode passes true.
  EXPECT_TRUE(muted);
  EXPECT_TRUE(r.Find("hud/mute")->GetComponent<Toggle>()->isOn);
}

TEST_F(UiEventTest, SceneTypesAreRegisteredWithTheirFields) {
  struct Expect {
    const char* type;
    std::vector<const char*> fields;
  };
  // These strings are the keys scene files use, so renaming a field in code breaks saved scenes
  // even though everything still compiles. An empty list checks only that the type is registered.
  const Expect expects[] = {
      {"Canvas", {"sortingOrder", "scaleMode", "referenceResolution", "matchWidthOrHeight"}},
      {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
      {"Image", {"color", "raycastTarget", "sprite", "type", "fillMethod", "fillOrigin", "fillAmount"}},
      {"VectorShape", {"color", "shape", "cornerRadius", "thickness"}},
      {"Text", {"color", "text", "font", "fontSize", "alignment", "wordWrap"}},
      {"Button", {"interactable", "targetGraphic", "onClick"}},
      {"Toggle", {"interactable", "isOn", "graphic", "onValueChanged"}},
      {"PointerEvents", {"onPointerDown", "onPointerUp", "onPointerClick"}},
      {"EventSystem", {}},
  };
  for (const Expect& e : expects) {
    const FieldTableBase* table = ComponentRegistry::FindFields(e.type);
    // Has to be an ASSERT, since the loop below dereferences the table.
    ASSERT_NE(table, nullptr) << e.type;
    for (const char* f : e.fields) EXPECT_NE(table->FindField(f), nullptr) << e.type << "." << f;
  }
  // UiCall is a record nested in events, not a component, so it is looked up in the record
  // registry and brings its own field table.
  const RecordTypeInfo* record = ComponentRegistry::FindRecord("UiCall");
  ASSERT_NE(record, nullptr);
  const FieldTableBase* call = &record->fields();
  for (const char* f : {"target", "component", "method", "mode", "intArgument", "boolArgument", "stringArgument"})
    EXPECT_NE(call->FindField(f), nullptr) << f;
}

}  // namespace
