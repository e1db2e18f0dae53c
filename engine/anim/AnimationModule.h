// The animation subsystem of a World: evaluates every enabled Animator, then every playing
// clip Animation, in the Animate phase (after Update and tasks, before LateUpdate), in the
// order they were enabled. Registered as a module at order 200; components add and remove
// themselves in OnEnable/OnDisable. Tolerates components enabled, disabled or destroyed by
// the animation it is running (callbacks, animated active flags).
#pragma once

#include "engine/core/World.h"

#include <vector>

namespace tf {

class Animator;
class Animation;

class AnimationModule final : public WorldModule {
 public:
  static constexpr int kOrder = 200;
  int ModuleOrder() const override { return kOrder; }
  void Animate(World& world, float dt) override;

  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);

  size_t animatorCount() const;
  size_t animationCount() const;

 private:
  template <typename T>
  static void Compact(std::vector<T*>& list);

  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  bool running_ = false;
};

}  // namespace tf
