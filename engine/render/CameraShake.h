// A camera shake driven by a stress amount: hits add stress, stress wears off, and while any is
// left the camera's render offset (Camera.h) moves the drawn view; rays, touch targets and the
// camera's transform never shake.
// - AddStress(amount) adds to stress, kept in 0 .. 1; a non-finite amount is ignored (logged
//   once).
// - Each frame, in its late update and in scaled time: stress -= decay * dt (never below 0), the
//   noise time advances by frequency * dt, and the offset is stress^2 times the maxima times a
//   smooth seeded noise in -1 .. 1, one per axis: maxOffset in camera-local units for the
//   position, maxAngle in degrees for the rotation (Euler x, y, z). With no stress left the
//   offset is cleared. At time scale 0 it stands still.
// - Disabling it clears the offset. It shakes the Camera on its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldTable.h"

#include <cstdint>

namespace tf {

class CameraShake : public Component {
  TF_COMPONENT(CameraShake)

 public:
  Vector3 maxOffset{0.3f, 0.3f, 0};
  Vector3 maxAngle{2, 2, 4};
  float decay = 1.5f;
  float frequency = 15;
  int seed = 0;

  void AddStress(float amount);
  float stress() const { return *stress_; }
  // The offset written last (camera-local position, Euler degrees).
  Vector3 offsetPosition() const { return *offsetPosition_; }
  Vector3 offsetAngles() const { return *offsetAngles_; }

  // One shake step of dt seconds (the late update runs it with the scaled frame time).
  void Step(float dt);
  void LateUpdate() override;
  void OnDisable() override;

  // Smooth noise in -1 .. 1 of one seeded channel at time t.
  static float Noise(uint32_t seed, uint32_t channel, double t);

  static void Fields(FieldTable<CameraShake>& t);

 private:
  Transient<float> stress_;
  Transient<double> noiseTime_;
  Transient<Vector3> offsetPosition_;
  Transient<Vector3> offsetAngles_;
  Transient<bool> warned_;
};

}  // namespace tf
