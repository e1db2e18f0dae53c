/*
 * Builds an animator graph from JSON: text is read into parameters, layers, states and
 * transitions, with every name reference turned into an index or a hash. FromJson works in a fixed
 * order, because conditions and speed parameters look up parameters already stored, and
 * transitions look up states already stored in their layer. The small helpers in the unnamed
 * namespace read one value each and throw GraphError with a message that says where the fault is.
 * FromJson catches it and returns null, so a caller gets a whole graph or none. A static
 * initialiser at the end hooks LoadFile into the asset system.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/anim/JsonAssetFile.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

namespace tf {

// The product wraps modulo 2^32 by the rules of unsigned arithmetic. The result is then
// reinterpreted as int, so hashes may be negative and a sign test says nothing about validity.
int AnimatorStringToHash(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    // Without the cast, a char above 127 would be sign-extended where char is signed and would
    // change the upper 24 bits, giving a different hash per platform for non-ASCII names.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// An override of 0 or 1 wins over the clip. With -1 the clip decides, and a state without a clip
// does not loop.
bool AnimatorStateDef::Loops() const {
  if (loopOverride >= 0) return loopOverride == 1;
  return clip && clip->isLooping();
}

float AnimatorStateDef::ClipLength() const { return clip ? clip->length : 1.0f; }

// One argument serves both kinds of name, and the first state in file order that matches either
// hash is returned.
int AnimatorLayerDef::FindState(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

// Duplicates are found by pointer, not by name or content, so a clip object shared by two states
// appears once. The order is that of first use, layer by layer.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::Clips() const {
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (auto& l : layers)
    for (auto& s : l.states)
      if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
  return out;
}

namespace {

// Carries a finished message from the parsing helpers up to FromJson, which catches it, so it does
// not leave the loader.
struct GraphError {
  std::string text;
};

// Also drops dashes, underscores and spaces, so "Not-Equal", "not_equal" and "notEqual" all become
// "notequal". The unsigned char cast is needed because tolower is undefined for negative values.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '-' && c != '_' && c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// An explicit null counts as absent, so it gives the default just like a missing key. The pointer
// refers into the document and is valid only while that document lives unchanged.
const nlohmann::json* Member(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() || it->is_null() ? nullptr : &*it;
}

// The at text is the location put before each message. A required key only has to be present as a
// string; an empty one passes.
std::string String(const nlohmann::json& o, const char* key, const std::string& fallback, const std::string& at,
                   bool required = false) {
  const auto* v = Member(o, key);
  if (!v) {
    if (required) throw GraphError{at + ": '" + key + "' is missing"};
    return fallback;
  }
  if (!v->is_string()) throw GraphError{at + ": '" + key + "' must be a string"};
  return v->get<std::string>();
}

// Booleans are accepted as 1 and 0. The finite test follows the narrowing to float, so a number
// like 1e39, finite as a double but infinite as a float, is refused.
float Number(const nlohmann::json& o, const char* key, float fallback, const std::string& at) {
  const auto* v = Member(o, key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>() ? 1.0f : 0.0f;
  if (!v->is_number()) throw GraphError{at + ": '" + key + "' must be a number"};
  float f = v->get<float>();
  if (!std::isfinite(f)) throw GraphError{at + ": '" + key + "' must be finite"};
  return f;
}

bool Bool(const nlohmann::json& o, const char* key, bool fallback, const std::string& at) {
  const auto* v = Member(o, key);
  if (!v) return fallback;
  if (!v->is_boolean()) throw GraphError{at + ": '" + key + "' must be true or false"};
  return v->get<bool>();
}

// Returns a reference, so the empty list for a missing key has to be static to outlive the call.
const nlohmann::json& List(const nlohmann::json& o, const char* key, const std::string& at) {
  static const nlohmann::json empty = nlohmann::json::array();
  const auto* v = Member(o, key);
  if (!v) return empty;
  if (!v->is_array()) throw GraphError{at + ": '" + key + "' must be a list"};
  return *v;
}

AnimatorParameterType ParseParameterType(const std::string& text, const std::string& at) {
  std::string s = Lower(text);
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "int" || s == "integer") return AnimatorParameterType::Int;
  if (s == "bool" || s == "boolean") return AnimatorParameterType::Bool;
  if (s == "trigger") return AnimatorParameterType::Trigger;
  throw GraphError{at + ": unknown parameter type '" + text + "' (float, int, bool or trigger)"};
}

// The graph's parameters must be complete before this runs, since the condition stores an index
// into them and the parameter's type decides which modes are allowed.
AnimatorCondition ParseCondition(const nlohmann::json& c, const AnimatorController& graph, const std::string& at) {
  if (!c.is_object()) throw GraphError{at + ": must be an object"};
  std::string param = String(c, "parameter", "", at, true);
  int index = graph.FindParameter(AnimatorStringToHash(param));
  if (index < 0) throw GraphError{at + ": no parameter '" + param + "'"};
  const AnimatorParameter& p = graph.parameters[static_cast<size_t>(index)];
  AnimatorCondition cond;
  cond.parameter = index;
  cond.threshold = Number(c, "threshold", 0, at);
  std::string mode = Lower(String(c, "mode", "", at));
  using T = AnimatorParameterType;
  bool flag = p.type == T::Bool || p.type == T::Trigger;
  // Only bools and triggers have a natural default test. A number needs a mode to say how the
  // threshold is compared.
  if (mode.empty()) {
    if (!flag) throw GraphError{at + ": '" + param + "' is a number parameter: give a mode (greater, less ...)"};
    cond.mode = ConditionMode::If;
  } else if (mode == "if" || mode == "true" || mode == "trigger") {
    cond.mode = ConditionMode::If;
  } else if (mode == "ifnot" || mode == "false") {
    cond.mode = ConditionMode::IfNot;
  } else if (mode == "greater") {
    cond.mode = ConditionMode::Greater;
  } else if (mode == "less") {
    cond.mode = ConditionMode::Less;
  } else if (mode == "equals" || mode == "equal") {
    cond.mode = ConditionMode::Equals;
  } else if (mode == "notequal" || mode == "notequals") {
    cond.mode = ConditionMode::NotEqual;
  } else {
    throw GraphError{at + ": unknown condition mode '" + mode + "'"};
  }
  // The mode word was parsed without regard to type, so the pairing is checked here. "equals" on a
  // float and "ifNot" on a trigger are both refused, while "true" on a trigger passes because it
  // maps to If.
  bool ok = false;
  switch (p.type) {
    case T::Trigger: ok = cond.mode == ConditionMode::If; break;
    case T::Bool: ok = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot; break;
    case T::Float: ok = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less; break;
    case T::Int: ok = cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot; break;
  }
  if (!ok) throw GraphError{at + ": mode '" + mode + "' does not fit parameter '" + param + "'"};
  return cond;
}

// Names must match exactly, including case, unlike mode and type words. It throws instead of
// returning -1, because -1 as a transition source means any state.
int StateIndex(const AnimatorLayerDef& layer, const std::string& name, const std::string& at) {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int>(i);
  throw GraphError{at + ": no state '" + name + "' in layer '" + layer.name + "'"};
}

// Accepts "any", "Any State", "any_state" and "*". FromJson asks this before looking up states, so
// a state with such a name cannot be picked as a transition source.
bool IsAnyState(const std::string& s) {
  std::string l = Lower(s);
  return l == "any" || l == "anystate" || l == "*";
}

}  // namespace

// Any GraphError or JSON library exception drops the partly built graph and returns null. The
// error text is written only on failure and only when a pointer was given.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data, std::string_view name,
                                                                 std::string* error) {
  auto graph = std::make_shared<AnimatorController>();
  graph->name = std::string(name);
  const std::string where = "animator '" + std::string(name) + "'";
  try {
    if (!data.is_object()) throw GraphError{where + ": must be a JSON object"};

    const auto& params = List(data, "parameters", where);
    for (size_t i = 0; i < params.size(); ++i) {
      const auto& p = params[i];
      std::string at = where + " parameter " + std::to_string(i);
      if (!p.is_object()) throw GraphError{at + ": must be an object"};
      AnimatorParameter param;
      param.name = String(p, "name", "", at, true);
      at += " '" + param.name + "'";
      param.nameHash = AnimatorStringToHash(param.name);
      // Compared by hash, because all later lookups go by hash and return the first match.
      if (graph->FindParameter(param.nameHash) >= 0) throw GraphError{at + ": a parameter by that name already exists"};
      param.type = ParseParameterType(String(p, "type", "", at, true), at);
      switch (param.type) {
        case AnimatorParameterType::Float: param.defaultFloat = Number(p, "default", 0, at); break;
        // The default is read as a float and cut towards zero, so 2.7 becomes 2.
        case AnimatorParameterType::Int: param.defaultInt = static_cast<int>(Number(p, "default", 0, at)); break;
        case AnimatorParameterType::Bool: param.defaultBool = Bool(p, "default", false, at); break;
        // A "default" given for a trigger is not read.
        case AnimatorParameterType::Trigger: break;
      }
      graph->parameters.push_back(std::move(param));
    }

    const auto& layers = List(data, "layers", where);
    // A missing "layers" key also ends here, since List returns an empty list for it.
    if (layers.empty()) throw GraphError{where + ": needs at least one layer"};
    for (size_t li = 0; li < layers.size(); ++li) {
      const auto& l = layers[li];
      std::string at = where + " layer " + std::to_string(li);
      if (!l.is_object()) throw GraphError{at + ": must be an object"};
      AnimatorLayerDef layer;
      // The index counts from 0, so an unnamed second layer is called "Layer 1".
      layer.name = String(l, "name", li == 0 ? "Base Layer" : "Layer " + std::to_string(li), at);
      at = where + " layer '" + layer.name + "'";
      for (auto& other : graph->layers)
        if (other.name == layer.name) throw GraphError{at + ": a layer by that name already exists"};
      layer.weight = Clamp01(Number(l, "weight", 1, at));

      const auto& states = List(l, "states", at);
      // At least one state is needed for the default state index 0 to be valid.
      if (states.empty()) throw GraphError{at + ": needs at least one state"};
      for (size_t si = 0; si < states.size(); ++si) {
        const auto& s = states[si];
        std::string sat = at + " state " + std::to_string(si);
        if (!s.is_object()) throw GraphError{sat + ": must be an object"};
        AnimatorStateDef state;
        state.name = String(s, "name", "", sat, true);
        sat = at + " state '" + state.name + "'";
        // Names must be unique only within the layer. Two layers may both have "open", and then
        // the full path hash tells them apart.
        for (auto& other : layer.states)
          if (other.name == state.name) throw GraphError{sat + ": a state by that name already exists"};
        state.nameHash = AnimatorStringToHash(state.name);
        state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
        state.tag = String(s, "tag", "", sat);
        state.tagHash = AnimatorStringToHash(state.tag);
        state.speed = Number(s, "speed", 1, sat);
        // Member is used instead of Bool because absence must stay distinct from false: it leaves
        // -1, which lets the clip decide.
        if (const auto* loop = Member(s, "loop")) {
          if (!loop->is_boolean()) throw GraphError{sat + ": 'loop' must be true or false"};
          state.loopOverride = loop->get<bool>() ? 1 : 0;
        }
        std::string sp = String(s, "speedParameter", "", sat);
        if (!sp.empty()) {
          state.speedParameter = graph->FindParameter(AnimatorStringToHash(sp));
          if (state.speedParameter < 0) throw GraphError{sat + ": no parameter '" + sp + "'"};
          if (graph->parameters[static_cast<size_t>(state.speedParameter)].type != AnimatorParameterType::Float)
            throw GraphError{sat + ": speed parameter '" + sp + "' must be a float"};
        }
        if (const auto* clip = Member(s, "clip")) {
          if (clip->is_string()) {
            std::string clipName = clip->get<std::string>();
            if (!clipName.empty()) {
              state.clip = Assets::Get<AnimationClip>(clipName);
              // A named clip that fails to load is only logged and the graph still loads, whereas
              // a faulty inline clip below fails the whole load.
              if (!state.clip) LogErrorF("{}: clip '{}' could not be loaded; the state stays empty", sat, clipName);
            }
          } else if (clip->is_object()) {
            std::string clipError;
            state.clip = AnimationClip::FromJson(*clip, std::string(name) + "." + state.name, &clipError);
            if (!state.clip) throw GraphError{sat + ": " + clipError};
          } else {
            throw GraphError{sat + ": 'clip' must be a clip name or a clip object"};
          }
        }
        // Only the type names are stored here; they are not checked against existing types.
        for (const auto& b : List(s, "behaviours", sat)) {
          if (!b.is_string()) throw GraphError{sat + ": behaviours are type names"};
          state.behaviours.push_back(b.get<std::string>());
        }
        layer.states.push_back(std::move(state));
      }
      std::string def = String(l, "defaultState", "", at);
      // Resolved after all states are stored, so the default may name any of them.
      layer.defaultState = def.empty() ? 0 : StateIndex(layer, def, at + " defaultState");

      const auto& transitions = List(l, "transitions", at);
      for (size_t ti = 0; ti < transitions.size(); ++ti) {
        const auto& t = transitions[ti];
        std::string tat = at + " transition " + std::to_string(ti);
        if (!t.is_object()) throw GraphError{tat + ": must be an object"};
        AnimatorTransition tr;
        std::string from = String(t, "from", "", tat, true);
        std::string to = String(t, "to", "", tat, true);
        tat += " (" + from + " -> " + to + ")";
        // Only the source may be any state. The target is always looked up as a state of this same
        // layer.
        tr.from = IsAnyState(from) ? -1 : StateIndex(layer, from, tat);
        tr.to = StateIndex(layer, to, tat);
        tr.hasExitTime = Bool(t, "hasExitTime", false, tat);
        tr.exitTime = Number(t, "exitTime", 1, tat);
        if (tr.exitTime < 0) throw GraphError{tat + ": 'exitTime' must be 0 or more"};
        tr.duration = Number(t, "duration", 0, tat);
        if (tr.duration < 0) throw GraphError{tat + ": 'duration' must be 0 or more"};
        tr.offset = Number(t, "offset", 0, tat);
        tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", false, tat);
        const auto& conds = List(t, "conditions", tat);
        for (size_t ci = 0; ci < conds.size(); ++ci)
          tr.conditions.push_back(ParseCondition(conds[ci], *graph, tat + " condition " + std::to_string(ci)));
        // A transition from a named state may have no conditions.
        if (tr.from < 0 && tr.conditions.empty())
          throw GraphError{tat + ": an any-state transition needs a condition (it would fire every frame)"};
        // Taken before the push, so it is the position the transition is about to get. If the file
        // lists any -> open and then closed -> open, anyStateTransitions holds 0 and closed's list
        // holds 1. Indices stay right when the vector grows or the layer is moved, where pointers
        // to elements could dangle on growth.
        int index = static_cast<int>(layer.transitions.size());
        if (tr.from < 0)
          layer.anyStateTransitions.push_back(index);
        else
          layer.states[static_cast<size_t>(tr.from)].transitions.push_back(index);
        layer.transitions.push_back(std::move(tr));
      }
      graph->layers.push_back(std::move(layer));
    }
  } catch (const GraphError& e) {
    if (error) *error = e.text;
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    // Library messages do not know the entry, so only the animator's name is put in front.
    if (error) *error = where + ": " + e.what();
    return nullptr;
  }
  return graph;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(std::string_view name) {
  return LoadJsonAssetFile<AnimatorController>("animators", name);
}

namespace {
// The lambda runs once during static initialisation for its side effect, and the constant exists
// only to trigger it. If this code sits in a static library and nothing else refers to it, the
// linker may drop it and the loader is not registered.
const bool kControllerLoaderRegistered [[maybe_unused]] = [] {
  Assets::RegisterLoader<AnimatorController>(
      [](std::string_view name) -> std::shared_ptr<Asset> { return AnimatorController::LoadFile(name); });
  return true;
}();
}  // namespace

}  // namespace tf
