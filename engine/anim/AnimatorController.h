// The state graph an Animator plays: parameters, layers of states with clips, and transitions
// between them. Loaded from assets/animators/<name>.json with Assets::Get<AnimatorController>
// (or built from JSON in code with FromJson). Read-only once loaded; every Animator keeps its
// own parameter values and play state.
//
// File format:
//   { "parameters": [ {"name": "open", "type": "trigger"},
//                     {"name": "speed", "type": "float", "default": 1},
//                     {"name": "lit", "type": "bool", "default": true},
//                     {"name": "count", "type": "int"} ],
//     "layers": [ { "name": "Base Layer",          // default "Base Layer" for the first layer
//                   "weight": 1,                   // layers above the first one blend on top
//                   "defaultState": "closed",      // default: the first state
//                   "states": [ { "name": "closed", "clip": "door_closed", "speed": 1,
//                                 "speedParameter": "speed", "loop": false, "tag": "idle",
//                                 "behaviours": ["DoorSound"] } ],
//                   "transitions": [ { "from": "closed", "to": "open",   // "from": "any": any state
//                                      "conditions": [ {"parameter": "open"},
//                                                      {"parameter": "count", "mode": "greater", "threshold": 2} ],
//                                      "hasExitTime": false, "exitTime": 0.9,
//                                      "duration": 0.25, "offset": 0, "canTransitionToSelf": false } ] } ] }
// Rules:
// - "clip" names a clip asset, or is an inline clip object (named "<controller>.<state>").
//   A clip that cannot be loaded leaves the state empty (1 second long, animates nothing).
// - Condition modes: if / ifNot (bools and triggers; the default for them), greater / less
//   (floats and ints), equals / notEqual (ints). A trigger condition is always "if".
// - "duration" is the cross-fade length in seconds; "offset" the normalized time the target
//   starts at. "exitTime" is normalized; see Animator for when exit-time transitions fire.
// - "loop" overrides the clip's wrap mode for the state (true loops a once clip; false plays a
//   looping clip once and holds its last pose).
// - Any-state transitions are checked before the current state's, both in file order. They do
//   not fire into the state already playing unless canTransitionToSelf is true, and need at
//   least one condition (without one they would fire on every evaluation).
// - Unknown states, parameters or modes and duplicate names fail the load with an error
//   naming the file and the entry.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Asset.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  // bools and triggers
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1: any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // seconds
  float offset = 0;    // normalized start time of the target
  bool canTransitionToSelf = false;
};

struct AnimatorStateDef {
  std::string name;
  std::string tag;
  int nameHash = 0;      // StringToHash(name)
  int fullPathHash = 0;  // StringToHash(layer + "." + name)
  int tagHash = 0;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1;
  int speedParameter = -1;  // float parameter index multiplying the speed
  int loopOverride = -1;    // -1: from the clip; 0: plays once; 1: loops
  std::vector<std::string> behaviours;  // StateBehaviour type names
  std::vector<int> transitions;         // indices into the layer's transitions, in order

  bool Loops() const;
  // Seconds of one pass at speed 1 (1 for a state without a clip).
  float ClipLength() const;
};

struct AnimatorLayerDef {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  // indices into transitions, in order

  int FindState(int hash) const;  // short name or full path hash; -1 when absent
};

class AnimatorController final : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerDef> layers;

  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& data, std::string_view name,
                                                      std::string* error = nullptr);
  // Reads assets/animators/<name>.json (what the registered asset loader calls).
  static std::shared_ptr<AnimatorController> LoadFile(std::string_view name);

  int FindParameter(int hash) const;  // -1 when absent
  // Every clip the graph plays (each once).
  std::vector<std::shared_ptr<AnimationClip>> Clips() const;
};

// The hash used for state and parameter names (FNV-1a, 32 bits).
int AnimatorStringToHash(std::string_view text);

}  // namespace tf
