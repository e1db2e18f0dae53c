// Camera shake: stress in, a seeded wobble of the drawn view out; rays, screen points and
// frustum planes never shake.
#include "tests/engine/render/GLFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace tf {
namespace {

// A camera 10 units behind a box, looking at it, in a world of its own.
struct ShakeScene {
  explicit ShakeScene(World& world) {
    GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({0, 1, -10});
    // Pitched 5 degrees down from y = 1: over 10 units the view drops about 0.87, so its centre
    // meets the box near y = 0.13.
    cam->transform().SetEulerAngles({5, 0, 0});
    camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.1f, 0.1f, 0.2f, 1);
    GameObject* box = world.CreateObject("Box");
    box->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Diffuse"));
  }
  // Borrowed from the world passed in, which must outlive any use of it.
  Camera* camera = nullptr;
};

// Compares raw bytes, not values within a tolerance, so a rounding difference in the last bit
// counts; 0 and -0 differ too, which == would miss.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

class CameraShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    Screen::SetSize(540, 960);
  }
  void TearDown() override {
    // The time scale is static state, so a test that left it at 0 would freeze the tests after it.
    Time::SetTimeScale(1);
    Log::SetEchoToStderr(true);
  }
};

// Takes a baseline of each camera query before any stress, then repeats the queries on shaken
// frames. Picking has to see the unshaken camera, while the render matrix and the draw-list depths
// carry the offset.
TEST_F(CameraShakeTest, RaysAndScreenPointsStayBitIdenticalWhileTheDrawnViewMoves) {
  World world;
  auto* render = world.AddModule<RenderModule>();
  ShakeScene scene(world);
  auto* shake = scene.camera->gameObject().AddComponent<CameraShake>();
  const Vector3 screenPoint(200, 700, 0), worldPoint(1.5f, 0.5f, 2);
  world.Step(1.0f / 60);
  ASSERT_FALSE(scene.camera->hasRenderOffset());
  const Ray stillRay = scene.camera->ScreenPointToRay(screenPoint);
  const Vector3 stillPoint = scene.camera->WorldToScreenPoint(worldPoint);
  const Matrix4 stillView = scene.camera->worldToCameraMatrix();
  const auto stillPlanes = GeometryUtility::CalculateFrustumPlanes(*scene.camera);
  // The box is the only object with a renderer, so it is entry 0.
  const float stillDepth = render->BuildDrawList(world, *scene.camera).at(0).depth;

  shake->AddStress(1);
  // At 1.5 stress lost per second, five frames take 5 / 60 * 1.5 = 0.125 off the full 1, so an
  // offset is expected on each of them.
  for (int frame = 0; frame < 5; ++frame) {
    world.Step(1.0f / 60);
    ASSERT_TRUE(scene.camera->hasRenderOffset());
    const Ray ray = scene.camera->ScreenPointToRay(screenPoint);
    EXPECT_TRUE(SameBits(&ray, &stillRay, sizeof ray));
    const Vector3 point = scene.camera->WorldToScreenPoint(worldPoint);
    EXPECT_TRUE(SameBits(&point, &stillPoint, sizeof point));
    const Matrix4 view = scene.camera->worldToCameraMatrix();
    EXPECT_TRUE(SameBits(&view, &stillView, sizeof view));
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*scene.camera);
    EXPECT_TRUE(SameBits(planes.data(), stillPlanes.data(), sizeof planes));
    // What is drawn does move: the view matrix and the draw list's depths.
    EXPECT_NE(scene.camera->renderViewProjectionMatrix(), scene.camera->viewProjectionMatrix());
    EXPECT_NE(render->BuildDrawList(world, *scene.camera).at(0).depth, stillDepth);
  }
  // No step follows, so the offset has to go at the moment of disabling, not on the next frame.
  shake->SetEnabled(false);
  EXPECT_FALSE(scene.camera->hasRenderOffset()) << "disabling clears the offset";
  EXPECT_EQ(render->BuildDrawList(world, *scene.camera).at(0).depth, stillDepth);
}

TEST_F(CameraShakeTest, TheSameSeedGivesTheSameOffsetsWithinTheMaxima) {
  World world;
  auto make = [&](int seed) {
    auto* s = world.CreateObject("Camera")->AddComponent<CameraShake>();
    s->seed = seed;
    // Without decay the stress stays at 0.8 for the whole run, so one bound serves all 120 frames.
    s->decay = 0;
    s->AddStress(0.8f);
    return s;
  };
  CameraShake* a = make(7);
  CameraShake* b = make(7);
  CameraShake* c = make(8);
  bool differs = false;
  for (int frame = 0; frame < 120; ++frame) {
    for (CameraShake* s : {a, b, c}) s->Step(1.0f / 60);
    EXPECT_EQ(a->offsetPosition(), b->offsetPosition());
    EXPECT_EQ(a->offsetAngles(), b->offsetAngles());
    // Two seeds may agree on some frame by chance, so one difference over the run is enough.
    differs = differs || a->offsetAngles() != c->offsetAngles();
    for (int axis = 0; axis < 3; ++axis) {
      // The bound is the square of the stress, 0.8 * 0.8 = 0.64 of each axis maximum; 1e-6 allows
      // for rounding.
      EXPECT_LE(std::fabs(a->offsetPosition()[axis]), 0.64f * a->maxOffset[axis] + 1e-6f);
      EXPECT_LE(std::fabs(a->offsetAngles()[axis]), 0.64f * a->maxAngle[axis] + 1e-6f);
    }
  }
  EXPECT_TRUE(differs) << "another seed shakes another way";
  EXPECT_EQ(a->offsetPosition().z, 0) << "no depth offset by default";
}

TEST_F(CameraShakeTest, StressClampsAtOneAndDecaysAtItsRate) {
  World world;
  auto* s = world.CreateObject("Camera")->AddComponent<CameraShake>();
  struct Step {
    float add;
    float seconds;
    float stress;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Rows run in order on one component, so each starts from the stress the row above left: 0.7 +
  // 0.7 = 1.4 is cut to 1, then 0.2 s takes 0.3 and leaves 0.7. One full second would take 1.5,
  // more than is left, and stops at 0.
  const Step steps[] = {
      {0.7f, 0, 0.7f}, {0.7f, 0, 1},     // clamped at 1
      {0, 0.2f, 0.7f},                   // 1.5 per second
      {nan, 0, 0.7f}, {inf, 0, 0.7f},    // ignored
      {0, 1, 0},                         // never below 0
      {-3, 0, 0},
  };
  for (const Step& k : steps) {
    s->AddStress(k.add);
    s->Step(k.seconds);
    EXPECT_NEAR(s->stress(), k.stress, 1e-5f) << k.add << " then " << k.seconds << " s";
  }
  EXPECT_EQ(Log::Count("CameraShake on 'Camera': stress"), 1) << "logged once";
}

TEST_F(CameraShakeTest, TimeScaleZeroFreezesTheShake) {
  World world;
  ShakeScene scene(world);
  auto* shake = scene.camera->gameObject().AddComponent<CameraShake>();
  shake->AddStress(1);
  world.Step(1.0f / 60);
  Time::SetTimeScale(0);
  // One step at scale 0 comes before the readings are taken, so they are compared only with other
  // frozen frames.
  world.Step(1.0f / 60);
  const float stress = shake->stress();
  const Vector3 angles = shake->offsetAngles();
  const Matrix4 view = scene.camera->renderViewProjectionMatrix();
  for (int frame = 0; frame < 10; ++frame) world.Step(1.0f / 60);
  EXPECT_EQ(shake->stress(), stress);
  EXPECT_EQ(shake->offsetAngles(), angles);
  EXPECT_EQ(scene.camera->renderViewProjectionMatrix(), view);
  Time::SetTimeScale(1);
  world.Step(1.0f / 60);
  EXPECT_LT(shake->stress(), stress);
}

class CameraShakeGL : public test::GLTest {};

// Draws the same scene three times: without the component, with it idle, and with full stress.
// Nothing else in the scene moves, so a changed pixel comes from the shake.
TEST_F(CameraShakeGL, AShakenFrameDiffersAndAStillOneMatchesAFrameWithoutTheShake) {
  ShakeScene scene(*world);
  world->CreateObject("Sun")->AddComponent<Light>();
  int w = 0, h = 0;
  const std::vector<uint8_t> plain = RenderFrame(w, h);
  auto* shake = scene.camera->gameObject().AddComponent<CameraShake>();
  const std::vector<uint8_t> still = RenderFrame(w, h);
  EXPECT_TRUE(still == plain) << "no stress draws the frame it would without the component";
  shake->AddStress(1);
  const std::vector<uint8_t> shaken = RenderFrame(w, h);
  // The loop below indexes both pictures by the size of the first, so unequal sizes must stop the
  // test here.
  ASSERT_EQ(shaken.size(), plain.size());
  size_t changed = 0;
  // A pixel is 4 bytes; comparing 3 leaves alpha out.
  for (size_t i = 0; i < plain.size(); i += 4) changed += std::memcmp(&plain[i], &shaken[i], 3) != 0 ? 1 : 0;
  // A 540x960 picture has 518400 pixels, so more than 518400 / 200 = 2592 must change.
  EXPECT_GT(changed, plain.size() / 4 / 200) << "at least half a percent of the pixels move";
}

}  // namespace
}  // namespace tf
