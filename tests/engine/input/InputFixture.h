// A world with only the input module, a script feeding it, and short ways to read the touch
// list as the game sees it.
#pragma once

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace tf::test {

// "x,y" rounded to whole pixels.
inline std::string Xy(Vector2 p) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return n(p.x) + "," + n(p.y);
}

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

  // "id+source@x,y" for every listed touch (source S, P or E), e.g. "0P@150,100 1E@60,60".
  static std::string Where() {
    static const char sources[] = {'S', 'P', 'E'};
    std::string s;
    for (const Touch& t : Input::touches()) {
      if (!s.empty()) s += ' ';
      s += std::to_string(t.fingerId) + sources[static_cast<int>(t.source)] + "@" + Xy(t.position);
    }
    return s;
  }

  World world;
  InputScript script{world};
};

}  // namespace tf::test
