// A CPU particle system that draws its particles as camera-facing quads. It simulates in the
// Animate phase with scaled time (so timeScale 0 freezes it), in world space: particles keep
// going where they were sent when the emitter moves. Emission: `rateOverTime` particles per
// second plus `bursts` at given times of each cycle of `duration` seconds; a looping system
// starts a new cycle, a one-shot one stops emitting at the end of its cycle and stops playing
// once its last particle is gone. Emit(n) adds particles at once, playing or not.
// Random values come from the system's own generator, seeded with randomSeed (0: a seed drawn
// from tf::Random at each Play, so seeding tf::Random makes runs repeat).
// Without materials it draws with a built-in "Particles" material and the "SoftDot" texture.
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class Mesh;
template <typename T>
class FieldTable;

// A constant (min) or a random value between min and max.
struct MinMaxFloat {
  float min = 1;
  float max = 1;
  bool random = false;
  MinMaxFloat() = default;
  MinMaxFloat(float v) : min(v), max(v) {}
  MinMaxFloat(float a, float b) : min(a), max(b), random(true) {}
  static void Fields(FieldTable<MinMaxFloat>& t);
};

struct MinMaxColor {
  Color min{1, 1, 1, 1};
  Color max{1, 1, 1, 1};
  bool random = false;
  MinMaxColor() = default;
  MinMaxColor(const Color& c) : min(c), max(c) {}
  MinMaxColor(const Color& a, const Color& b) : min(a), max(b), random(true) {}
  static void Fields(FieldTable<MinMaxColor>& t);
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
  static void Fields(FieldTable<ParticleBurst>& t);
};

enum class ParticleShape { Sphere, Cone, Box };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color startColor{1, 1, 1, 1};
  float startSize = 1;
  float lifetime = 1;
  float age = 0;
  float rotation = 0;  // degrees around the view axis
};

class ParticleSystem : public Renderer {
  TF_COMPONENT(ParticleSystem)

 public:
  // --- main
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  MinMaxFloat startLifetime{5};
  MinMaxFloat startSpeed{5};
  MinMaxFloat startSize{1};
  MinMaxFloat startRotation{0};
  MinMaxColor startColor{Colors::white};
  float gravityModifier = 0;  // times the active scene's gravity
  int maxParticles = 1000;
  int randomSeed = 0;
  // Simulates by the unscaled frame time, so the effect runs on while the time scale is 0.
  bool useUnscaledTime = false;

  // --- emission
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;

  // --- shape (in the object's space; cone and box emit along +z)
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1;       // sphere and cone base
  float coneAngle = 25;   // degrees off the axis at the rim
  Vector3 boxSize{1, 1, 1};

  // --- over lifetime (colours multiply startColor; sizes multiply startSize)
  bool colorOverLifetime = false;
  Color colorStart{1, 1, 1, 1};
  Color colorEnd{1, 1, 1, 0};
  bool sizeOverLifetime = false;
  float sizeStart = 1;
  float sizeEnd = 0;

  // --- control
  void Play();
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear();
  void Emit(int count);
  // Advances by dt seconds (the Animate phase calls it; tests may call it directly).
  void Simulate(float dt);
  bool IsAlive() const;
  bool isPlaying() const { return state_->playing; }
  bool isEmitting() const { return state_->playing && state_->emitting; }
  int particleCount() const { return static_cast<int>(state_->particles.size()); }
  float time() const { return state_->time; }
  const std::vector<Particle>& particles() const { return state_->particles; }

  void OnEnable() override;
  // The Animate phase: dt is the scaled frame time (the unscaled one with useUnscaledTime).
  void AnimateStep(float dt) override;
  Bounds bounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  static void Fields(FieldTable<ParticleSystem>& t);

 private:
  struct State {
    bool playing = false;
    bool emitting = false;
    bool started = false;  // playOnAwake has been honoured
    float time = 0;
    float emitCarry = 0;
    uint32_t rng = 1;
    bool seeded = false;
    std::vector<Particle> particles;
    std::shared_ptr<Mesh> mesh;
    Bounds bounds;
    bool boundsValid = false;
  };
  float NextFloat();
  float Sample(const MinMaxFloat& v);
  Color Sample(const MinMaxColor& v);
  void Spawn();
  void FireBursts(float from, float to);
  void Seed();
  Transient<State> state_;
};

}  // namespace tf
