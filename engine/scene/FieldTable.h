// Field tables: the list of named, typed fields a component or record type exposes to scene
// files. The scene loader writes JSON values through them, the dump reads them back, and the
// editor-side checks list them. A type declares its table once:
//   static void Fields(tf::FieldTable<Spawner>& t) {
//     t.Base<Behaviour>();                       // fields of the base type come first
//     t.Add("interval", &Spawner::interval);     // kind deduced from the member's type
//     t.AddEnum("mode", &Spawner::mode, {{"Once", Mode::Once}, {"Loop", Mode::Loop}});
//     t.Add("balls", &Spawner::balls);           // std::vector<BallInfo>, BallInfo has Fields too
//   }
// Supported member types: bool, int, float, std::string, Vector2/3/4 (Color is Vector4),
// Quaternion (Euler degrees in files), enums (AddEnum), Ref<GameObject>, Ref<AnyComponent>,
// std::shared_ptr<AnyAsset>, records (types with their own static Fields), and std::vector of
// any of these; one element of a std::array member with AddElement. A later field with the same name replaces an earlier one (a derived type may
// re-declare a base field). Property fields (getter/setter) hold plain values only: no
// references inside them, since references are written after the whole scene is built.
// Vector4 fields are colours (read with the colour shapes of SceneValues.h) unless declared
// with AddVector4 (rectangles x, y, width, height and other plain quadruples): those are four
// plain numbers [x, y, z, w] with any sign and size.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace tf {

class Component;
class FieldTableBase;
template <typename T>
class FieldTable;
template <typename T>
const FieldTable<T>& FieldTableOf();

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Vector4,  // also colours
  Quaternion,
  Enum,
  ObjectRef,     // Ref<GameObject>
  ComponentRef,  // Ref<SomeComponent>
  Asset,         // std::shared_ptr<SomeAsset>
  Record,
  List,
};

const char* FieldKindName(FieldKind kind);

// How to read and write one C++ value type through a void* to it. Scalars are accessed by
// casting to the C++ type their kind names (bool, int, float, std::string, glm types).
struct ValueType {
  FieldKind kind = FieldKind::Int;
  std::string typeName;  // for messages: "float", "Ref<Animator>", "list of BallInfo"
  std::shared_ptr<void> (*create)() = nullptr;  // a default value (property fields use it)

  // Enum: names and values in declaration order.
  std::vector<std::pair<std::string, int64_t>> enumValues;
  int64_t (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int64_t) = nullptr;

  // ObjectRef / ComponentRef. acceptsRef answers whether an object fits the reference's type.
  Object* (*getRef)(const void*) = nullptr;
  void (*setRef)(void*, Object*) = nullptr;
  bool (*acceptsRef)(Object*) = nullptr;
  std::string refTarget;  // "GameObject" or the component class name

  // Asset
  std::type_index assetType = std::type_index(typeid(void));
  std::string assetTypeName;  // class name without namespace, e.g. "Material"
  std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
  void (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;

  // Vector4: four plain numbers rather than a colour.
  bool plainNumbers = false;

  // Record
  const FieldTableBase& (*record)() = nullptr;

  // List
  const ValueType* element = nullptr;
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;

  // Searches through lists and records for a reference (used to forbid refs in properties).
  bool ContainsReference() const;
};

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // Member fields: the member's address inside an object of the table's type.
  std::function<void*(void* object)> address;
  // Property fields: copy the current value out / write a new value in.
  std::function<void(const void* object, void* value)> get;
  std::function<void(void* object, const void* value)> set;

  bool isProperty() const { return !address; }
};

// The type-erased part of a table; `object` pointers are pointers to the table's own type.
class FieldTableBase {
 public:
  explicit FieldTableBase(std::string typeName) : typeName_(std::move(typeName)) {}
  FieldTableBase(const FieldTableBase&) = delete;
  FieldTableBase& operator=(const FieldTableBase&) = delete;
  virtual ~FieldTableBase() = default;

  const std::string& typeName() const { return typeName_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const;
  // Fresh default-constructed instance (records; components come from the registry).
  virtual std::shared_ptr<void> CreateDefault() const { return nullptr; }

 protected:
  void Put(FieldInfo field);
  const ValueType* Own(std::unique_ptr<ValueType> type);

  std::string typeName_;
  std::vector<FieldInfo> fields_;
  std::vector<std::unique_ptr<ValueType>> owned_;
};

// "ns::Outer::Name" -> "Name" (spaces dropped, template arguments kept as written).
std::string StripNamespace(std::string_view qualified);

namespace field_detail {

template <typename T>
concept HasFields = requires(FieldTable<T>& t) { T::Fields(t); };

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Pointee = T;
};

template <typename T>
std::string ShortName() {
  return StripNamespace(DemangledName(typeid(T).name()));
}

template <typename V>
std::shared_ptr<void> CreateValue() {
  return std::static_pointer_cast<void>(std::make_shared<V>());
}

template <typename V>
const ValueType& ValueTypeOf();

template <typename V>
std::unique_ptr<ValueType> MakeValueType() {
  auto vt = std::make_unique<ValueType>();
  vt->create = &CreateValue<V>;
  if constexpr (std::is_same_v<V, bool>) {
    vt->kind = FieldKind::Bool;
    vt->typeName = "bool";
  } else if constexpr (std::is_same_v<V, int>) {
    vt->kind = FieldKind::Int;
    vt->typeName = "int";
  } else if constexpr (std::is_same_v<V, float>) {
    vt->kind = FieldKind::Float;
    vt->typeName = "float";
  } else if constexpr (std::is_same_v<V, std::string>) {
    vt->kind = FieldKind::String;
    vt->typeName = "string";
  } else if constexpr (std::is_same_v<V, Vector2>) {
    vt->kind = FieldKind::Vector2;
    vt->typeName = "Vector2";
  } else if constexpr (std::is_same_v<V, Vector3>) {
    vt->kind = FieldKind::Vector3;
    vt->typeName = "Vector3";
  } else if constexpr (std::is_same_v<V, Vector4>) {
    vt->kind = FieldKind::Vector4;
    vt->typeName = "Vector4/Color";
  } else if constexpr (std::is_same_v<V, Quaternion>) {
    vt->kind = FieldKind::Quaternion;
    vt->typeName = "Quaternion";
  } else if constexpr (IsRef<V>::value) {
    using Target = typename IsRef<V>::Target;
    static_assert(std::is_base_of_v<Object, Target>, "Ref fields point at GameObject or a component type");
    if constexpr (std::is_same_v<Target, GameObject>) {
      vt->kind = FieldKind::ObjectRef;
      vt->refTarget = "GameObject";
    } else {
      static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at GameObject or a component type");
      vt->kind = FieldKind::ComponentRef;
      vt->refTarget = ShortName<Target>();
    }
    vt->typeName = "Ref<" + vt->refTarget + ">";
    vt->getRef = [](const void* p) -> Object* { return static_cast<const V*>(p)->Get(); };
    vt->setRef = [](void* p, Object* o) { *static_cast<V*>(p) = V(dynamic_cast<Target*>(o)); };
    vt->acceptsRef = [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; };
  } else if constexpr (IsSharedPtr<V>::value) {
    using A = typename IsSharedPtr<V>::Pointee;
    static_assert(std::is_base_of_v<Asset, A>, "shared_ptr fields hold assets (types derived from tf::Asset)");
    vt->kind = FieldKind::Asset;
    vt->assetType = std::type_index(typeid(A));
    vt->assetTypeName = ShortName<A>();
    vt->typeName = "asset " + vt->assetTypeName;
    vt->getAsset = [](const void* p) -> std::shared_ptr<Asset> {
      return std::static_pointer_cast<Asset>(*static_cast<const V*>(p));
    };
    vt->setAsset = [](void* p, std::shared_ptr<Asset> a) {
      *static_cast<V*>(p) = std::dynamic_pointer_cast<A>(std::move(a));
    };
  } else if constexpr (IsVector<V>::value) {
    using E = typename IsVector<V>::Element;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> fields are not supported; use std::vector<int>");
    vt->kind = FieldKind::List;
    vt->element = &ValueTypeOf<E>();
    vt->typeName = "list of " + vt->element->typeName;
    vt->size = [](const void* p) { return static_cast<const V*>(p)->size(); };
    vt->resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
    vt->at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
  } else if constexpr (HasFields<V>) {
    vt->kind = FieldKind::Record;
    vt->typeName = ShortName<V>();
    vt->record = []() -> const FieldTableBase& { return FieldTableOf<V>(); };
  } else {
    static_assert(!std::is_enum_v<V>, "enum fields are declared with AddEnum");
    static_assert(std::is_enum_v<V> && !std::is_enum_v<V>,
                  "unsupported field type: use bool, int, float, std::string, Vector2/3/4, Quaternion, Ref<>, "
                  "std::shared_ptr<Asset type>, a record with static Fields, or std::vector of these");
  }
  return vt;
}

// One shared descriptor per C++ type (enums are per field, see AddEnum).
template <typename V>
const ValueType& ValueTypeOf() {
  static const std::unique_ptr<ValueType> type = MakeValueType<V>();
  return *type;
}

// Vector4 as four plain numbers (AddVector4, rectangles).
const ValueType& PlainVector4Type();

}  // namespace field_detail

template <typename T>
class FieldTable final : public FieldTableBase {
 public:
  explicit FieldTable(std::string typeName = field_detail::ShortName<T>()) : FieldTableBase(std::move(typeName)) {}

  std::shared_ptr<void> CreateDefault() const override {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      return std::static_pointer_cast<void>(std::make_shared<T>());
    else
      return nullptr;
  }

  // A member of T (or of one of T's bases).
  template <typename V, typename C>
  FieldTable& Add(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    FieldInfo f;
    f.name = std::move(name);
    f.type = &field_detail::ValueTypeOf<V>();
    f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
    Put(std::move(f));
    return *this;
  }

  // A Vector4 member that is not a colour: four plain numbers in files.
  template <typename C>
  FieldTable& AddVector4(std::string name, Vector4 C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    FieldInfo f;
    f.name = std::move(name);
    f.type = &field_detail::PlainVector4Type();
    f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
    Put(std::move(f));
    return *this;
  }

  // One element of a fixed-size array member as a field of its own (slots named by kind, such
  // as one view per game).
  template <typename V, size_t N, typename C>
  FieldTable& AddElement(std::string name, std::array<V, N> C::*member, size_t index) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    FieldInfo f;
    f.name = std::move(name);
    f.type = &field_detail::ValueTypeOf<V>();
    f.address = [member, index](void* o) -> void* { return &(static_cast<T*>(o)->*member).at(index); };
    Put(std::move(f));
    return *this;
  }

  // An enum member, or a std::vector of one; names are matched exactly.
  template <typename E, typename C>
    requires std::is_enum_v<E>
  FieldTable& AddEnum(std::string name, E C::*member, std::vector<std::pair<std::string, std::type_identity_t<E>>> values) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    FieldInfo f;
    f.name = std::move(name);
    f.type = Own(MakeEnumType<E>(values));
    f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
    Put(std::move(f));
    return *this;
  }
  template <typename E, typename C>
    requires std::is_enum_v<E>
  FieldTable& AddEnum(std::string name, std::vector<E> C::*member,
                      std::vector<std::pair<std::string, std::type_identity_t<E>>> values) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    using V = std::vector<E>;
    auto list = std::make_unique<ValueType>();
    list->kind = FieldKind::List;
    list->create = &field_detail::CreateValue<V>;
    list->element = Own(MakeEnumType<E>(values));
    list->typeName = "list of " + list->element->typeName;
    list->size = [](const void* p) { return static_cast<const V*>(p)->size(); };
    list->resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
    list->at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
    FieldInfo f;
    f.name = std::move(name);
    f.type = Own(std::move(list));
    f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
    Put(std::move(f));
    return *this;
  }

  // A value read and written through accessors (for members behind setters).
  template <typename V>
  FieldTable& AddProperty(std::string name, std::function<V(const T&)> getter, std::function<void(T&, const V&)> setter) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &field_detail::ValueTypeOf<V>();
    f.get = [getter](const void* o, void* v) { *static_cast<V*>(v) = getter(*static_cast<const T*>(o)); };
    f.set = [setter](void* o, const void* v) { setter(*static_cast<T*>(o), *static_cast<const V*>(v)); };
    Put(std::move(f));
    return *this;
  }

  // Copies every field of base type B (B declares its own static Fields).
  template <typename B>
  FieldTable& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
    const FieldTableBase& base = FieldTableOf<B>();
    for (const FieldInfo& bf : base.fields()) {
      FieldInfo f;
      f.name = bf.name;
      f.type = bf.type;  // owned by the base table, which lives as long as the program
      if (bf.address) {
        auto inner = bf.address;
        f.address = [inner](void* o) -> void* { return inner(static_cast<B*>(static_cast<T*>(o))); };
      } else {
        auto get = bf.get;
        auto set = bf.set;
        f.get = [get](const void* o, void* v) { get(static_cast<const B*>(static_cast<const T*>(o)), v); };
        f.set = [set](void* o, const void* v) { set(static_cast<B*>(static_cast<T*>(o)), v); };
      }
      Put(std::move(f));
    }
    return *this;
  }

 private:
  template <typename E>
  static std::unique_ptr<ValueType> MakeEnumType(const std::vector<std::pair<std::string, E>>& values) {
    auto vt = std::make_unique<ValueType>();
    vt->kind = FieldKind::Enum;
    vt->typeName = field_detail::ShortName<E>();
    vt->create = &field_detail::CreateValue<E>;
    for (auto& [n, v] : values) vt->enumValues.emplace_back(n, static_cast<int64_t>(v));
    vt->getEnum = [](const void* p) { return static_cast<int64_t>(*static_cast<const E*>(p)); };
    vt->setEnum = [](void* p, int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
    return vt;
  }
};

// The table of T, built on first use from T::Fields (an empty table when T has none).
template <typename T>
const FieldTable<T>& FieldTableOf() {
  static const FieldTable<T>* table = [] {
    auto* t = new FieldTable<T>();  // lives as long as the program: descriptors point into it
    if constexpr (field_detail::HasFields<T>) T::Fields(*t);
    return t;
  }();
  return *table;
}

}  // namespace tf
