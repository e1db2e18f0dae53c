// Component, record and asset types the scene tests build from fixture files.
#pragma once

#include "engine/core/World.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>
#include <vector>

namespace scenetest {

enum class Mode { Once, Loop, PingPong };

// Assets of this type exist for the names listed in SceneTestTypes.cpp's loader.
struct Gem : tf::Asset {};

struct BallInfo {
  std::string label;
  float speed = 1;
  tf::Color tint{1, 1, 1, 1};
  tf::Ref<tf::GameObject> spawn;
  static void Fields(tf::FieldTable<BallInfo>& t);
};

class Mover : public tf::Component {
  TF_COMPONENT(Mover)
 public:
  float speed = 1;
  tf::Ref<tf::GameObject> goal;
  static void Fields(tf::FieldTable<Mover>& t);
};

// Inherits Mover's fields.
class Jumper : public Mover {
  TF_COMPONENT(Jumper)
 public:
  float height = 2;
  static void Fields(tf::FieldTable<Jumper>& t);
};

// Every kind of field, and what Awake could see of them.
class Probe : public tf::Component {
  TF_COMPONENT(Probe)
 public:
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  tf::Vector2 v2{0, 0};
  tf::Vector3 v3{0, 0, 0};
  tf::Vector4 v4{0, 0, 0, 0};
  tf::Vector4 rect{0, 0, 0, 0};  // plain numbers by its name
  tf::Vector4 area{0, 0, 0, 0};  // plain numbers through AddVector4
  tf::Color color{1, 1, 1, 1};
  tf::Quaternion q{1, 0, 0, 0};
  Mode mode = Mode::Once;
  std::vector<Mode> modes;
  tf::Ref<tf::GameObject> target;
  tf::Ref<Probe> partner;
  tf::Ref<tf::Transform> anchor;
  tf::Ref<Mover> mover;
  std::shared_ptr<Gem> gem;
  std::vector<std::shared_ptr<Gem>> gems;
  std::vector<int> numbers;
  std::vector<std::string> names;
  std::vector<tf::Ref<tf::GameObject>> targets;
  BallInfo info;
  std::vector<BallInfo> balls;
  int hidden = 5;  // through a property

  // Filled by Awake.
  bool awakeSawTarget = false;
  bool awakeSawPartner = false;
  float awakeF = -1;
  int awakeCalls = 0;

  void Awake() override {
    ++awakeCalls;
    awakeSawTarget = target.Get() != nullptr;
    awakeSawPartner = partner.Get() != nullptr;
    awakeF = f;
  }
  static void Fields(tf::FieldTable<Probe>& t);
};

// A stand-in for an animator: a list of state names the checks ask about.
class StateBox : public tf::Component {
  TF_COMPONENT(StateBox)
 public:
  std::vector<std::string> states;
  static void Fields(tf::FieldTable<StateBox>& t) { t.Add("states", &StateBox::states); }
};

// Throws from the places a scene build runs game code: its "charge" setter refuses negative
// values, Awake throws when "awakeThrows" is set, and the gem loader throws for "Cursed".
class Brittle : public tf::Component {
  TF_COMPONENT(Brittle)
 public:
  int charge = 0;
  bool awakeThrows = false;
  int awakeCalls = 0;
  void Awake() override;
  static void Fields(tf::FieldTable<Brittle>& t);
};

}  // namespace scenetest
