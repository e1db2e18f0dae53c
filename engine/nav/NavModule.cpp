/*
 * Keeps a world's agents in a list without duplicates, sorted by sequence(), and on each Animate
 * call steps those that are active and enabled in that order.
 */
#include "engine/nav/NavModule.h"

#include "engine/core/ModuleRegistry.h"
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>

namespace tf {

void NavModule::Register(NavMeshAgent* agent) {
  if (!agent || std::find(agents_.begin(), agents_.end(), agent) != agents_.end()) return;
  // upper_bound places the agent after those with a lower or equal sequence, so one that registers
  // late still lands in creation order.
  auto at = std::upper_bound(agents_.begin(), agents_.end(), agent,
                             [](NavMeshAgent* a, NavMeshAgent* b) { return a->sequence() < b->sequence(); });
  agents_.insert(at, agent);
}

void NavModule::Unregister(NavMeshAgent* agent) {
  auto it = std::find(agents_.begin(), agents_.end(), agent);
  if (it != agents_.end()) agents_.erase(it);
}

size_t NavModule::agentCount() const { return agents_.size(); }

void NavModule::Animate(World&, float dt) {
  // Stepping calls no game code, so the list cannot change under the loop.
  for (NavMeshAgent* a : agents_)
    if (a->isActiveAndEnabled()) a->Step(dt);
}

TF_REGISTER_MODULE(NavModule, NavModule::kOrder, [](World& w, const ModuleContext&) { w.AddModule<NavModule>(); });

}  // namespace tf
