// Script hooks on Animator states: game code derives StateBehaviour, registers the type with
// TF_REGISTER_STATE_BEHAVIOUR(Type) in its .cpp, and names it in a state's "behaviours" list
// in the graph file. Each Animator makes its own instances when it builds its graph.
// Calls come from the Animator's evaluation (the Animate phase, or Animator::Update):
// - OnStateEnter once per entry, OnStateExit once when that entry ends, OnStateUpdate on every
//   evaluation in between (not on the one that entered the state).
// - An instant switch exits the old state before entering the new one; a cross-fade enters the
//   target when it starts and exits the source when it ends.
// - An exception thrown by a hook is logged; the animator goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class Animator;
struct AnimatorStateInfo;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

class StateBehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
  // A second registration under a taken name is refused and logged.
  static bool Register(std::string_view name, Factory factory);
  // Null for unknown names.
  static std::unique_ptr<StateBehaviour> Create(std::string_view name);
  static std::vector<std::string> Names();
};

std::string StateBehaviourShortName(std::string_view qualified);

}  // namespace tf

#define TF_STATE_BEHAVIOUR_CONCAT2(a, b) a##b
#define TF_STATE_BEHAVIOUR_CONCAT(a, b) TF_STATE_BEHAVIOUR_CONCAT2(a, b)
// Registers under the class name without namespaces: TF_REGISTER_STATE_BEHAVIOUR(game::DoorSound) -> "DoorSound".
#define TF_REGISTER_STATE_BEHAVIOUR(Type)                                                              \
  static const bool TF_STATE_BEHAVIOUR_CONCAT(tfStateBehaviourRegistered_, __LINE__) [[maybe_unused]] = \
      ::tf::StateBehaviourRegistry::Register(::tf::StateBehaviourShortName(#Type),                     \
                                             [] { return std::unique_ptr<::tf::StateBehaviour>(new Type()); })
