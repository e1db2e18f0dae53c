/*
 * Sends rays and spheres at colliders in known places and checks which is found and at what
 * distance. Lane and FirstHit share the +z axis: one lines up targets on it, the other looks along
 * it from the origin and reduces the answer to an object name. Expected distances are mostly a
 * target's centre less its half depth. Most tests query right after placing objects, with no step
 * between, so they also depend on new colliders and moved transforms being picked up
 * automatically.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace tf::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  // Along +z from the origin: a trigger zone at z=3, a solid wall at z=6 on layer 8, a solid
  // wall at z=9.
  void Lane() {
    // The front faces are at z = 2 for the zone, 5.75 for near and 8.75 for far, and all three
    // reach 1 to each side of the axis. Several tests use these numbers.
    Box(Object("zone", {0, 0, 3}), Vector3(2), true);
    GameObject* near = Object("near", {0, 0, 6});
    near->SetLayer(8);
    Box(near, {2, 2, 0.5f});
    Box(Object("far", {0, 0, 9}), {2, 2, 0.5f});
  }
  // Returns "none" on a miss, so no test object should have that name. The default UseGlobal
  // leaves triggers to the setting changed by SetQueriesHitTriggers.
  std::string FirstHit(int mask = Physics::kDefaultRaycastLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
    RaycastHit hit;
    if (!Physics::Raycast(Vector3(0), Vec3::forward, hit, Physics::kInfinity, mask, q)) return "none";
    return hit.collider->gameObject().name();
  }
};

TEST_F(QueryTest, RaysHitTriggersByDefaultAndFilterByTriggerRuleAndLayerMask) {
  Lane();
  EXPECT_EQ(FirstHit(), "zone");
  EXPECT_EQ(FirstHit(Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore), "near");
  // The mask has one bit per layer, so ~(1 << 8) leaves out just the near wall, and 1 << 8 alone
  // leaves it as the one candidate.
  EXPECT_EQ(FirstHit(~(1 << 8), QueryTriggerInteraction::Ignore), "far");
  EXPECT_EQ(FirstHit(1 << 8, QueryTriggerInteraction::Collide), "near");
  // Changes only the queries that say UseGlobal; an explicit Collide still finds the zone. The
  // setting stays off below, which is why "far" and not "zone" is the answer once the near wall
  // has left the default mask.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(FirstHit(), "near");
  EXPECT_EQ(FirstHit(Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide), "zone");
  // The "Ignore Raycast" layer is out of the default mask.
  world.Find("near")->SetLayer(2);
  EXPECT_EQ(FirstHit(), "far");
  EXPECT_EQ(FirstHit(Physics::kAllLayers), "near");
}

TEST_F(QueryTest, HitReportsPointNormalDistanceAndBody) {
  GameObject* g = Object("ball", {0, 0, 5});
  Rigidbody* rb = Body(g, 1, false);
  Sphere(g, 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &g->transform());
  // The ball's front is at 5 - 1 = 4, so a ray of 3.9 ends just short of it.
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, 3.9f));
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::back));
}

TEST_F(QueryTest, RaycastAllReturnsOneHitPerColliderNearestFirst) {
  Lane();
  auto hits = Physics::RaycastAll(Ray(Vector3(0), Vec3::forward));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "zone");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "near");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "far");
  EXPECT_NEAR(hits[0].distance, 2, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 5.75f, 1e-3f);
  // A length of 4 passes the zone's front at 2 but ends before the near wall at 5.75.
  EXPECT_EQ(Physics::RaycastAll(Ray(Vector3(0), Vec3::forward), 4).size(), 1u);
}

// The arm has no body of its own, so a hit must name the arm's collider but the parent's
// rigidbody. The arm's centre is at world (3, 0, 5), which puts its front at 4.5.
TEST_F(QueryTest, RayNamesTheChildColliderOfACompoundBody) {
  GameObject* body = Object("body", {0, 0, 5});
  Rigidbody* rb = Body(body, 1, false);
  Box(body, Vector3(1));
  GameObject* arm = Object("arm", {3, 0, 5}, &body->transform());
  auto* armBox = Box(arm, Vector3(1));
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 0, 0), Vec3::forward, hit));
  EXPECT_EQ(hit.collider, armBox);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_EQ(armBox->attachedRigidbody(), rb);
}

TEST_F(QueryTest, ColliderRaycastTestsThatColliderAlone) {
  Lane();
  auto* far = world.Find("far")->GetComponent<BoxCollider>();
  RaycastHit hit;
  // The zone and the near wall stand in front, yet the distance is that of the far wall, 9 - 0.25
  // = 8.75. The later calls miss for a different reason each: a ray too short, one passing beside
  // the wall, and a disabled collider.
  ASSERT_TRUE(far->Raycast(Ray(Vector3(0), Vec3::forward), hit, 100));
  EXPECT_EQ(hit.collider, far);
  EXPECT_NEAR(hit.distance, 8.75f, 1e-3f);
  EXPECT_FALSE(far->Raycast(Ray(Vector3(0), Vec3::forward), hit, 8));
  EXPECT_FALSE(far->Raycast(Ray(Vector3(5, 0, 0), Vec3::forward), hit, 100));
  far->SetEnabled(false);
  EXPECT_FALSE(far->Raycast(Ray(Vector3(0), Vec3::forward), hit, 100));
}

TEST_F(QueryTest, ColliderBoundsFollowRotationAndScaleAndMeetRays) {
  GameObject* g = Object("box", {2, 0, 0});
  g->transform().SetLocalScale({2, 1, 1});
  g->transform().SetRotation(AngleAxis(90, Vec3::up));
  auto* box = Box(g, {1, 1, 3});
  Bounds b = box->bounds();
  // Size (2, 1, 3) turned a quarter about y: 3 along x, 2 along z.
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
  float d = -1;
  // The box spans x 0.5 to 3.5, so a ray from -5 meets it after 5.5. The misses are a ray at z =
  // 1.5, beyond the half depth of 1, and one pointing away.
  EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, Vec3::right), &d));
  EXPECT_NEAR(d, 5.5f, 1e-4f);
  EXPECT_FALSE(b.IntersectRay(Ray({-5, 0, 1.5f}, Vec3::right)));
  EXPECT_FALSE(b.IntersectRay(Ray({-5, 0, 0}, Vec3::left)));
  auto* s = Sphere(Object("s", {0, 3, 0}), 0.5f);
  s->transform().SetLocalScale({1, 3, 2});
  // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 3 = 1.5 even along
  // x, where the scale is 1.
  EXPECT_NEAR(s->bounds().extents.x, 1.5f, 1e-5f);
}

TEST_F(QueryTest, MeshHitReportsTheTriangleAndItsInterpolatedTextureCoordinate) {
  // A 2x2 quad in the xz plane, uv (0,0) at (-1,-1) to (1,1) at (1,1), scaled twice.
  auto quad = std::make_shared<TriangleMesh>();
  quad->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  quad->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  quad->indices = {0, 1, 2, 0, 2, 3};
  GameObject* g = Object("quad", {10, 0, 0});
  g->transform().SetLocalScale({2, 1, 2});
  g->AddComponent<MeshCollider>()->mesh = quad;
  struct Case {
    Vector3 at;
    Vector2 uv;
    int triangle;
  };
  // In mesh space u = (x + 1) / 2 and v = (z + 1) / 2. World (11, 0, -1) is (0.5, -0.5) there,
  // after taking off the offset of 10 and the scale of 2, which gives uv (0.75, 0.25). Triangle 0
  // covers the half where x is at least z, so this point belongs to it.
  const Case cases[] = {
      {{10, 0, 0}, {0.5f, 0.5f}, -1},  // on the shared edge: either triangle
      {{11, 0, -1}, {0.75f, 0.25f}, 0},
      {{9, 0, 1}, {0.25f, 0.75f}, 1},
      {{11.8f, 0, 1.8f}, {0.95f, 0.95f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.at + Vector3(0, 5, 0), Vec3::down, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // A triangle of -1 marks points on the diagonal that both triangles share, where either index
    // is acceptable.
    if (c.triangle >= 0) {
      EXPECT_EQ(hit.triangleIndex, c.triangle);
    }
  }
  RaycastHit miss;
  // The scaled quad ends at x = 12.
  EXPECT_FALSE(Physics::Raycast(Vector3(12.5f, 5, 0), Vec3::down, miss));
}

TEST_F(QueryTest, ObjectsMarkedDestroyedAreLeftOutOfQueriesAtOnce) {
  Lane();
  // No step runs between Destroy and the queries, so the mark alone must hide the object.
  world.Destroy(world.Find("zone"));
  EXPECT_EQ(FirstHit(), "near");
  EXPECT_EQ(Physics::RaycastAll(Ray(Vector3(0), Vec3::forward)).size(), 2u);
}

TEST_F(QueryTest, CollidersAddedOrMovedInFrameCodeAreSeenByTheNextQuery) {
  GameObject* g = Object("wall", {0, 0, 5});
  Box(g, Vector3(1));
  EXPECT_EQ(FirstHit(), "wall");
  g->transform().SetPosition({0, 0, -5});
  EXPECT_EQ(FirstHit(), "none");
  g->transform().SetPosition({0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

  // Without auto sync, queries see the last step until SyncTransforms.
  Physics::SetAutoSyncTransforms(false);
  g->transform().SetPosition({0, 0, 4});
  ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit));
  // The transform says 4 but the query still sees the box at 2, with its front at 1.5. After
  // SyncTransforms the front is at 4 - 0.5 = 3.5.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  Box(Object("late", {0, 0, 1}), Vector3(1));
  // The new box is nearer than the wall but is not seen yet with auto sync off; the step below
  // brings it in.
  EXPECT_EQ(FirstHit(), "wall");
  Steps(1);
  EXPECT_EQ(FirstHit(), "late");
}

TEST_F(QueryTest, OverlapSphereAndSphereCastFindShapesNotJustBounds) {
  Lane();
  // Touches the zone (z 2..4) but not the near wall (z 5.75..6.25).
  auto found = Physics::OverlapSphere({0, 0, 4.5f}, 0.9f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name(), "zone");
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4.5f}, 0.9f, Physics::kAllLayers, QueryTriggerInteraction::Ignore).empty());
  // A sphere far off a rotated box's corner is inside the box's bounds but not the box.
  GameObject* diamond = Object("diamond", {20, 0, 0});
  diamond->transform().SetRotation(AngleAxis(45, Vec3::up));
  Box(diamond, Vector3(2));
  // The box's corners point along x and z, 1.41 from its centre, so an offset of (1.2, 1.2) is
  // within the bounds. Measured towards the face it is 1.70 away, while the face is at 1, so a
  // radius of 0.1 cannot reach it.
  EXPECT_TRUE(Physics::OverlapSphere({21.2f, 0, 1.2f}, 0.1f).empty());
  EXPECT_EQ(Physics::OverlapSphere({20.5f, 0, 0.5f}, 0.1f).size(), 1u);

  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vector3(0), 0.5f, Vec3::forward, hit, 100, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  // The distance is how far the sphere's centre travels, 5.75 - 0.5 = 5.25, while the point lies
  // on the wall itself.
  EXPECT_NEAR(hit.distance, 5.25f, 1e-2f);
  EXPECT_NEAR(hit.point.z, 5.75f, 1e-2f);
  // Passes beside the thin walls' edge for a ray, but a fat sphere clips it.
  EXPECT_FALSE(Physics::Raycast(Vector3(1.3f, 0, 0), Vec3::forward, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::SphereCast(Vector3(1.3f, 0, 0), 0.5f, Vec3::forward, hit, 100, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
}

}  // namespace
}  // namespace tf::test
