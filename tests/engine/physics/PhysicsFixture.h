// A World with the physics module, helpers that build bodies and colliders in one line, and a
// component that records every trigger and collision callback it receives as "id.event(other)".
#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tf::test {

// The function-local static in an inline function gives the whole test program one list. Recorders
// on different objects therefore write to it in the order their callbacks run, and it outlives
// each test, so SetUp has to empty it.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class ContactRecorder : public Component {
  TF_COMPONENT(ContactRecorder)
 public:
  std::string id;
  // Runs after the event is logged; tests use it to destroy or deactivate inside a callback.
  std::function<void(const std::string& event, Collider& other)> then;
  std::vector<Collision> collisions;  // every collision callback's argument, in order

  void OnTriggerEnter(Collider& o) override { Log("triggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Log("triggerStay", o); }
  void OnTriggerExit(Collider& o) override { Log("triggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { Log("collisionEnter", *c.collider, &c); }
  void OnCollisionStay(const Collision& c) override { Log("collisionStay", *c.collider, &c); }
  void OnCollisionExit(const Collision& c) override { Log("collisionExit", *c.collider, &c); }

 private:
  // All six callbacks end here. Trigger events pass no Collision, so only collision events add to
  // collisions, as copies that outlast the call. The hook comes last because it may destroy the
  // object: no member is touched after it returns. An empty std::function would throw if called,
  // hence the test.
  void Log(const std::string& ev, Collider& other, const Collision* c = nullptr) {
    Events().push_back(id + "." + ev + "(" + other.gameObject().name() + ")");
    if (c) collisions.push_back(*c);
    if (then) then(ev, other);
  }
};

// Events of one recorder, with runs of the same entry folded: "a.triggerStay(t)*3".
inline std::vector<std::string> Folded(const std::string& id) {
  std::vector<std::pair<std::string, int>> runs;
  for (const std::string& e : Events()) {
    // rfind with position 0 can match only at the start, so this is a prefix test. The dot keeps
    // id "a" from also taking the entries of "ab".
    if (e.rfind(id + ".", 0) != 0) continue;
    // Entries of other recorders were skipped above, so they do not break a run. An entry that
    // comes back after a different one starts a new run, which keeps the order visible.
    if (!runs.empty() && runs.back().first == e)
      ++runs.back().second;
    else
      runs.push_back({e, 1});
  }
  std::vector<std::string> out;
  for (auto& [e, n] : runs) out.push_back(n == 1 ? e : e + "*" + std::to_string(n));
  return out;
}

// Compares whole entries, id included, such as "a.triggerEnter(t)"; each match adds 1.
inline int CountEvents(const std::string& entry) {
  int n = 0;
  for (const std::string& e : Events()) n += e == entry;
  return n;
}

// Base for the physics tests. GoogleTest builds a new fixture, and so a new world, for each test,
// while the log and event list are shared and are cleared in SetUp. A derived class that overrides
// SetUp must call this one, or physics stays null and the world has no physics module.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    Events().clear();
    physics = world.AddModule<PhysicsWorld>();
  }

  static constexpr float kDt = 0.02f;
  void Steps(int n) { world.StepFrames(n, kDt); }

  // pos is a world position even when a parent is given, because it is set after parenting.
  GameObject* Object(const std::string& name, const Vector3& pos = Vector3(0), Transform* parent = nullptr) {
    GameObject* g = world.CreateObject(name, parent);
    g->transform().SetPosition(pos);
    return g;
  }
  Rigidbody* Body(GameObject* g, float mass = 1, bool gravity = true) {
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    rb->angularDrag = 0;
    return rb;
  }
  SphereCollider* Sphere(GameObject* g, float radius = 0.5f, bool trigger = false) {
    auto* c = g->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
  }
  BoxCollider* Box(GameObject* g, const Vector3& size = Vector3(1), bool trigger = false) {
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  // A static floor whose top is at y = 0.
  BoxCollider* Floor(const std::string& name = "floor") {
    GameObject* g = Object(name, Vector3(0, -0.5f, 0));
    return Box(g, Vector3(40, 1, 40));
  }
  ContactRecorder* Record(GameObject* g, const std::string& id) {
    auto* r = g->AddComponent<ContactRecorder>();
    r->id = id;
    return r;
  }

  World world;
  PhysicsWorld* physics = nullptr;
};

}  // namespace tf::test
