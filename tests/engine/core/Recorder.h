// A component that appends each lifecycle callback it receives to a shared log, so tests can
// assert the order the World calls them in.
#pragma once

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace tf::test {

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Recorder : public Component {
  TF_COMPONENT(Recorder)
 public:
  static inline std::string nextId = "r";
  std::string id = nextId;
  void Awake() override { Calls().push_back(id + ".awake"); }
  void OnEnable() override { Calls().push_back(id + ".enable"); }
  void Start() override { Calls().push_back(id + ".start"); }
  void Update() override { Calls().push_back(id + ".update"); }
  void LateUpdate() override { Calls().push_back(id + ".late"); }
  void FixedUpdate() override { Calls().push_back(id + ".fixed"); }
  void OnDisable() override { Calls().push_back(id + ".disable"); }
  void OnDestroy() override { Calls().push_back(id + ".destroy"); }
};

inline Recorder* AddRecorder(GameObject* g, const std::string& id) {
  Recorder::nextId = id;
  auto* r = g->AddComponent<Recorder>();
  Recorder::nextId = "r";
  return r;
}

}  // namespace tf::test
