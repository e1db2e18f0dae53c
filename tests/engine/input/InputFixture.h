// A world with only the input module, a script feeding it, and short ways to read the touch
// list as the game sees it.
#pragma once

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tf::test {

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    world.MakeCurrent();
  }

  // Steps one frame and returns that frame's number.
  int Frame() {
    script.Step(1);
    return world.time().frameCount;
  }

  static std::optional<Touch> ById(int fingerId) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == fingerId) return t;
    return std::nullopt;
  }

  // "id:phase" for every listed touch, e.g. "0:Began 1:Stationary".
  static std::string Summary() {
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string s;
    for (const Touch& t : Input::touches()) {
      if (!s.empty()) s += ' ';
      s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
    }
    return s;
  }

  World world;
  InputScript script{world};
};

}  // namespace tf::test
