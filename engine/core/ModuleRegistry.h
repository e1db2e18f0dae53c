// Engine modules (physics, animation, audio, rendering, input ...) register a factory once;
// the application and full-game tests add every registered module to their World in order.
// A module registers itself in its .cpp with
//   TF_REGISTER_MODULE(PhysicsWorld, 100, [](World& w, const ModuleContext& c) { w.AddModule<PhysicsWorld>(); });
#pragma once

#include <functional>
#include <string>

namespace tf {

class World;
class Window;

struct ModuleContext {
  bool headless = true;       // null renderer and null audio
  Window* window = nullptr;   // the GL window when not headless
};

using ModuleFactory = std::function<void(World&, const ModuleContext&)>;

// Lower order is added (and so runs) first.
bool RegisterModuleFactory(const std::string& name, int order, ModuleFactory factory);
void AddRegisteredModules(World& world, const ModuleContext& context);

}  // namespace tf

#define TF_MODULE_CONCAT2(a, b) a##b
#define TF_MODULE_CONCAT(a, b) TF_MODULE_CONCAT2(a, b)
#define TF_REGISTER_MODULE(Name, Order, ...) \
  static const bool TF_MODULE_CONCAT(tfModuleRegistered_, Name) = ::tf::RegisterModuleFactory(#Name, Order, __VA_ARGS__)
