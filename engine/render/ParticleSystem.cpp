/*
 * Emits, ages and draws particles whose positions are kept in world space. AnimateStep() picks the
 * time step; Simulate() walks the emission cycle, spawns, then moves the particles and drops
 * expired ones; CollectDraws() turns what is left into one mesh of quads facing the view. These
 * steps share state_, and whatever changes the particle list has to clear boundsValid, or bounds()
 * keeps returning its cached box. The generator has to be seeded before a spawn draws from it,
 * which Play() and Emit() see to.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureGen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

// Built at the first call and shared by every system without materials, so a change to it would
// show in all of them.
std::shared_ptr<Material> DefaultParticleMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = std::make_shared<Material>("Particles");
    mat->name = "Default-Particle";
    mat->SetMainTexture(Assets::Get<Texture>("SoftDot"));
    return mat;
  }();
  return m;
}

}  // namespace

void MinMaxFloat::Fields(FieldTable<MinMaxFloat>& t) {
  t.Add("min", &MinMaxFloat::min);
  t.Add("max", &MinMaxFloat::max);
  t.Add("random", &MinMaxFloat::random);
}
void MinMaxColor::Fields(FieldTable<MinMaxColor>& t) {
  t.Add("min", &MinMaxColor::min);
  t.Add("max", &MinMaxColor::max);
  t.Add("random", &MinMaxColor::random);
}
void ParticleBurst::Fields(FieldTable<ParticleBurst>& t) {
  t.Add("time", &ParticleBurst::time);
  t.Add("count", &ParticleBurst::count);
}

void ParticleSystem::Fields(FieldTable<ParticleSystem>& t) {
  t.Add("duration", &ParticleSystem::duration);
  t.Add("looping", &ParticleSystem::looping);
  t.Add("playOnAwake", &ParticleSystem::playOnAwake);
  t.Add("startLifetime", &ParticleSystem::startLifetime);
  t.Add("startSpeed", &ParticleSystem::startSpeed);
  t.Add("startSize", &ParticleSystem::startSize);
  t.Add("startRotation", &ParticleSystem::startRotation);
  t.Add("startColor", &ParticleSystem::startColor);
  t.Add("gravityModifier", &ParticleSystem::gravityModifier);
  t.Add("maxParticles", &ParticleSystem::maxParticles);
  t.Add("randomSeed", &ParticleSystem::randomSeed);
  t.Add("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  t.Add("rateOverTime", &ParticleSystem::rateOverTime);
  t.Add("bursts", &ParticleSystem::bursts);
  t.AddEnum("shape", &ParticleSystem::shape,
            {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}, {"Box", ParticleShape::Box}});
  t.Add("radius", &ParticleSystem::radius);
  t.Add("coneAngle", &ParticleSystem::coneAngle);
  t.Add("boxSize", &ParticleSystem::boxSize);
  t.Add("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  t.Add("colorStart", &ParticleSystem::colorStart);
  t.Add("colorEnd", &ParticleSystem::colorEnd);
  t.Add("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  t.Add("sizeStart", &ParticleSystem::sizeStart);
  t.Add("sizeEnd", &ParticleSystem::sizeEnd);
  t.Add("materials", &ParticleSystem::sharedMaterials);
  t.Add("sortingOrder", &ParticleSystem::sortingOrder);
}

void ParticleSystem::Seed() {
  uint32_t s = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : Random::NextU32();
  // A xorshift state of zero stays zero for good, so a zero draw is replaced by a fixed nonzero
  // value.
  state_->rng = s != 0 ? s : 0x9E3779B9u;
  state_->seeded = true;
}

float ParticleSystem::NextFloat() {
  // xorshift32: small, fast and the same everywhere.
  uint32_t& x = state_->rng;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1): the largest
  // is 16777215 / 16777216.
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::Sample(const MinMaxFloat& v) {
  // A constant takes no number from the generator, so switching `random` on or off shifts every
  // later draw of a seeded run.
  return v.random ? LerpUnclamped(v.min, v.max, NextFloat()) : v.min;
}

Color ParticleSystem::Sample(const MinMaxColor& v) {
  return v.random ? LerpColor(v.min, v.max, NextFloat()) : v.min;
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake && !state_->started) Play();
  // Set whether or not Play() ran, so disabling and enabling the object again does not restart the
  // effect.
  state_->started = true;
}

void ParticleSystem::Play() {
  State& s = *state_;
  s.started = true;
  if (s.playing && s.emitting) return;
  // A system that stopped emitting but still has live particles counts as playing: it begins a new
  // cycle at time 0, keeps those particles and goes on with its random sequence instead of
  // reseeding.
  if (!s.playing) Seed();
  s.playing = true;
  s.emitting = true;
  s.time = 0;
  s.emitCarry = 0;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  State& s = *state_;
  s.emitting = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
    s.particles.clear();
    s.playing = false;
    // With particles left and no clearing, `playing` stays true until Simulate() has removed the
    // last one.
    s.boundsValid = false;
  } else if (s.particles.empty()) {
    s.playing = false;
  }
}

void ParticleSystem::Clear() {
  state_->particles.clear();
  state_->boundsValid = false;
}

bool ParticleSystem::IsAlive() const { return isEmitting() || !state_->particles.empty(); }

void ParticleSystem::Emit(int count) {
  // Covers a system that was never played. A later Play() from the stopped state seeds again.
  if (!state_->seeded) Seed();
  for (int i = 0; i < count; ++i) Spawn();
  state_->boundsValid = false;
}

void ParticleSystem::Spawn() {
  State& s = *state_;
  // At the limit the particle is dropped, not postponed, and no random numbers are drawn for it. A
  // negative maxParticles counts as 0.
  if (static_cast<int>(s.particles.size()) >= std::max(0, maxParticles)) return;
  Vector3 localPos(0), localDir(0, 0, 1);
  switch (shape) {
    case ParticleShape::Sphere: {
      // Uniform direction, then a radius giving uniform volume density.
      float z = NextFloat() * 2 - 1, a = NextFloat() * 6.2831853f;
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      localDir = Vector3(r * std::cos(a), r * std::sin(a), z);
      // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands at
      // half the radius, which encloses an eighth of the volume.
      localPos = localDir * (radius * std::cbrt(NextFloat()));
      break;
    }
    case ParticleShape::Cone: {
      // The square root spreads points evenly over the base disc. A draw of 0.25 gives d = 0.5,
      // halfway to the rim, and with coneAngle 25 a tilt of 12.5 degrees.
      float a = NextFloat() * 6.2831853f, d = std::sqrt(NextFloat());
      Vector3 rim(std::cos(a), std::sin(a), 0);
      localPos = rim * (radius * d);
      // The spread grows towards the rim, so the cone opens by coneAngle at its edge.
      float tilt = Clamp(coneAngle, 0.0f, 90.0f) * kDeg2Rad * d;
      localDir = Vector3(rim.x * std::sin(tilt), rim.y * std::sin(tilt), std::cos(tilt));
      break;
    }
    case ParticleShape::Box:
      localPos = Vector3(NextFloat() - 0.5f, NextFloat() - 0.5f, NextFloat() - 0.5f) * boxSize;
      localDir = Vector3(0, 0, 1);
      break;
  }
  const Transform& t = transform();
  Particle p;
  p.position = t.TransformPoint(localPos);
  // Normalized so that startSpeed alone sets the speed.
  p.velocity = Normalized(t.TransformDirection(localDir)) * Sample(startSpeed);
  // The floor keeps age / lifetime in CollectDraws() from dividing by zero.
  p.lifetime = std::max(1e-3f, Sample(startLifetime));
  p.startSize = Sample(startSize);
  p.startColor = Sample(startColor);
  p.rotation = Sample(startRotation);
  s.particles.push_back(p);
}

void ParticleSystem::FireBursts(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to)
      for (int i = 0; i < b.count; ++i) Spawn();
}

void ParticleSystem::AnimateStep(float dt) {
  Simulate(useUnscaledTime ? gameObject().world().time().unscaledDeltaTime : dt);
}

void ParticleSystem::Simulate(float dt) {
  State& s = *state_;
  if (dt < 0) dt = 0;
  if (s.playing && s.emitting) {
    // The floor also keeps the loop below finite: a looping cycle of length 0 would give steps of
    // 0 and never use up `remaining`.
    float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    // Walk cycle by cycle so bursts and the end of a one-shot cycle land where they belong.
    do {
      float step = std::min(remaining, cycle - s.time);
      float from = s.time, to = s.time + step;
      // Bursts fire in [from, to): one at 0 fires on the first frame of each cycle.
      if (step > 0) FireBursts(from, to);
      // The fraction carries over between steps, so low rates still emit. At 10 per second, a step
      // of 0.25 s makes 2.5: two spawn and 0.5 stays, and the next such step makes 3.
      s.emitCarry += std::max(0.0f, rateOverTime) * step;
      int n = static_cast<int>(std::floor(s.emitCarry));
      s.emitCarry -= static_cast<float>(n);
      for (int i = 0; i < n; ++i) Spawn();
      s.time = to;
      remaining -= step;
      if (s.time >= cycle) {
        if (looping) {
          // The rest of dt runs on into the new cycle: with duration 5, time 4 and dt 3, one
          // second finishes this cycle and two go to the next.
          s.time = 0;
        } else {
          s.emitting = false;
          break;
        }
      }
    } while (remaining > 1e-7f);
  }
  // From here on the code runs whether or not the system is playing, so particles from Emit() or
  // left after Stop() still move and expire.
  Vector3 gravity = gameObject().world().ActiveScene().settings.gravity * gravityModifier;
  auto& ps = s.particles;
  size_t w = 0;
  for (size_t i = 0; i < ps.size(); ++i) {
    // Survivors are packed to the front in their old order. w never passes i, so no unread
    // particle is overwritten.
    Particle p = ps[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Velocity changes before position, so the new speed already counts in this step.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ps[w++] = p;
  }
  ps.resize(w);
  if (s.playing && !s.emitting && ps.empty()) s.playing = false;
  s.boundsValid = false;
}

Bounds ParticleSystem::bounds() const {
  const State& s = *state_;
  if (s.boundsValid) return s.bounds;
  Bounds b(transform().position(), Vec3::zero);
  if (!s.particles.empty()) {
    Vector3 mn = s.particles[0].position, mx = mn;
    float size = 0;
    for (const Particle& p : s.particles) {
      mn = glm::min(mn, p.position);
      mx = glm::max(mx, p.position);
      size = std::max(size, std::fabs(p.startSize) * std::max(1.0f, sizeOverLifetime ? std::max(sizeStart, sizeEnd) : 1.0f));
    }
    b = Bounds::FromMinMax(mn, mx);
    // A quad may be rotated by any angle, so the margin uses its diagonal, side times the square
    // root of 2, rather than its side.
    b.Expand(size * 1.4142f);
  }
  // The cache is filled from a const method; Spawn() itself does not reset it, so its callers
  // must.
  auto& mut = const_cast<State&>(s);
  mut.bounds = b;
  mut.boundsValid = true;
  return b;
}

void ParticleSystem::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  State& s = *state_;
  if (s.particles.empty()) return;
  if (!s.mesh) {
    s.mesh = std::make_shared<Mesh>();
    s.mesh->name = name() + " particles";
  }
  size_t n = s.particles.size();
  std::vector<Vector3> v;
  std::vector<Vector3> nrm;
  std::vector<Vector2> uv;
  std::vector<Color> col;
  std::vector<uint32_t> tri;
  v.reserve(n * 4);
  nrm.reserve(n * 4);
  uv.reserve(n * 4);
  col.reserve(n * 4);
  tri.reserve(n * 6);
  // Corners and normals are built from this view's axes, so the mesh has to be refilled at each
  // call.
  Vector3 facing = -view.forward;
  for (const Particle& p : s.particles) {
    float t = Clamp01(p.age / p.lifetime);
    float size = p.startSize * (sizeOverLifetime ? LerpUnclamped(sizeStart, sizeEnd, t) : 1.0f);
    Color c = p.startColor;
    if (colorOverLifetime) c *= LerpColor(colorStart, colorEnd, t);
    float a = p.rotation * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
    // r and u are the half-width and half-height vectors, turned by the particle's rotation within
    // the view plane. At 90 degrees r points along view.up and u along minus view.right.
    Vector3 r = (view.right * ca + view.up * sa) * (size * 0.5f);
    Vector3 u = (view.up * ca - view.right * sa) * (size * 0.5f);
    // Each particle owns four vertices, so the third one starts at 8 and its triangles are 8, 9,
    // 10 and 8, 10, 11.
    auto base = static_cast<uint32_t>(v.size());
    v.insert(v.end(), {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
    uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    for (int k = 0; k < 4; ++k) {
      nrm.push_back(facing);
      col.push_back(c);
    }
    tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  s.mesh->SetVertices(std::move(v));
  s.mesh->SetNormals(std::move(nrm));
  s.mesh->SetUV(std::move(uv));
  s.mesh->SetColors(std::move(col));
  s.mesh->SetTriangles(std::move(tri));
  if (sharedMaterials.empty()) {
    DrawItem item;
    item.mesh = s.mesh.get();
    item.material = DefaultParticleMaterial().get();
    item.renderer = this;
    item.queue = item.material->renderQueue();
    item.sortingOrder = sortingOrder;
    item.twoSided = true;
    out.push_back(item);
    return;
  }
  // The vertices are already in world space, hence the identity matrix; the object's own matrix
  // would move them a second time.
  AddMaterialDraws(s.mesh.get(), Matrix4(1.0f), out, true);
}

TF_REGISTER_COMPONENT(ParticleSystem);
TF_REGISTER_RECORD(MinMaxFloat);
TF_REGISTER_RECORD(MinMaxColor);
TF_REGISTER_RECORD(ParticleBurst);

}  // namespace tf
