/*
 * Checks that world and local values stay consistent as objects are moved, reparented and
 * deactivated. Each test builds a small hierarchy in its own World and compares positions and
 * directions within 1e-4 per axis, since rotations leave rounding errors.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, WorldValuesFollowParentsAndInverseUndoes) {
  World world;
  GameObject* p = world.CreateObject("p");
  p->transform().SetPosition({1, 0, 0});
  p->transform().SetLocalEulerAngles({0, 90, 0});
  p->transform().SetLocalScale({2, 2, 2});
  GameObject* c = world.CreateObject("c", &p->transform());
  c->transform().SetLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then translation: (0,0,1) doubles to (0,0,2), the yaw of 90
  // turns it to (2,0,0), and the parent's position makes it (3,0,0).
  ExpectNear(c->transform().position(), {3, 0, 0});
  ExpectNear(c->transform().forward(), {1, 0, 0});
  ExpectNear(p->transform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});
  // Moving the parent moves the cached child.
  p->transform().SetPosition({0, 0, 0});
  ExpectNear(c->transform().position(), {2, 0, 0});
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
  World world;
  GameObject* a = world.CreateObject("a");
  a->transform().SetPosition({5, 0, 0});
  GameObject* b = world.CreateObject("b");
  b->transform().SetPosition({1, 1, 1});
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().position(), {1, 1, 1});
  // The world position is kept, so the local one absorbs the parent's offset: 1 - 5 = -4.
  ExpectNear(b->transform().localPosition(), {-4, 1, 1});
  // Detaching with true makes the local position (1,1,1) again; attaching with false then keeps
  // that local value, giving 5 + 1 = 6 in the world.
  b->transform().SetParent(nullptr, true);
  b->transform().SetParent(&a->transform(), false);
  ExpectNear(b->transform().position(), {6, 1, 1});
}

TEST(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  Log::SetEchoToStderr(false);
  World world;
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b", &a->transform());
  // Accepting this would make a cycle, with each object the other's ancestor.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "own descendant"));
}

TEST(TransformTest, ReparentingUnderInactiveParentDisables) {
  World world;
  GameObject* off = world.CreateObject("off");
  off->SetActive(false);
  GameObject* b = world.CreateObject("b");
  EXPECT_TRUE(b->activeInHierarchy());
  b->transform().SetParent(&off->transform());
  EXPECT_FALSE(b->activeInHierarchy());
  // b's own active flag was never cleared, so leaving the inactive parent is enough to bring it
  // back.
  b->transform().SetParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
}

TEST(TransformTest, LookAtFacesTarget) {
  World world;
  GameObject* a = world.CreateObject("a");
  a->transform().LookAt(Vector3(0, 0, -5));
  ExpectNear(a->transform().forward(), {0, 0, -1});
}

}  // namespace
}  // namespace tf
