// Plays an AnimatorController graph on its object: keeps the parameter values and the current
// state of every layer, follows transitions, cross-fades and writes the blended clip pose.
// The AnimationModule evaluates every enabled Animator in the Animate phase (after Update,
// before LateUpdate) with the scaled frame time; game code drives it with Play/SetTrigger/...
// and polls GetCurrentAnimatorStateInfo.
// Rules:
// - Play(state) on the state already current (or being faded into) keeps playing it; Play with
//   a normalized time (re)starts it there. Play and CrossFade take effect at the next
//   evaluation; Update(0) evaluates at once, so the current state changes within that call.
// - During a cross-fade the current state reads as the target from the moment it starts.
//   While fading only any-state transitions are checked (they may interrupt the fade).
// - Each evaluation runs per layer: a pending Play, the enter call of a state not yet entered
//   (the default state on the first evaluation), time advance (fade end exits the source),
//   at most one transition, then OnStateUpdate of the states still playing.
// - Exit time: a transition with hasExitTime is ready once the state's normalized time reaches
//   exitTime; on a looping state with exitTime < 1, ready in every cycle from that point on
//   (or when an evaluation stepped over it). Its conditions must hold as well.
// - A trigger stays set until a transition that tests it fires, or ResetTrigger.
// - Enabling (object re-activation or the component) restarts every layer in its default state
//   with parameters at their defaults and bindings resolved again. Assigning another
//   runtimeAnimatorController does the same on the next call or evaluation (no exit calls for
//   the old graph's states).
// - Time scale 0 stops evaluation entirely in Normal update mode (no transitions, no calls);
//   UnscaledTime mode runs on the unscaled frame time.
// - State length is the clip length divided by |state speed x multiplier| (the clip length when
//   that is 0); a state without a clip lasts 1 second.
// - Culling (CullUpdateTransforms and CullCompletely behave the same here): while
//   visibilityTest says the object is unseen, states and callbacks keep advancing but transform
//   properties are not written; other properties (flags, colours) still are.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Component.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

template <typename T>
class FieldTable;

enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;  // the state's short name ("" when there is none)
  int shortNameHash = 0;
  int fullPathHash = 0;  // hash of "<layer name>.<state name>"
  int tagHash = 0;
  float normalizedTime = 0;  // grows past 1: the integer part counts passes
  float length = 0;
  float speed = 1;
  float speedMultiplier = 1;
  bool loop = false;

  // True for the short name ("open") or the full path ("Base Layer.open").
  bool IsName(std::string_view stateName) const;
  bool IsTag(std::string_view tag) const;
};

class Animator final : public Component {
  TF_COMPONENT(Animator)

 public:
  static constexpr float kContinue = -std::numeric_limits<float>::infinity();

  Animator();
  // Copies the settings; the copy starts from its graph's default states.
  Animator(const Animator& o);
  ~Animator() override;

  std::shared_ptr<AnimatorController> runtimeAnimatorController;
  float speed = 1;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Set by the renderer: is any renderer at or below this object visible? Unset: visible.
  static inline std::function<bool(const GameObject&)> visibilityTest;

  static int StringToHash(std::string_view text) { return AnimatorStringToHash(text); }

  // --- playing
  // layer -1: the first layer that has the state. Unknown states are logged and ignored.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kContinue);
  void Play(int stateHash, int layer = -1, float normalizedTime = kContinue);
  // Fades into a state over `duration` seconds, as a transition would.
  void CrossFade(std::string_view stateName, float duration, int layer = -1, float normalizedTime = kContinue);
  using Component::Update;
  // Evaluates now by `deltaTime` seconds (before the animator's speed).
  void Update(float deltaTime);
  // Resolves clip curves again on the next evaluation (after objects below were added).
  void Rebind();

  // --- parameters (unknown names and wrong types are logged once and ignored)
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int id) { SetTrigger(id, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void ResetTrigger(int id) { ResetTrigger(id, {}); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(int id, bool value) { SetBool(id, value, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  bool GetBool(int id) const { return GetBool(id, {}); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(int id, float value) { SetFloat(id, value, {}); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  float GetFloat(int id) const { return GetFloat(id, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(int id, int value) { SetInteger(id, value, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  int GetInteger(int id) const { return GetInteger(id, {}); }
  // A trigger that is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const { return GetBool(name); }
  int parameterCount() const;

  // --- state queries (an empty info for a missing graph or layer)
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, int stateHash) const;
  // Any layer; short name or "Layer.state".
  bool HasState(std::string_view stateName) const;
  int layerCount() const;
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
  // Layers above the first blend over it by weight (0..1); the first one always weighs 1.
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // --- state behaviours made for this animator
  std::vector<StateBehaviour*> GetBehaviours() const;
  template <typename T>
  T* GetBehaviour() const {
    for (StateBehaviour* b : GetBehaviours())
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }

  void OnEnable() override;
  void OnDisable() override;

  // Scene fields: controller (asset name), speed, cullingMode, updateMode.
  static void Fields(FieldTable<Animator>& t);

  // The AnimationModule's per-frame evaluation (it picks scaled or unscaled time).
  void Tick(float deltaTime);

  struct Runtime;

 private:
  void SetTrigger(int id, std::string_view name);
  void ResetTrigger(int id, std::string_view name);
  void SetBool(int id, bool value, std::string_view name);
  bool GetBool(int id, std::string_view name) const;
  void SetFloat(int id, float value, std::string_view name);
  float GetFloat(int id, std::string_view name) const;
  void SetInteger(int id, int value, std::string_view name);
  int GetInteger(int id, std::string_view name) const;
  void RequestPlay(int stateHash, std::string_view stateName, int layer, float normalizedTime, bool crossFade,
                   float duration);

  // Builds the runtime for the current graph when it changed (not during an evaluation).
  Runtime* EnsureBuilt() const;
  void Evaluate(float deltaTime);

  mutable Transient<std::unique_ptr<Runtime>> runtime_;
  Transient<bool> evaluating_;
  Transient<bool> resetRequested_;
  Transient<bool> registered_;
};

}  // namespace tf
