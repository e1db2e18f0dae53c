/*
 * Stores component and record descriptions by name, filled by the registration macros while static
 * objects are initialised. Components have a second index by C++ type, which leads from a live
 * object back to its scene name; records are looked up by name alone. Create and FindFields go
 * through Find and then call the function pointers kept in the description.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace tf {
namespace {

struct Registry {
  std::map<std::string, ComponentTypeInfo, std::less<>> components;
  // Points into the nodes of components, whose addresses stay put as the map grows. A container
  // that moves its elements would leave these dangling.
  std::unordered_map<std::type_index, const ComponentTypeInfo*> byType;
  std::map<std::string, RecordTypeInfo, std::less<>> records;
};

// Built on first call, so registrations from other source files work whatever order their static
// objects are initialised in.
Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

bool ComponentRegistry::Register(ComponentTypeInfo info) {
  auto& r = Reg();
  if (info.name.empty() || r.components.count(info.name)) {
    LogError("component type registered twice: " + info.name);
    return false;
  }
  std::string name = info.name;
  auto it = r.components.emplace(name, std::move(info)).first;
  // emplace keeps an existing entry: a class registered under two names is found by both, but its
  // type leads to the name registered first.
  r.byType.emplace(it->second.type, &it->second);
  return true;
}

bool ComponentRegistry::RegisterRecord(RecordTypeInfo info) {
  auto& r = Reg();
  if (info.name.empty() || r.records.count(info.name)) {
    LogError("record type registered twice: " + info.name);
    return false;
  }
  std::string name = info.name;
  r.records.emplace(name, std::move(info));
  return true;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) {
  auto& r = Reg();
  auto it = r.components.find(name);
  return it == r.components.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* ComponentRegistry::FindByType(std::type_index type) {
  auto& r = Reg();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

// The match is on the exact dynamic type, so an unregistered subclass of a registered component
// gives null.
const ComponentTypeInfo* ComponentRegistry::FindFor(const Component& component) {
  return FindByType(std::type_index(typeid(component)));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  const ComponentTypeInfo* info = Find(name);
  return info ? info->create() : nullptr;
}

const FieldTableBase* ComponentRegistry::FindFields(std::string_view name) {
  const ComponentTypeInfo* info = Find(name);
  return info ? &info->fields() : nullptr;
}

// The map iterates in key order, which gives the sorted result.
std::vector<std::string> ComponentRegistry::TypeNames() {
  std::vector<std::string> out;
  for (auto& [name, info] : Reg().components) out.push_back(name);
  return out;
}

const RecordTypeInfo* ComponentRegistry::FindRecord(std::string_view name) {
  auto& r = Reg();
  auto it = r.records.find(name);
  return it == r.records.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::RecordNames() {
  std::vector<std::string> out;
  for (auto& [name, info] : Reg().records) out.push_back(name);
  return out;
}

}  // namespace tf
