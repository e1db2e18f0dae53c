#include "tests/engine/render/GLFixture.h"
#include "tests/engine/render/ImageCompare.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureGen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace tf {
namespace {

using test::GLTest;

Color PixelAt(const std::vector<uint8_t>& px, int w, int x, int yFromTop) {
  const uint8_t* p = &px[(static_cast<size_t>(yFromTop) * w + x) * 4];
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

class GLRender : public GLTest {
 protected:
  Camera* MakeCamera(const Color& background) {
    GameObject* go = world->CreateObject("Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
  }
  MeshRenderer* MakeBox(const Vector3& pos, std::shared_ptr<Material> m, float scale = 1) {
    GameObject* go = world->CreateObject("Box");
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(Vector3(scale));
    go->AddComponent<MeshFilter>()->mesh = Assets::Get<Mesh>("Cube");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
};

// The showcase scene drawn from its file and held against the golden picture. The trail
// object is moved on a circle by the test, as game code would move it.
TEST_F(GLRender, ShowcaseMatchesGolden) {
  Random::InitState(42);
  auto* scenes = world->AddModule<SceneManager>(*world);
  SceneInfo* scene = scenes->LoadScene("RenderShowcase");
  for (const SceneIssue& e : scenes->lastErrors()) ADD_FAILURE() << e.message;
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(world->ActiveScene().settings.fogEnabled);
  GameObject* trail = world->Find("Trail");
  ASSERT_NE(trail, nullptr);
  Vector3 centre = trail->transform().position();
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  const int frames = 40;
  for (int f = 0; f < frames; ++f) {
    float a = static_cast<float>(f) * 0.12f;
    trail->transform().SetPosition(centre + Vector3(std::cos(a) * 0.8f, std::sin(a) * 0.5f, 0));
    world->Step(1.0f / 60.0f);
  }
  ASSERT_TRUE(render->ReadPixels(px, w, h));
  auto actual = Texture::FromPixels(w, h, px, "actual");

  const std::string failure = test::CheckGolden(*actual, "tests/golden/RenderShowcase.png", "RenderShowcase");
  if (!failure.empty()) FAIL() << failure;
  if (std::getenv("TF_UPDATE_GOLDEN")) GTEST_SKIP() << "golden picture rewritten";
}

TEST_F(GLRender, RepeatedMeshAndMaterialDrawInOneCall) {
  MakeCamera(Colors::black);
  auto m = std::make_shared<Material>("Diffuse");
  for (int i = 0; i < 100; ++i) MakeBox({(i % 10) * 0.5f - 2.25f, (i / 10) * 0.5f - 2.25f, 0}, m, 0.3f);
  MakeBox({0, 0, -3}, std::make_shared<Material>("Unlit/Color"), 0.2f);
  int w, h;
  auto px = RenderFrame(w, h);
  EXPECT_EQ(render->stats().visibleItems, 101);
  EXPECT_EQ(render->stats().drawCalls, 2);
  // Every box is drawn, not only the first of the batch.
  int lit = 0;
  for (size_t i = 0; i < px.size(); i += 4)
    if (px[i] > 20) ++lit;
  EXPECT_GT(lit, w * h / 20);
}

TEST_F(GLRender, IdenticalRunsGiveIdenticalPictures) {
  MakeCamera(Color(0.1f, 0.1f, 0.2f, 1));
  GameObject* sun = world->CreateObject("Sun");
  sun->AddComponent<Light>();
  sun->transform().SetEulerAngles({40, 20, 0});
  auto m = std::make_shared<Material>("Diffuse");
  m->SetMainTexture(Assets::Get<Texture>("Checker"));
  MakeBox({0, 0, 0}, m, 2)->transform().SetEulerAngles({30, 40, 0});
  int w, h;
  auto first = RenderFrame(w, h);
  auto second = RenderFrame(w, h);
  EXPECT_EQ(first, second);
}

// Moves its object along x each frame while `moving`, and puts a green quad in the GUI list.
struct SlideAndPanel : Component {
  TF_COMPONENT(SlideAndPanel)
 public:
  void Update() override {
    if (moving) transform().SetPosition(transform().position() + Vector3(0.5f, 0, 0));
  }
  void OnGUI() override { render->gui().AddQuad(Rect(10, 10, 100, 60), Colors::green); }
  RenderModule* render = nullptr;
  bool moving = true;
};

// Frames drawn only on request: the frames in between reach no backend, and the requested
// frame is the picture an every-frame run of the same world draws.
TEST_F(GLRender, DrawingOnRequestGivesThePictureOfEveryFrameDrawing) {
  MakeCamera(Color(0.1f, 0.1f, 0.2f, 1));
  auto m = std::make_shared<Material>("Unlit/Color");
  m->SetColor(Colors::red);
  MeshRenderer* box = MakeBox({-1, 0, 0}, m);
  auto* slide = box->gameObject().AddComponent<SlideAndPanel>();
  slide->render = render;

  render->SetDrawOnRequest(true);
  world->StepFrames(3, 1.0f / 60.0f);
  EXPECT_EQ(render->stats().drawCalls, 0);
  render->DrawRequestedFrame(*world);
  EXPECT_GT(render->stats().drawCalls, 0);
  int w = 0, h = 0;
  std::vector<uint8_t> requested;
  ASSERT_TRUE(render->ReadPixels(requested, w, h));
  // The box where three frames moved it, and the last frame's panel.
  const Vector3 at = Camera::main()->WorldToScreenPoint(box->transform().position());
  EXPECT_GT(PixelAt(requested, w, static_cast<int>(at.x), h - static_cast<int>(at.y)).r, 0.9f);
  EXPECT_GT(PixelAt(requested, w, 50, 30).g, 0.9f);

  slide->moving = false;
  render->SetDrawOnRequest(false);
  const std::vector<uint8_t> drawn = RenderFrame(w, h);
  EXPECT_EQ(requested, drawn);
}

// A camera hook switches fog off for its camera only.
struct NoFog : Component, CameraHook {
  TF_COMPONENT(NoFog)
 public:
  void OnPreRender(Camera& c) override { c.renderState.fogEnabled = false; }
  void OnPostRender(Camera& c) override { c.renderState.fogEnabled = true; }
};

TEST_F(GLRender, FogFollowsTheSceneAndCameraHooks) {
  world->ActiveScene().settings.fogEnabled = true;
  world->ActiveScene().settings.fogColor = Colors::red;
  world->ActiveScene().settings.fogDensity = 0.1f;
  Camera* cam = MakeCamera(Colors::black);
  auto m = std::make_shared<Material>("Unlit/Color");
  m->SetColor(Colors::blue);
  MakeBox({0, 0, 20}, m, 8);
  int w, h;
  auto px = RenderFrame(w, h);
  Color fogged = PixelAt(px, w, w / 2, h / 2);
  EXPECT_GT(fogged.r, 0.9f) << "at 30 units with density 0.1 the fog covers the box";
  cam->gameObject().AddComponent<NoFog>();
  px = RenderFrame(w, h);
  Color clear = PixelAt(px, w, w / 2, h / 2);
  EXPECT_LT(clear.r, 0.05f);
  EXPECT_GT(clear.b, 0.95f);
  EXPECT_TRUE(cam->renderState.fogEnabled) << "the post-render hook ran";
}

TEST_F(GLRender, GuiPassDrawsOverTheCamerasWithScissor) {
  MakeCamera(Colors::black);
  Draw2D& gui = render->gui();
  gui.AddQuad(Rect(0, 0, 100, 50), Colors::green);  // top-left corner
  gui.SetScissor(Rect(200, 0, 50, 960));
  gui.AddQuad(Rect(0, 100, 540, 20), Colors::white);  // clipped to x 200..250
  gui.ClearScissor();
  auto tex = TextureGen::Checker(2, 2, Colors::red, Colors::blue);
  tex->filterMode = TextureFilter::Point;
  gui.SetTexture(tex);
  gui.AddQuad(Rect(300, 300, 100, 100), Colors::white);
  int w, h;
  auto px = RenderFrame(w, h);
  EXPECT_EQ(PixelAt(px, w, 10, 10), Colors::green);
  EXPECT_EQ(PixelAt(px, w, 10, 60), Colors::black);
  EXPECT_EQ(PixelAt(px, w, 225, 110), Colors::white);
  EXPECT_EQ(PixelAt(px, w, 150, 110), Colors::black);
  // The texture's top-left texel shows at the quad's top-left.
  EXPECT_EQ(PixelAt(px, w, 310, 310), Colors::red);
  EXPECT_EQ(PixelAt(px, w, 390, 310), Colors::blue);
  EXPECT_TRUE(gui.empty()) << "the list is cleared once drawn";
}

TEST_F(GLRender, ViewportsAndDepthOrder) {
  Camera* left = MakeCamera(Colors::red);
  left->rect = Rect(0, 0, 0.5f, 1);
  Camera* right = MakeCamera(Colors::blue);
  right->rect = Rect(0.5f, 0, 0.5f, 1);
  Camera* overlay = MakeCamera(Colors::green);
  overlay->rect = Rect(0.25f, 0.25f, 0.5f, 0.5f);
  overlay->depth = 1;
  int w, h;
  auto px = RenderFrame(w, h);
  EXPECT_EQ(PixelAt(px, w, 10, 10), Colors::red);
  EXPECT_EQ(PixelAt(px, w, w - 10, 10), Colors::blue);
  EXPECT_EQ(PixelAt(px, w, w / 2, h / 2), Colors::green);
  overlay->clearFlags = CameraClearFlags::Nothing;
  px = RenderFrame(w, h);
  EXPECT_EQ(PixelAt(px, w, w / 4 + 5, h / 2), Colors::red);
}

TEST_F(GLRender, TextMeshDrawsGlyphsInItsColour) {
  MakeCamera(Colors::black);
  GameObject* go = world->CreateObject("Label");
  auto* text = go->AddComponent<TextMesh>();
  text->text = "88";
  text->characterSize = 3;
  text->color = Colors::yellow;
  int w, h;
  auto px = RenderFrame(w, h);
  int yellow = 0, other = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    if (px[i] > 200 && px[i + 1] > 200 && px[i + 2] < 40)
      ++yellow;
    else if (px[i] || px[i + 1] || px[i + 2])
      ++other;
  }
  EXPECT_GT(yellow, 2000);
  EXPECT_LT(other, yellow) << "only glyph edges blend with the background";
  // The label is centred on its object, so the middle column between the digits is dark and
  // the digits sit left and right of it.
  EXPECT_LT(PixelAt(px, w, w / 2, h / 2).r, 0.5f);
}

// Two players' spiders on their own layers, each with its own coloured light: the red light
// reaches only the left cube, the green one only the right, and both share the same material.
TEST_F(GLRender, MaskedLightsLightOnlyTheirOwnLayer) {
  world->ActiveScene().settings.ambientColor = Colors::black;
  MakeCamera(Colors::black);
  auto m = std::make_shared<Material>("Diffuse");
  MakeBox({-1.5f, 0, 0}, m, 1.5f)->gameObject().SetLayer(30);
  MakeBox({1.5f, 0, 0}, m, 1.5f)->gameObject().SetLayer(31);
  struct Lamp {
    Color color;
    int layer;
  };
  for (const Lamp& l : {Lamp{Colors::red, 30}, Lamp{Colors::green, 31}}) {
    GameObject* go = world->CreateObject("Lamp");
    // Unturned, a light shines along +z, onto the cubes' fronts.
    auto* light = go->AddComponent<Light>();
    light->color = l.color;
    light->cullingMask = 1 << l.layer;
  }
  int w, h;
  auto px = RenderFrame(w, h);
  // The camera looks along +z from z = -10; at 540x960 the cubes sit left and right of centre.
  Color left = PixelAt(px, w, w / 2 - 80, h / 2);
  Color right = PixelAt(px, w, w / 2 + 80, h / 2);
  EXPECT_GT(left.r, 0.5f);
  EXPECT_LT(left.g, 0.05f);
  EXPECT_GT(right.g, 0.5f);
  EXPECT_LT(right.r, 0.05f);
  if (HasFailure()) render->CaptureScreenshot(test::ArtifactDir() + "/MaskedLights.actual.png");
}

TEST_F(GLRender, ScreenshotWritesThePicture) {
  MakeCamera(Colors::blue);
  world->Step(1.0f / 60);
  std::string path = test::ArtifactDir() + "/tf_screenshot_test.png";
  ASSERT_TRUE(render->CaptureScreenshot(path));
  auto shot = Texture::LoadPng(path);
  std::remove(path.c_str());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), width);
  EXPECT_EQ(shot->height(), height);
  EXPECT_EQ(shot->GetPixel(3, 3), Colors::blue);
}

TEST(RenderNull, HeadlessCaptureFailsCleanly) {
  Log::SetEchoToStderr(false);
  World world;
  auto* render = world.AddModule<RenderModule>();
  EXPECT_TRUE(render->headless());
  render->gui().AddQuad(Rect(0, 0, 1, 1), Colors::white);
  world.Step(1.0f / 60);
  EXPECT_TRUE(render->gui().empty());
  EXPECT_FALSE(render->CaptureScreenshot("/tmp/never-written.png"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));
}

}  // namespace
}  // namespace tf
