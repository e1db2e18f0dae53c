// The UI through the real GL backend: canvas shapes, fills and text, and immediate-mode labels
// drawn over the 3D view, read back from the framebuffer. Skipped where no GL context can be
// made. Pictures are written next to the test binary for a look (ui_*.png).
#include "tests/engine/render/GLFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VectorShape.h"

#include <cstdlib>

namespace tf {
namespace {

std::string ArtifactPath(const std::string& file) {
  const char* dir = std::getenv("TF_TEST_BIN");
  return std::string(dir ? dir : "/tmp") + "/" + file;
}

class UiGL : public test::GLTest {
 protected:
  void SetUp() override {
    test::GLTest::SetUp();
    if (IsSkipped()) return;
    gui = world->AddModule<GuiModule>(*world);
  }
  Color Pixel(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
  }
  void Save(const std::vector<uint8_t>& px, int w, int h, const std::string& name) {
    Texture::FromPixels(w, h, px)->SavePng(ArtifactPath(name));
  }
  GuiModule* gui = nullptr;
};

TEST_F(UiGL, CanvasFillsShapesAndTextLandWhereLaidOut) {
  GameObject* cam = world->CreateObject("Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Colors::black;

  GameObject* root = world->CreateObject("canvas");
  root->AddComponent<Canvas>();
  auto element = [&](const char* name, Vector2 topLeft, Vector2 size) {
    GameObject* o = world->CreateObject(name, &root->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = {topLeft.x, -topLeft.y};
    rt->sizeDelta = size;
    return o;
  };
  auto* timer = element("timer", {40, 40}, {200, 200})->AddComponent<Image>();
  timer->type = ImageType::Filled;
  timer->fillAmount = 0.25f;  // bottom-left quadrant, clockwise from the bottom
  timer->color = Colors::red;
  auto* ring = element("ring", {300, 40}, {200, 200})->AddComponent<VectorShape>();
  ring->shape = ShapeKind::Ring;
  ring->thickness = 20;
  ring->color = Colors::green;
  auto* label = element("label", {40, 300}, {460, 80})->AddComponent<Text>();
  label->text = "Readable 0123";
  label->fontSize = 48;
  label->alignment = TextAnchor::MiddleCenter;

  int w, h;
  auto px = RenderFrame(w, h);
  Save(px, w, h, "ui_canvas.png");
  ASSERT_EQ(w, 540);
  // Radial fill: the bottom-left quadrant of its square is red, the other three are not.
  EXPECT_GT(Pixel(px, w, 90, 190).r, 0.9f);
  EXPECT_LT(Pixel(px, w, 190, 190).r, 0.1f);
  EXPECT_LT(Pixel(px, w, 90, 90).r, 0.1f);
  EXPECT_LT(Pixel(px, w, 190, 90).r, 0.1f);
  // Ring: green band at the edge, hollow centre.
  EXPECT_GT(Pixel(px, w, 310, 140).g, 0.9f);
  EXPECT_LT(Pixel(px, w, 400, 140).g, 0.1f);
  // Text: white glyph pixels inside the label box, nothing outside it.
  int bright = 0, outside = 0;
  for (int y = 280; y < 400; ++y)
    for (int x = 0; x < w; ++x) {
      bool white = Pixel(px, w, x, y).r > 0.8f && Pixel(px, w, x, y).b > 0.8f;
      bool inBox = x >= 40 && x < 500 && y >= 300 && y < 380;
      if (white && inBox) ++bright;
      if (white && !inBox) ++outside;
    }
  EXPECT_GT(bright, 400);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiGL, ShowcaseSceneWithUi) {
  auto* scenes = world->AddModule<SceneManager>(*world);
  ASSERT_NE(scenes->LoadScene("RenderShowcase"), nullptr);
  for (const SceneIssue& e : scenes->lastErrors()) ADD_FAILURE() << e.message;
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  for (int f = 0; f < 20; ++f) px = RenderFrame(w, h);
  Save(px, w, h, "ui_showcase.png");
  // The timer arc (0.65 of a turn clockwise from the top) covers its right side, not the
  // wedge just left of the top.
  GameObject* arc = world->Find("UI Canvas/Bottom Bar/Timer Ring/Timer Arc");
  ASSERT_NE(arc, nullptr);
  Rect r = arc->GetComponent<RectTransform>()->screenRect();
  ASSERT_GT(r.width, 20);
  Color filled = Pixel(px, w, static_cast<int>(r.center().x + r.width * 0.3f), static_cast<int>(r.center().y));
  Color empty = Pixel(px, w, static_cast<int>(r.center().x - r.width * 0.15f),
                      static_cast<int>(r.center().y - r.height * 0.3f));
  EXPECT_GT(filled.r, 0.9f);
  EXPECT_NEAR(filled.g, 0.6f, 0.05f);
  EXPECT_LT(empty.r, 0.3f);
  // The score text is light glyphs on the dark bar.
  Rect score = world->Find("UI Canvas/Bottom Bar/Score")->GetComponent<RectTransform>()->screenRect();
  int light = 0;
  for (int y = static_cast<int>(score.y); y < static_cast<int>(score.yMax()); ++y)
    for (int x = static_cast<int>(score.x); x < static_cast<int>(score.xMax()); ++x)
      if (Pixel(px, w, x, y).r > 0.9f) ++light;
  EXPECT_GT(light, 300);
}

}  // namespace
}  // namespace tf
