/*
 * Checks the camera's maths without drawing: conversions between world, viewport and screen, rays
 * through pixels, the choice of main camera, frustum planes and layer masks. The parameterised
 * test sends points out and back through several camera setups, which shows that the conversions
 * agree with one another; the tests after it pin known pixels worked out by hand. MakeCamera
 * builds each camera in the fixture's own world, and the pixel numbers count on the 540x960 screen
 * from SetUp.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Screen::SetSize(540, 960);
  }
  void TearDown() override { Screen::SetSize(540, 960); }

  Camera* MakeCamera(const Vector3& pos, const Vector3& euler, bool ortho = false) {
    GameObject* go = world.CreateObject("Camera");
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = ortho;
    return cam;
  }
  // A new world for each test: Camera::main() is static and has to find no camera left by an
  // earlier test.
  World world;
};

struct ProjectionCase {
  const char* name;
  bool ortho;
  Vector3 position;
  Vector3 euler;
  // Position and size as fractions of the screen: x = 0.5 with width 0.5 is the right half, pixels
  // 270 to 540.
  Rect viewport;
};

class CameraProjection : public CameraTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjection, ScreenPointsAndRaysRoundTrip) {
  const ProjectionCase& c = GetParam();
  Camera* cam = MakeCamera(c.position, c.euler, c.ortho);
  cam->rect = c.viewport;
  const Vector3 worldPoints[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 1, 10}, {0.2f, 0.3f, -1}};
  for (const Vector3& w : worldPoints) {
    // s keeps the depth in z, 3 + 10 = 13 for the second point seen from z = -10 without rotation;
    // the way back needs it to pick one point on the pixel's ray.
    Vector3 s = cam->WorldToScreenPoint(w);
    // z is the distance in front of the camera along its forward axis.
    EXPECT_NEAR(s.z, Dot(w - cam->transform().position(), cam->transform().forward()), 1e-3f);
    // Points at or before the near plane are checked for depth alone; rays start on that plane and
    // point away from it.
    if (s.z <= cam->nearClipPlane) continue;
    ExpectNear(cam->ScreenToWorldPoint(s), w, 2e-3f, "screen -> world");
    // The ray through the point's pixel passes through the point.
    Ray r = cam->ScreenPointToRay(s);
    // The direction has length 1, checked below, so the dot product is the distance along the ray
    // to the point nearest w; GetPoint there must give w itself.
    float along = Dot(w - r.origin, r.direction);
    ExpectNear(r.GetPoint(along), w, 2e-3f, "ray through the pixel");
    EXPECT_NEAR(Magnitude(r.direction), 1.0f, 1e-5f);
    Vector3 v = cam->WorldToViewportPoint(w);
    ExpectNear(cam->ViewportToWorldPoint(v), w, 2e-3f, "viewport -> world");
    ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f, "viewport -> screen");
  }
}

// The lambda turns name into the test's suffix, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraProjection,
    ::testing::Values(ProjectionCase{"PerspectiveAtOrigin", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                      ProjectionCase{"PerspectiveTurned", false, {3, 4, -8}, {20, -15, 5}, {0, 0, 1, 1}},
                      ProjectionCase{"PerspectiveHalfViewport", false, {0, 1, -6}, {10, 0, 0}, {0.5f, 0, 0.5f, 0.5f}},
                      ProjectionCase{"OrthoAtOrigin", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                      ProjectionCase{"OrthoTurned", true, {-2, 5, -7}, {35, 40, 0}, {0.1f, 0.2f, 0.6f, 0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, KnownPixelsOfAPerspectiveCamera) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->fieldOfView = 90;
  // The centre of the screen is straight ahead; origin bottom-left.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 1e-3f, "centre");
  // At distance 10 with a 90 degree vertical view, y = 10 is the top edge.
  ExpectNear(cam->WorldToScreenPoint({0, 10, 0}), {270, 960, 10}, 1e-2f, "top edge");
  // Left-handed: +x is to the right on screen.
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 270);
  Ray centre = cam->ScreenPointToRay({270, 480, 0});
  ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "centre ray looks along +z");
  ExpectNear(centre.origin, {0, 0, -10 + cam->nearClipPlane}, 1e-4f, "ray starts on the near plane");
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
  cam->orthographicSize = 4;
  // y runs from -4 to 4 over 960 pixels, so 4 is the top edge; z = 5 in the next line shows that
  // depth changes nothing.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 0}).y, 960, 1e-2f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, -4, 5}).y, 0, 1e-2f);
  // Width follows the aspect: 4 * 540 / 960 = 2.25 is the right edge.
  EXPECT_NEAR(cam->WorldToScreenPoint({2.25f, 0, 0}).x, 540, 1e-2f);
  Ray a = cam->ScreenPointToRay({10, 10, 0}), b = cam->ScreenPointToRay({500, 900, 0});
  ExpectNear(a.direction, b.direction, 1e-6f, "orthographic rays are parallel");
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraAndAllCamerasSortByDepth) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  a->depth = 5;
  b->depth = -1;
  c->depth = 2;
  EXPECT_EQ(Camera::main(), nullptr);  // none tagged yet
  a->gameObject().SetTag("MainCamera");
  c->gameObject().SetTag("MainCamera");
  // Both a and c are tagged; c wins with depth 2 against 5, though a was made first.
  EXPECT_EQ(Camera::main(), c);
  c->SetEnabled(false);
  EXPECT_EQ(Camera::main(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  c->SetEnabled(true);
  // a is left out as inactive, and b needs no tag to be listed: depth -1 comes first, then 2.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, c}));
}

TEST_F(CameraTest, FrustumPlanesAcceptOnlyBoxesInView) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  // From z = -10 this puts the far plane at z = 90, the centre of the straddling box, while 200
  // lies well beyond.
  cam->farClipPlane = 100;
  auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  // Normals point inwards: the point straight ahead is on the inner side of all six.
  for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 0}), 0);
  struct Case {
    const char* name;
    Bounds box;
    bool visible;
  } cases[] = {
      {"ahead", Bounds({0, 0, 0}, {1, 1, 1}), true},
      {"behind the camera", Bounds({0, 0, -20}, {1, 1, 1}), false},
      {"past the far plane", Bounds({0, 0, 200}, {1, 1, 1}), false},
      {"straddling the far plane", Bounds({0, 0, 90}, {1, 1, 30}), true},
      {"far to the left", Bounds({-50, 0, 0}, {1, 1, 1}), false},
      {"crossing the left edge", Bounds({-3.2f, 0, 0}, {2, 2, 2}), true},
      {"above the top", Bounds({0, 8, 0}, {1, 1, 1}), false},
      {"around the camera", Bounds({0, 0, -10}, {50, 50, 50}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.visible) << c.name;
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_TRUE(cam->DrawsLayer(0));
  EXPECT_TRUE(cam->DrawsLayer(31));
  cam->cullingMask = (1 << 3) | (1 << 8);
  EXPECT_TRUE(cam->DrawsLayer(8));
  EXPECT_FALSE(cam->DrawsLayer(0));
  // Layers outside 0 to 31 have no bit in the mask and must give false; shifting a 32-bit 1 by
  // such a number would be undefined.
  EXPECT_FALSE(cam->DrawsLayer(-1));
  EXPECT_FALSE(cam->DrawsLayer(32));
}

}  // namespace
}  // namespace tf
