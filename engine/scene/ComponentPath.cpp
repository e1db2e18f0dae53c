/*
 * Converts between component names in scene files and live components. Reading goes from
 * SplitComponentPath to ParseComponentSpec to FindSceneComponent; SceneComponentName and
 * SceneComponentOrdinal go the other way, counting in the same list order so that a written
 * ordinal finds the same component again.
 */
#include "engine/scene/ComponentPath.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

#include <charconv>

namespace tf {

std::optional<ComponentSpec> ParseComponentSpec(std::string_view spec) {
  const size_t hash = spec.find('#');
  ComponentSpec out;
  out.type = std::string(spec.substr(0, hash));
  if (out.type.empty()) return std::nullopt;
  if (hash == std::string_view::npos) return out;
  const std::string_view digits = spec.substr(hash + 1);
  // from_chars accepts a leading minus, so the first character is checked here.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), out.ordinal);
  // "2x" stops before the x and fails the end test; a number too large for int fails through ec.
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || out.ordinal < 1) return std::nullopt;
  return out;
}

ComponentPath SplitComponentPath(std::string_view path) {
  const size_t colon = path.rfind(':');
  const size_t slash = path.rfind('/');
  // In "A:B/C" the colon belongs to an object name, so the whole string is the path.
  if (colon == std::string_view::npos || (slash != std::string_view::npos && colon < slash))
    return {std::string(path), {}};
  return {std::string(path.substr(0, colon)), std::string(path.substr(colon + 1))};
}

std::string SceneComponentName(const Component& component) {
  if (const ComponentTypeInfo* info = ComponentRegistry::FindFor(component)) return info->name;
  return component.TypeName();
}

Component* FindSceneComponent(const GameObject& object, const ComponentSpec& spec) {
  int seen = 0;
  for (auto& c : object.components())
    if (SceneComponentName(*c) == spec.type && ++seen == spec.ordinal) return c.get();
  return nullptr;
}

int SceneComponentOrdinal(const Component& component) {
  const std::string name = SceneComponentName(component);
  int ordinal = 0;
  for (auto& other : component.gameObject().components()) {
    // Counted before the identity test, so the component includes itself and the first gets 1.
    if (SceneComponentName(*other) == name) ++ordinal;
    if (other.get() == &component) break;
  }
  return ordinal;
}

}  // namespace tf
