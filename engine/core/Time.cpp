/*
 * Answers time queries from the current World's TimeState. During a fixed step, deltaTime and time
 * switch to the fixed values.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace tf {
namespace {
TimeState& T() {
  // Without a current world, reads and writes share this one state.
  static TimeState fallback;
  World* w = World::CurrentOrNull();
  return w ? w->time() : fallback;
}
}  // namespace

float Time::deltaTime() {
  auto& t = T();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps the step above zero; World::Step subtracts it in a loop that would otherwise not
// advance.
void Time::SetFixedDeltaTime(float dt) { T().fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::time() {
  auto& t = T();
  return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
int Time::frameCount() { return T().frameCount; }

}  // namespace tf
