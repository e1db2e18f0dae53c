// Shared helpers of the animation tests: a world with the animation module, clips and graphs
// written inline as JSON, and a log that state behaviours and components append to.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tf::test {

// The log is one static inside an inline function, so all source files that include this header
// append to the same vector. It outlives a test, which is why SetUp empties it.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// A refused clip is reported through EXPECT_TRUE, which does not end the test, so the caller then
// holds a null pointer. Text that is not valid JSON makes parse throw before that.
inline std::shared_ptr<AnimationClip> ClipFromJson(const std::string& name, const std::string& text) {
  std::string error;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(text), name, &error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// A clip of one linear curve on localPosition.x of `path`: keys (0, from) and (length, to).
inline std::shared_ptr<AnimationClip> RampClip(const std::string& name, float from, float to, float length = 1,
                                               const std::string& wrap = "once", const std::string& path = "",
                                               const std::string& property = "localPosition.x") {
  // With from 0, to 10 and length 1, x is ten times the clip time: 6 at 0.6 s.
  nlohmann::json j;
  j["wrapMode"] = wrap;
  j["length"] = length;
  j["curves"] = nlohmann::json::array(
      {{{"path", path},
        {"type", "Transform"},
        {"property", property},
        {"keys", nlohmann::json::array({{{"t", 0}, {"v", from}}, {{"t", length}, {"v", to}}})}}});
  std::string error;
  auto clip = AnimationClip::FromJson(j, name, &error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

inline std::shared_ptr<AnimatorController> GraphFromJson(const std::string& text, const std::string& name = "graph") {
  std::string error;
  auto graph = AnimatorController::FromJson(nlohmann::json::parse(text), name, &error);
  EXPECT_TRUE(graph) << error;
  return graph;
}

// Expects the load to fail and hands back its message. The name "bad" is fixed because callers
// look for it in the text.
inline std::string GraphError(const std::string& text) {
  std::string error;
  auto graph = AnimatorController::FromJson(nlohmann::json::parse(text), "bad", &error);
  EXPECT_FALSE(graph);
  return error;
}

// A new fixture object, and so a new world, is built for each test; only static state has to be
// reset by hand.
class AnimWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    Events().clear();
    module = world.AddModule<AnimationModule>();
  }
  // The visibility test is static and may hold a lambda that refers to a test's locals, so it must
  // be gone before the next test.
  void TearDown() override { Animator::visibilityTest = nullptr; }

  Animator* MakeAnimator(const std::shared_ptr<AnimatorController>& graph, const std::string& name = "obj") {
    GameObject* g = world.CreateObject(name);
    auto* a = g->AddComponent<Animator>();
    a->runtimeAnimatorController = graph;
    return a;
  }
  float X(Component* c) const { return c->transform().localPosition().x; }
  // The default step of 0.1 s makes ten frames one second, which the expected values in the tests
  // count on.
  void Frames(int n, float dt = 0.1f) { world.StepFrames(n, dt); }

  World world;
  AnimationModule* module = nullptr;
};

}  // namespace tf::test
