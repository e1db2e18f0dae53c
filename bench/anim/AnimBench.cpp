// Animation cost per frame: 500 Animators on two-state graphs (a bool flips them between a
// looping idle and a looping move with a cross-fade) and 200 clip Animations, each driving a
// few transform channels on itself and a child, evaluated by one World step.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

constexpr int kAnimators = 500;
constexpr int kAnimations = 200;

// Both transitions test the same bool in opposite senses, so either value of "moving" opens one of
// them. Of the curves, localPosition.y is in both states, while the scale and the two Head angles
// each belong to one state, so a cross-fade meets shared and unshared channels. The path "Head"
// has to match the name of the child made for each walker.
const char* kGraph = R"({
  "parameters": [ {"name": "moving", "type": "bool"} ],
  "layers": [ { "states": [
      { "name": "idle", "clip": { "wrapMode": "loop", "length": 2, "curves": [
          { "type": "Transform", "property": "localPosition.y", "interpolation": "smooth",
            "keys": [ {"t": 0, "v": 0}, {"t": 1, "v": 0.2}, {"t": 2, "v": 0} ] },
          { "path": "Head", "type": "Transform", "property": "localEulerAngles.y",
            "keys": [ {"t": 0, "v": -10}, {"t": 1, "v": 10}, {"t": 2, "v": -10} ] } ] } },
      { "name": "move", "clip": { "wrapMode": "loop", "length": 0.5, "curves": [
          { "type": "Transform", "property": "localPosition.y", "interpolation": "smooth",
            "keys": [ {"t": 0, "v": 0}, {"t": 0.25, "v": 0.5}, {"t": 0.5, "v": 0} ] },
          { "type": "Transform", "property": "localScale.x", "keys": [ {"t": 0, "v": 1}, {"t": 0.5, "v": 1.1} ] },
          { "path": "Head", "type": "Transform", "property": "localEulerAngles.x",
            "keys": [ {"t": 0, "v": 0}, {"t": 0.25, "v": 15}, {"t": 0.5, "v": 0} ] } ] } } ],
    "transitions": [
      { "from": "idle", "to": "move", "conditions": [ {"parameter": "moving"} ], "duration": 0.2 },
      { "from": "move", "to": "idle", "conditions": [ {"parameter": "moving", "mode": "ifNot"} ], "duration": 0.2 } ] } ] })";

// The path "Glow" must match the child made under each lamp.
const char* kClip = R"({ "wrapMode": "pingPong", "length": 1, "curves": [
    { "type": "Transform", "property": "localScale.x", "interpolation": "smooth", "keys": [ {"t": 0, "v": 1}, {"t": 1, "v": 1.3} ] },
    { "type": "Transform", "property": "localScale.y", "interpolation": "smooth", "keys": [ {"t": 0, "v": 1}, {"t": 1, "v": 1.3} ] },
    { "path": "Glow", "type": "Transform", "property": "localPosition.z", "keys": [ {"t": 0, "v": 0}, {"t": 1, "v": 2} ] } ] })";

void BM_AnimateFrame(benchmark::State& state) {
  tf::Log::SetEchoToStderr(false);
  tf::World world;
  auto* module = world.AddModule<tf::AnimationModule>();
  std::string error;
  // Built once, then handed to every walker, so parsing stays out of the measured loop; the clip
  // is treated likewise.
  auto graph = tf::AnimatorController::FromJson(nlohmann::json::parse(kGraph), "bench", &error);
  auto clip = tf::AnimationClip::FromJson(nlohmann::json::parse(kClip), "pulse", &error);
  // json::parse throws on malformed text, so this catches only what FromJson turned down.
  if (!graph || !clip) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Kept in walker order, so the index in the loop below is the walker's number; nothing is
  // destroyed during the run, so the pointers stay usable.
  std::vector<tf::Animator*> animators;
  for (int i = 0; i < kAnimators; ++i) {
    tf::GameObject* g = world.CreateObject("walker" + std::to_string(i));
    world.CreateObject("Head", &g->transform());
    auto* a = g->AddComponent<tf::Animator>();
    a->runtimeAnimatorController = graph;
    animators.push_back(a);
  }
  for (int i = 0; i < kAnimations; ++i) {
    tf::GameObject* g = world.CreateObject("lamp" + std::to_string(i));
    world.CreateObject("Glow", &g->transform());
    auto* a = g->AddComponent<tf::Animation>();
    a->clip = clip;
  }
  world.Step(1.0f / 60);  // first evaluation binds the curves
  // Walker i has its turn when frame % 10 equals i % 10, and frame / 10 has grown by one since its
  // last turn, so its bool flips every time: walker 3 gets false at frame 3, true at 13, false at
  // 23. The 50 walkers of one frame all get the same value.
  int frame = 0;
  for (auto _ : state) {
    // A tenth of the walkers change their mind each frame, so fades are always running.
    for (int i = frame % 10; i < kAnimators; i += 10) animators[i]->SetBool("moving", (frame / 10 + i) % 2 == 0);
    // A fixed step makes the animated time depend on the iteration count, not on how fast the
    // machine runs.
    world.Step(1.0f / 60);
    ++frame;
  }
  // Read from the module after the loop, so the report shows how many it really holds, to compare
  // with 500 and 200.
  state.counters["animators"] = static_cast<double>(module->animatorCount());
  state.counters["animations"] = static_cast<double>(module->animationCount());
}
BENCHMARK(BM_AnimateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
