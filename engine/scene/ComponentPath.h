// How scene files name one component of an object: "Path:Type" or "Path:Type#N", the Nth
// component of that type name on the object at Path (1 for the first). The loader's
// references and component keys, the scene checks and the scene writer all read and write
// component names through these, so "#x" or "#0" is an error everywhere, never silently #1.
// A type name is the component's registered scene name, else its class name (TypeName).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tf {

class Component;
class GameObject;

struct ComponentSpec {
  std::string type;
  int ordinal = 1;
};

// "Type" or "Type#N" with N whole digits >= 1; nullopt for an empty type, a missing, signed,
// zero or non-digit N, or anything after N.
std::optional<ComponentSpec> ParseComponentSpec(std::string_view spec);

// "Path:Spec" split at the last ':' that comes after the last '/': {"A/B", "Type#2"}; a path
// without one has an empty spec.
struct ComponentPath {
  std::string objectPath;
  std::string spec;
};
ComponentPath SplitComponentPath(std::string_view path);

// The name scene files use for a live component: its registered name, else its TypeName.
std::string SceneComponentName(const Component& component);

// The component a ComponentSpec ("Type" or "Type:2") names on the object; null when it has
// fewer of that type.
Component* FindSceneComponent(const GameObject& object, const ComponentSpec& spec);

// Which of its object's components of the same scene name `component` is (1 for the first).
int SceneComponentOrdinal(const Component& component);

}  // namespace tf
