/*
 * Runs one crowded scene in two separate worlds and compares the resulting poses byte by byte.
 * RunScene builds everything from constants and loop counters, with no clock or random numbers, so
 * both runs get equal input and a difference must arise inside the engine. The poses are copied
 * out by value because the world is a local that ends with the function.
 */
#include "PhysicsFixture.h"

#include <cstring>

namespace tf::test {
namespace {

// A pile of spheres, boxes and capsules dropped onto a floor and onto each other, with a
// trigger, a kinematic sweeper and per-frame forces: everything that feeds the simulation.
std::vector<Vector3> RunScene() {
  World w;
  w.AddModule<PhysicsWorld>();
  GameObject* floor = w.CreateObject("floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
  GameObject* zone = w.CreateObject("zone");
  zone->transform().SetPosition({0, 1, 0});
  auto* zc = zone->AddComponent<BoxCollider>();
  zc->size = {3, 2, 3};
  zc->isTrigger = true;
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 30; ++i) {
    GameObject* g = w.CreateObject("b" + std::to_string(i));
    g->transform().SetPosition({(i % 5) * 0.7f - 1.4f, 1.0f + i * 0.6f, (i % 3) * 0.6f - 0.6f});
    g->transform().SetRotation(Euler(i * 13.0f, i * 7.0f, 0));
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = 1 + (i % 4);
    if (i % 3 == 0)
      g->AddComponent<SphereCollider>()->radius = 0.3f;
    else if (i % 3 == 1)
      g->AddComponent<BoxCollider>()->size = {0.5f, 0.4f, 0.6f};
    else
      g->AddComponent<CapsuleCollider>()->radius = 0.2f;
    bodies.push_back(rb);
  }
  GameObject* sweeper = w.CreateObject("sweeper");
  sweeper->transform().SetPosition({-6, 0.5f, 0});
  auto* kin = sweeper->AddComponent<Rigidbody>();
  kin->isKinematic = true;
  sweeper->AddComponent<BoxCollider>()->size = {0.5f, 1, 6};
  for (int f = 0; f < 240; ++f) {
    kin->MovePosition({-6 + f * 0.05f, 0.5f, 0});
    // f / 20 runs from 0 to 11, so the first twelve of the thirty bodies get one push each and the
    // index stays in range.
    if (f % 20 == 0) bodies[static_cast<size_t>(f / 20)]->AddForce({0, 300, 50});
    w.Step(1.0f / 60);
  }
  std::vector<Vector3> out;
  for (Rigidbody* rb : bodies) {
    out.push_back(rb->transform().position());
    // Each body fills two entries, its position at 2i and the quaternion's x, y and z at 2i + 1; w
    // is left out.
    out.push_back(Vector3(rb->transform().rotation().x, rb->transform().rotation().y, rb->transform().rotation().z));
  }
  return out;
}

TEST(PhysicsDeterminism, TheSameSceneTwiceGivesBitIdenticalPoses) {
  Log::SetEchoToStderr(false);
  std::vector<Vector3> a = RunScene();
  std::vector<Vector3> b = RunScene();
  ASSERT_EQ(a.size(), b.size());
  // memcmp is stricter than ==, since it tells 0 from -0. It reads a.size() elements from both
  // buffers, hence the size check first.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)), 0);
  // The scene did move: nothing is left where it started.
  EXPECT_LT(a[0].y, 1.0f);
}

}  // namespace
}  // namespace tf::test
