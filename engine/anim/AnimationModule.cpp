/*
 * Steps the registered Animators and then the clip Animations once per Animate call. Both lists
 * hold plain pointers that components add and remove themselves, and running_ links the two sides:
 * while it is set, a removal leaves a null in place so the indices of the pass stay valid. Animate
 * clears the flag and then squeezes the nulls out. A std::exception from one component is logged
 * and the pass goes on; anything else leaves Animate after the flag is cleared.
 */
#include "engine/anim/AnimationModule.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace tf {

template <typename T>
void AnimationModule::Compact(std::vector<T*>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

namespace {

template <typename T>
void AddTo(std::vector<T*>& list, T* item) {
  // Null and already listed components are ignored, so adding twice does not tick twice.
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item, bool running) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  // While a frame runs the lists are walked by index: leave a hole, compact afterwards.
  if (running)
    *it = nullptr;
  else
    list.erase(it);
}

// Components in Normal mode stop with time; UnscaledTime ones go on by the unscaled frame time.
template <typename T>
void Run(std::vector<T*>& list, const char* what, const TimeState& t, float dt, bool stopped) {
  // Components enabled by this pass wait for the next frame.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    T* c = list[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    // An unscaled component still ticks with timeScale 0, because its step comes from
    // unscaledDeltaTime instead of dt.
    bool unscaled = c->updateMode == AnimatorUpdateMode::UnscaledTime;
    if (stopped && !unscaled) continue;
    try {
      c->Tick(unscaled ? t.unscaledDeltaTime : dt);
    } catch (const std::exception& e) {
      LogException(std::string(what) + " on " + c->transform().Path() + ": " + e.what());
    }
  }
}

}  // namespace

void AnimationModule::Add(Animator* a) { AddTo(animators_, a); }
void AnimationModule::Remove(Animator* a) { RemoveFrom(animators_, a, running_); }
void AnimationModule::Add(Animation* a) { AddTo(animations_, a); }
void AnimationModule::Remove(Animation* a) { RemoveFrom(animations_, a, running_); }

// Skips the nulls left by removals, so the count is also right during a pass.
size_t AnimationModule::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a; }));
}
size_t AnimationModule::animationCount() const {
  return static_cast<size_t>(std::count_if(animations_.begin(), animations_.end(), [](auto* a) { return a; }));
}

void AnimationModule::Animate(World& world, float dt) {
  const TimeState& t = world.time();
  const bool stopped = t.timeScale == 0 || dt == 0;
  running_ = true;
  try {
    Run(animators_, "Animator", t, dt, stopped);
    Run(animations_, "Animation", t, dt, stopped);
  } catch (...) {
    running_ = false;
    throw;
  }
  running_ = false;
  Compact(animators_);
  Compact(animations_);
}

TF_REGISTER_MODULE(AnimationModule, AnimationModule::kOrder,
                   [](World& w, const ModuleContext&) { w.AddModule<AnimationModule>(); });

}  // namespace tf
