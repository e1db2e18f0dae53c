// Fixed step cost of the physics module against the same bodies in a bare Bullet world: 200
// dynamic spheres rolling on a plane through 50 trigger boxes. BM_SideBySide times both in one
// run and reports engine_us, bullet_us and overhead_pct (the module's share above Bullet).
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Both scenes are built from these counts and from the position and velocity functions below, so a
// change here alters the two sides alike.
constexpr int kSpheres = 200;
constexpr int kTriggers = 50;
// At 0.02 s a step, the 300 steps of a scene cover 6 simulated seconds.
constexpr float kDt = 0.02f;
constexpr int kStepsPerScene = 300;  // rebuilt (untimed) after this many steps
// Bullet multiplies the two frictions; the module averages 0.6 and 0.6. Same contact friction:
constexpr float kFriction = 0.7745967f;

// Rows of 20, each row 0.3 higher than the last; the integer division picks the row. Sphere 45 is
// column 5 of row 2, at (-7.5, 1.1, -4.5). The spacing of 1.5 exceeds the diameter of 1, so no
// spheres overlap at the start, and the first row just touches the plane's top at y = 0.
tf::Vector3 SpherePos(int i) { return {(i % 20) * 1.5f - 15.0f, 0.5f + (i / 20) * 0.3f, (i / 20) * 1.5f - 7.5f}; }
tf::Vector3 SphereVel(int i) { return {((i * 7) % 5 - 2) * 0.8f, 0, ((i * 3) % 5 - 2) * 0.8f}; }
// Five rows of ten boxes, 3 apart and 2 wide, which leaves gaps of 1 where a sphere can leave one
// trigger before entering the next. Centred at y = 1, they stand on the plane.
tf::Vector3 TriggerPos(int i) { return {(i % 10) * 3.0f - 15.0f, 1.0f, (i / 10) * 3.0f - 7.5f}; }

// Gives each sphere a receiver for trigger events, so delivering them is part of the module's
// measured cost. The bare scene has no counterpart.
class TriggerCounter : public tf::Component {
  TF_COMPONENT(TriggerCounter)
 public:
  int enters = 0;
  void OnTriggerEnter(tf::Collider&) override { ++enters; }
};

// Build must run before Step, since physics is null until then. The pointer belongs to the world
// and is replaced with it on each rebuild.
struct EngineScene {
  std::unique_ptr<tf::World> world;
  tf::PhysicsWorld* physics = nullptr;
  int steps = 0;

  void Build() {
    world = std::make_unique<tf::World>();
    physics = world->AddModule<tf::PhysicsWorld>();
    tf::GameObject* plane = world->CreateObject("plane");
    plane->transform().SetPosition({0, -0.5f, 0});
    // Full extents here, where Bullet's box shape takes half extents: 100 x 1 x 100 matches the
    // (50, 0.5, 50) in BareScene. Centred at y = -0.5, its top lies at y = 0.
    plane->AddComponent<tf::BoxCollider>()->size = {100, 1, 100};
    for (int i = 0; i < kTriggers; ++i) {
      tf::GameObject* t = world->CreateObject("trigger");
      t->transform().SetPosition(TriggerPos(i));
      auto* box = t->AddComponent<tf::BoxCollider>();
      box->size = {2, 2, 2};
      box->isTrigger = true;
    }
    for (int i = 0; i < kSpheres; ++i) {
      tf::GameObject* s = world->CreateObject("sphere");
      s->transform().SetPosition(SpherePos(i));
      auto* rb = s->AddComponent<tf::Rigidbody>();
      // Matches the bare bodies, whose damping is zero by default in Bullet's construction info.
      rb->angularDrag = 0;
      rb->SetVelocity(SphereVel(i));
      s->AddComponent<tf::SphereCollider>()->radius = 0.5f;
      s->AddComponent<TriggerCounter>();
    }
    steps = 0;
  }
  // Calls the module directly instead of stepping the world, so the rest of a frame's work stays
  // out of the measurement.
  void Step() { physics->FixedStep(*world, kDt); }
};

// The same bodies made with Bullet alone. Bullet keeps raw pointers to the objects and shapes it
// is given, so this struct holds them for as long as the world simulates them.
struct BareScene {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btBoxShape> planeShape, triggerShape;
  std::unique_ptr<btSphereShape> sphereShape;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  int steps = 0;

  void Build() {
    // The old world still points at the objects, so they are taken out before being freed. Going
    // from the end is needed because a removal shrinks the array and may move its last element
    // into the gap.
    if (world)
      for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    objects.clear();
    // The old world goes before the dispatcher, broadphase and solver it refers to are replaced
    // below.
    world.reset();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Set explicitly because Bullet's own default is -10.
    world->setGravity(btVector3(0, -9.81f, 0));
    planeShape = std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50));
    triggerShape = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
    sphereShape = std::make_unique<btSphereShape>(0.5f);
    // A mass of 0 makes the body static in Bullet.
    auto plane = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, planeShape.get()));
    plane->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    plane->setFriction(kFriction);
    world->addRigidBody(plane.get());
    objects.push_back(std::move(plane));
    for (int i = 0; i < kTriggers; ++i) {
      auto t = std::make_unique<btCollisionObject>();
      t->setCollisionShape(triggerShape.get());
      // Overlaps are still detected, but the boxes push nothing away, as a trigger should.
      t->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      tf::Vector3 p = TriggerPos(i);
      t->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      world->addCollisionObject(t.get());
      objects.push_back(std::move(t));
    }
    btVector3 inertia;
    // For mass 1 and radius 0.5 this gives 0.4 * 1 * 0.25 = 0.1 on each axis. With zero inertia
    // Bullet would not let contacts turn the spheres, and they would slide instead of roll.
    sphereShape->calculateLocalInertia(1, inertia);
    for (int i = 0; i < kSpheres; ++i) {
      auto s = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, sphereShape.get(), inertia));
      tf::Vector3 p = SpherePos(i), v = SphereVel(i);
      s->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      s->setLinearVelocity(btVector3(v.x, v.y, v.z));
      s->setFriction(kFriction);
      s->setSleepingThresholds(0.1f, 0.1f);  // as the module sets them
      world->addRigidBody(s.get());
      objects.push_back(std::move(s));
    }
    steps = 0;
  }
  // With 0 as the substep limit, Bullet takes one step of exactly kDt instead of saving up time
  // for its own fixed step.
  void Step() { world->stepSimulation(kDt, 0); }
};

// Works with either scene, as both have steps, Build and Step. The timer is paused during a
// rebuild, so only stepping is charged.
template <typename Scene>
void Advance(benchmark::State& state, Scene& scene) {
  if (scene.steps++ >= kStepsPerScene) {
    state.PauseTiming();
    scene.Build();
    state.ResumeTiming();
  }
  scene.Step();
}

void BM_EngineFixedStep(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  EngineScene scene;
  scene.Build();
  for (auto _ : state) Advance(state, scene);
}
BENCHMARK(BM_EngineFixedStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
  BareScene scene;
  scene.Build();
  for (auto _ : state) Advance(state, scene);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// One ray down through the pile per iteration, with and without the per-query sync.
void BM_Raycast(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  EngineScene scene;
  scene.Build();
  // One simulated second, so the rays meet spheres that have already moved from their starting
  // places.
  for (int i = 0; i < 50; ++i) scene.Step();
  scene.physics->SetAutoSyncTransforms(state.range(0) != 0);
  tf::RaycastHit hit;
  int i = 0, hits = 0;
  for (auto _ : state) {
    // Rays start 5 above the spheres' initial positions, not their current ones. A ray that misses
    // the spheres still reaches the plane within its length of 100, and the triggers are ignored.
    tf::Vector3 p = SpherePos(i++ % kSpheres);
    hits += scene.physics->Raycast(tf::Ray(p + tf::Vector3(0, 5, 0), tf::Vec3::down), hit, 100, ~0,
                                   tf::QueryTriggerInteraction::Ignore);
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Arg(1)->Arg(0)->ArgName("autoSync")->Unit(benchmark::kMicrosecond);

// Both worlds stepped alternately in the same loop, so machine noise hits them alike.
void BM_SideBySide(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  EngineScene engine;
  BareScene bare;
  engine.Build();
  bare.Build();
  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, bareSeconds = 0;
  int64_t n = 0;
  for (auto _ : state) {
    // The engine's step count decides for both, so the two scenes are rebuilt together and stay at
    // the same step. The rebuild falls outside the clock readings below.
    if (engine.steps++ >= kStepsPerScene) {
      engine.Build();
      bare.Build();
      // Build has set both counts to 0; starting from 1 counts the step taken just below, so each
      // scene gets exactly 300.
      engine.steps = bare.steps = 1;
    }
    auto t0 = Clock::now();
    engine.Step();
    auto t1 = Clock::now();
    bare.Step();
    auto t2 = Clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++n;
  }
  if (n > 0) {
    state.counters["engine_us"] = engineSeconds / n * 1e6;
    state.counters["bullet_us"] = bareSeconds / n * 1e6;
    // At 60 us for the module and 50 us for Bullet this gives 20. A negative value means the
    // module was faster.
    state.counters["overhead_pct"] = (engineSeconds / bareSeconds - 1.0) * 100.0;
  }
}
// The benchmark's own time column covers both steps and the rebuilds, so the comparison is in the
// counters, averaged over at least three seconds.
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
