// The registry of component and record types that scene files name: a factory and a field
// table per type name. Types register themselves once, in their .cpp:
//   TF_REGISTER_COMPONENT(Spawner);          // name "Spawner" (namespaces are dropped)
//   TF_REGISTER_COMPONENT(game::Ball);       // game types work the same way: name "Ball"
//   TF_REGISTER_COMPONENT_AS(Ball, "GoalBall");  // an explicit name
//   TF_REGISTER_RECORD(BallInfo);            // plain records used as nested fields
// Records need no registration to be nested; registering lists them for checks and tools.
// A second registration under a taken name is refused and logged (the first one stays).
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace tf {

struct ComponentTypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::unique_ptr<Component> (*create)() = nullptr;
  const FieldTableBase& (*fields)() = nullptr;
  // The component as a pointer to its own type, which is what its field table works on.
  void* (*toObject)(Component*) = nullptr;
};

struct RecordTypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  const FieldTableBase& (*fields)() = nullptr;
};

class ComponentRegistry {
 public:
  static bool Register(ComponentTypeInfo info);
  static bool RegisterRecord(RecordTypeInfo info);

  static const ComponentTypeInfo* Find(std::string_view name);
  static const ComponentTypeInfo* FindByType(std::type_index type);
  // The registered type of a live component (its dynamic type), or null.
  static const ComponentTypeInfo* FindFor(const Component& component);
  // Null for unknown names.
  static std::unique_ptr<Component> Create(std::string_view name);
  static const FieldTableBase* FindFields(std::string_view name);
  // Sorted by name.
  static std::vector<std::string> TypeNames();

  static const RecordTypeInfo* FindRecord(std::string_view name);
  static std::vector<std::string> RecordNames();
};

template <typename T>
bool RegisterComponentType(std::string_view name) {
  static_assert(std::is_base_of_v<Component, T>, "TF_REGISTER_COMPONENT needs a component type");
  static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                "registered components are created by scene files: they need a default constructor");
  ComponentTypeInfo info;
  info.name = StripNamespace(name);
  info.type = std::type_index(typeid(T));
  info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  info.fields = []() -> const FieldTableBase& { return FieldTableOf<T>(); };
  info.toObject = [](Component* c) -> void* { return static_cast<T*>(c); };
  return ComponentRegistry::Register(std::move(info));
}

template <typename R>
bool RegisterRecordType(std::string_view name) {
  static_assert(field_detail::HasFields<R>, "TF_REGISTER_RECORD needs a type with static Fields(FieldTable<R>&)");
  RecordTypeInfo info;
  info.name = StripNamespace(name);
  info.type = std::type_index(typeid(R));
  info.fields = []() -> const FieldTableBase& { return FieldTableOf<R>(); };
  return ComponentRegistry::RegisterRecord(std::move(info));
}

}  // namespace tf

#define TF_SCENE_CONCAT2(a, b) a##b
#define TF_SCENE_CONCAT(a, b) TF_SCENE_CONCAT2(a, b)
#define TF_REGISTER_COMPONENT(Type)                                             \
  static const bool TF_SCENE_CONCAT(tfComponentRegistered_, __LINE__) [[maybe_unused]] = \
      ::tf::RegisterComponentType<Type>(#Type)
#define TF_REGISTER_COMPONENT_AS(Type, Name)                                    \
  static const bool TF_SCENE_CONCAT(tfComponentRegistered_, __LINE__) [[maybe_unused]] = \
      ::tf::RegisterComponentType<Type>(Name)
#define TF_REGISTER_RECORD(Type)                                                \
  static const bool TF_SCENE_CONCAT(tfRecordRegistered_, __LINE__) [[maybe_unused]] = \
      ::tf::RegisterRecordType<Type>(#Type)
