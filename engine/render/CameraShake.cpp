/*
 * Shakes the camera on the same object with smooth noise whose strength follows a stress value.
 * AddStress raises the stress within 0..1; each LateUpdate then runs Step, which lowers it, moves
 * the noise time on and hands the camera a render offset. Once the stress is used up, or the
 * component is disabled, that offset is cleared.
 */
#include "engine/render/CameraShake.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {

// A well-mixed 32-bit hash of (seed, channel, lattice point).
uint32_t Hash(uint32_t seed, uint32_t channel, int64_t i) {
  // Depends on nothing but its inputs, so a seed repeats the same shake.
  uint64_t x = (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(seed) << 32) ^
               (static_cast<uint64_t>(channel) * 0xBF58476D1CE4E5B9ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<uint32_t>(x >> 32);
}

// -1 .. 1 at a lattice point.
float LatticeValue(uint32_t seed, uint32_t channel, int64_t i) {
  // Hash 0 maps to -1 and the largest, 4294967295, to 1.
  return static_cast<float>(Hash(seed, channel, i)) / 2147483647.5f - 1.0f;
}

}  // namespace

float CameraShake::Noise(uint32_t seed, uint32_t channel, double t) {
  // floor keeps f in 0..1 for negative times too: t = -0.25 gives cell -1 and f = 0.75.
  const double cell = std::floor(t);
  const auto i = static_cast<int64_t>(cell);
  const auto f = static_cast<float>(t - cell);
  // Quintic fade: smooth in value, slope and curvature across lattice points.
  const float u = f * f * f * (f * (f * 6 - 15) + 10);
  const float a = LatticeValue(seed, channel, i), b = LatticeValue(seed, channel, i + 1);
  return Clamp(a + (b - a) * u, -1.0f, 1.0f);
}

void CameraShake::AddStress(float amount) {
  if (!std::isfinite(amount)) {
    // Logged once per component, so repeated bad calls do not flood the log.
    if (!*warned_) {
      *warned_ = true;
      LogErrorF("CameraShake on '{}': stress {} ignored", name(), amount);
    }
    return;
  }
  *stress_ = Clamp01(*stress_ + amount);
}

void CameraShake::Step(float dt) {
  // Written as a negation so that NaN also becomes 0.
  if (!(dt > 0)) dt = 0;
  *stress_ = std::max(0.0f, *stress_ - decay * dt);
  *noiseTime_ += static_cast<double>(frequency) * dt;
  Camera* camera = GetComponent<Camera>();
  if (*stress_ <= 0) {
    *offsetPosition_ = *offsetAngles_ = Vector3(0);
    if (camera) camera->ClearRenderOffset();
    return;
  }
  // Squared, so stress 0.5 shakes at a quarter of full strength and the end fades softly.
  const float amount = *stress_ * *stress_;
  const auto s = static_cast<uint32_t>(seed);
  Vector3 p, a;
  for (int axis = 0; axis < 3; ++axis) {
    const auto c = static_cast<uint32_t>(axis);
    p[axis] = amount * maxOffset[axis] * Noise(s, c, *noiseTime_);
    // Channels 0 to 2 drive the position and 3 to 5 the angles, so the axes do not move in step.
    a[axis] = amount * maxAngle[axis] * Noise(s, c + 3, *noiseTime_);
  }
  *offsetPosition_ = p;
  *offsetAngles_ = a;
  if (camera) camera->SetRenderOffset(p, Euler(a));
}

void CameraShake::LateUpdate() { Step(Time::deltaTime()); }

void CameraShake::OnDisable() {
  *offsetPosition_ = *offsetAngles_ = Vector3(0);
  // Stress and noise time are left as they are here.
  if (Camera* camera = GetComponent<Camera>()) camera->ClearRenderOffset();
}

void CameraShake::Fields(FieldTable<CameraShake>& t) {
  t.Add("maxOffset", &CameraShake::maxOffset);
  t.Add("maxAngle", &CameraShake::maxAngle);
  t.Add("decay", &CameraShake::decay);
  t.Add("frequency", &CameraShake::frequency);
  t.Add("seed", &CameraShake::seed);
}

TF_REGISTER_COMPONENT(CameraShake);

}  // namespace tf
