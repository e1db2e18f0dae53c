/*
 * Collects factories in a function-local list, which exists by the time static initializers in
 * other source files register into it.
 */
#include "engine/core/ModuleRegistry.h"

#include <algorithm>
#include <vector>

namespace tf {
namespace {
struct Entry {
  std::string name;
  int order;
  ModuleFactory factory;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

bool RegisterModuleFactory(const std::string& name, int order, ModuleFactory factory) {
  Entries().push_back({name, order, std::move(factory)});
  return true;
}

void AddRegisteredModules(World& world, const ModuleContext& context) {
  auto entries = Entries();
  // Sorting a copy leaves the list reusable for another World; equal orders keep their
  // registration order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (auto& e : entries) e.factory(world, context);
}

}  // namespace tf
