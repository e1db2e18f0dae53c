/*
 * Steps ParticleSystem by hand and checks particle counts, start values and the playing, emitting
 * and alive flags. Most tests take a stopped system from MakeSystem, set its fields, start it with
 * Play or Emit, and advance it with Simulate, so the elapsed time is known and the counts can be
 * worked out. The last test leaves the stepping to the world's frame loop instead. Particles
 * outlive a plain Stop, so the flags depend on both the emission state and the particles still
 * living.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }

  // A system that does nothing until told: no automatic start, no rate. Fields are set before
  // activation, as a scene load does.
  ParticleSystem* MakeSystem() {
    // Without the batch, AddComponent would activate the system at once with the default
    // playOnAwake, and it would already be playing, as the Fountain object in the last test is.
    world.BeginActivationBatch();
    GameObject* go = world.CreateObject("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->startLifetime = MinMaxFloat(1.0f);
    // A fixed non-zero seed makes the random start values repeat, and two systems made here draw
    // the same sequence.
    ps->randomSeed = 7;
    world.EndActivationBatch();
    return ps;
  }
  World world;
};

TEST_F(ParticleTest, EmitAliveStopAndClearCounts) {
  ParticleSystem* ps = MakeSystem();
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(12);
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_TRUE(ps->IsAlive()) << "emitted particles keep a stopped system alive";
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 12);
  ps->Simulate(0.6f);  // past the 1 s lifetime
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  // 20 per second over the 0.5 s step gives the 10 expected below.
  ps->rateOverTime = 20;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Stop();  // stop emitting: what is there lives on
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  // The oldest particle is now at most 0.75 s old, inside its 1 s lifetime, so all ten remain. The
  // next full second takes even the youngest past it.
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_TRUE(ps->IsAlive());
  ps->Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying()) << "a stopped system stops playing with its last particle";

  ps->Play();
  ps->Simulate(0.5f);
  ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, BurstsFireOncePerCycleAndOneShotsEnd) {
  ParticleSystem* ps = MakeSystem();
  ps->duration = 1;
  ps->startLifetime = MinMaxFloat(10.0f);
  // Each entry is a time in the cycle and a count, so one full cycle adds 8. The 10 s lifetime
  // outlasts the 3.1 s simulated here, which means the counts only ever add up.
  ps->bursts = {{0, 5}, {0.5f, 3}};
  ps->looping = true;
  ps->Play();
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 5) << "a burst at 0 fires on the first step";
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 8);
  // Time goes from 0.6 to 1.1, past the cycle start at 1.0, so the burst of 5 fires again: 8 + 5 =
  // 13.
  ps->Simulate(0.5f);  // into the second cycle
  EXPECT_EQ(ps->particleCount(), 13);
  // One long step crossing two more cycles fires each of their bursts once.
  ps->Simulate(2.0f);
  // From 1.1 to 3.1: 3 at 1.5, then 5 at 2.0 and 3 at 2.5, then 5 at 3.0, which makes 29.
  EXPECT_EQ(ps->particleCount(), 13 + 3 + 8 + 5);

  ParticleSystem* once = MakeSystem();
  once->duration = 1;
  once->looping = false;
  once->bursts = {{0, 4}};
  once->startLifetime = MinMaxFloat(0.5f);
  once->Play();
  once->Simulate(0.25f);
  EXPECT_EQ(once->particleCount(), 4);
  once->Simulate(1.0f);  // cycle over, particles dead
  EXPECT_FALSE(once->isEmitting());
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(once->IsAlive());
}

TEST_F(ParticleTest, RateEmitsFractionsAcrossFramesAndRespectsTheCap) {
  ParticleSystem* ps = MakeSystem();
  ps->rateOverTime = 30;
  ps->startLifetime = MinMaxFloat(100.0f);
  ps->Play();
  // Each step is worth 30 / 60 = half a particle. The fraction has to carry over between steps, or
  // nothing would ever be emitted.
  for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  // Another second would bring the count to about 60, and with 100 s lifetimes none die, so only
  // the cap can hold it at 35.
  ps->maxParticles = 35;
  for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60);
  EXPECT_EQ(ps->particleCount(), 35);
}

TEST_F(ParticleTest, StartValuesShapesGravityAndLifetimeCurves) {
  ParticleSystem* ps = MakeSystem();
  ps->shape = ParticleShape::Sphere;
  ps->radius = 2;
  ps->startSpeed = MinMaxFloat(1.0f, 3.0f);
  ps->startSize = MinMaxFloat(0.5f);
  ps->gravityModifier = 1;
  // Moved away from the origin so that the distance check shows the sphere is centred on the
  // object.
  ps->transform().SetPosition({10, 0, 0});
  ps->Emit(200);
  float minSpeed = 1e9f, maxSpeed = 0;
  for (const Particle& p : ps->particles()) {
    EXPECT_LE(Distance(p.position, {10, 0, 0}), 2.0f + 1e-4f);
    float s = Magnitude(p.velocity);
    minSpeed = std::min(minSpeed, s);
    maxSpeed = std::max(maxSpeed, s);
    EXPECT_EQ(p.startSize, 0.5f);
  }
  EXPECT_GE(minSpeed, 1.0f - 1e-4f);
  EXPECT_LE(maxSpeed, 3.0f + 1e-4f);
  EXPECT_GT(maxSpeed - minSpeed, 1.0f) << "random between two spreads the values";
  // Copied before the step, because Simulate changes the stored velocity. The particle survives
  // the 0.5 s step, so index 0 still refers to it.
  Vector3 v0 = ps->particles()[0].velocity;
  ps->Simulate(0.5f);
  EXPECT_NEAR(ps->particles()[0].velocity.y - v0.y, -9.81f * 0.5f, 1e-3f);

  // A cone along +z sends everything forward within its angle.
  ParticleSystem* cone = MakeSystem();
  cone->shape = ParticleShape::Cone;
  cone->coneAngle = 30;
  cone->Emit(100);
  // A direction within 30 degrees of the axis has a dot product with it of at least cos 30, about
  // 0.866.
  for (const Particle& p : cone->particles())
    EXPECT_GE(Dot(Normalized(p.velocity), Vec3::forward), std::cos(30 * kDeg2Rad) - 1e-4f);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  ParticleSystem* a = MakeSystem();
  ParticleSystem* b = MakeSystem();
  a->startSpeed = b->startSpeed = MinMaxFloat(0.0f, 5.0f);
  a->Emit(20);
  b->Emit(20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
  // Seed 0 draws from tf::Random, so seeding that repeats a run.
  a->randomSeed = b->randomSeed = 0;
  // Emptied so that indices 0 to 4 below are newly emitted particles and not the earlier twenty.
  a->Clear();
  b->Clear();
  Random::InitState(99);
  a->Play();
  a->Emit(5);
  // The generator is shared, and a's draws have moved it on. Without seeding it again, b would
  // continue from there and get other values.
  Random::InitState(99);
  b->Play();
  b->Emit(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

TEST_F(ParticleTest, PlayOnAwakeAndTheFrameLoopDriveIt) {
  world.AddModule<RenderModule>();
  GameObject* go = world.CreateObject("Fountain");
  auto* ps = go->AddComponent<ParticleSystem>();
  // Set after the system has started, and still used by the frames that follow: 60 per second over
  // 30 / 60 s gives about 30.
  ps->rateOverTime = 60;
  EXPECT_TRUE(ps->isPlaying());
  world.StepFrames(30, 1.0f / 60);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  world.time().timeScale = 0;
  int held = ps->particleCount();
  world.StepFrames(10, 1.0f / 60);
  EXPECT_EQ(ps->particleCount(), held) << "scaled time: a paused game freezes particles";
  Bounds b = ps->bounds();
  EXPECT_GT(b.size().z, 0);
}

}  // namespace
}  // namespace tf
