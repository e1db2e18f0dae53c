// The navigation subsystem of a World: owns its NavSurface and moves every NavMeshAgent once a
// frame. Its pass runs in the Animate phase ahead of the animation module (order 150 < 200), so
// it comes after Update and the frame-stepped tasks: a destination set in Update is followed in
// the same frame, and animators already see where the agents went. Agents are stepped in the
// order they were created, on scaled frame time only, so the same inputs move them the same.
#pragma once

#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"

#include <vector>

namespace tf {

class NavMeshAgent;

class NavModule final : public WorldModule {
 public:
  static constexpr int kOrder = 150;
  int ModuleOrder() const override { return kOrder; }
  void Animate(World& world, float dt) override;

  NavSurface& surface() { return surface_; }
  const NavSurface& surface() const { return surface_; }

  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  size_t agentCount() const;

 private:
  NavSurface surface_;
  std::vector<NavMeshAgent*> agents_;  // by creation order
};

}  // namespace tf
