// Frame time of the current World: scaled and unscaled delta, the fixed step, the global time
// scale and the clocks since start. Inside a fixed step deltaTime() reads the fixed delta.
#pragma once

namespace tf {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  // A long hitch is clamped to this much frame time.
  float maximumDeltaTime = 1.0f / 3.0f;
  int maxFixedStepsPerFrame = 8;
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // unscaled seconds since start
  double realtime = 0;      // real seconds since start (not clamped)
  double fixedTime = 0;
  double fixedAccumulator = 0;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
  static float timeScale();
  // 0 stops scaled time, fixed steps (physics) and animation.
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static int frameCount();
};

}  // namespace tf
