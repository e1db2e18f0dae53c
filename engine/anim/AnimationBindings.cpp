/*
 * Maps a type name and a property name to a setter and getter, and picks the component on an
 * object that a clip curve should drive. Registration goes through Put, which creates an entry or
 * hands back the existing one, so pointers already given out stay valid when a name is registered
 * again. Resolve searches the component's own type name, then the base types that accept it, then
 * the properties shared by every component. All entries live in one registry, built on first use
 * with the core Transform, GameObject and enabled properties already in it.
 */
#include "engine/anim/AnimationBindings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <deque>
#include <map>

namespace tf {
namespace {

struct Registry {
  // Deques keep addresses stable: live bindings hold pointers into them.
  std::deque<PropertyBinding> bindings;
  std::deque<VectorProperty> vectors;
  // Type name, then property name, to an entry in `bindings`. The transparent std::less<> lets
  // lookups take a string_view without building a std::string.
  std::map<std::string, std::map<std::string, PropertyBinding*, std::less<>>, std::less<>> byType;
  std::vector<std::pair<std::string, std::function<bool(const Component&)>>> typeMatches;
};

// The key for properties that apply to every component. FindExact treats it like a type name; Find
// and Resolve use it as the last fallback.
constexpr const char* kAnyComponent = "*";

void RegisterCore(Registry& r);

// Built inside the function so that static initializers in other .cpp files can register in any
// order. RegisterCore takes the registry as a parameter because calling Reg() from it would
// re-enter this static's own initialization.
Registry& Reg() {
  static Registry* r = [] {
    auto* reg = new Registry();  // lives as long as the program: bindings point into it
    RegisterCore(*reg);
    return reg;
  }();
  return *r;
}

PropertyBinding& Put(Registry& r, std::string_view type, std::string_view property) {
  auto& props = r.byType[std::string(type)];
  auto it = props.find(property);
  // An existing entry is returned with its old contents; the caller overwrites the fields. Its
  // address must not change, since resolved curves keep pointers to it.
  if (it != props.end()) return *it->second;
  r.bindings.emplace_back();
  PropertyBinding& b = r.bindings.back();
  b.type = std::string(type);
  b.property = std::string(property);
  props.emplace(b.property, &b);
  return b;
}

void PutVector(Registry& r, std::string_view type, std::string_view name, std::string_view channels,
               std::function<Vector4(Component&)> getter, std::function<void(Component&, const Vector4&)> setter,
               BindingOptions options, bool eulerRotation) {
  if (channels.empty() || channels.size() > 4 || !getter || !setter) {
    LogErrorF("AnimationBindings: vector property {}.{} needs 1-4 channels and a getter and setter", type, name);
    return;
  }
  // Getter and setter are copied, not moved, because each channel's lambdas below capture them
  // too. Registering the name again appends a new entry and leaves the old one in place.
  r.vectors.push_back(VectorProperty{static_cast<int>(channels.size()), getter, setter, eulerRotation});
  const VectorProperty* vec = &r.vectors.back();
  for (size_t i = 0; i < channels.size(); ++i) {
    int ch = static_cast<int>(i);
    PropertyBinding& b = Put(r, type, std::string(name) + "." + channels[i]);
    // Setting one channel alone reads the whole vector first so the others survive: writing 5 to y
    // of (1, 2, 3) sets (1, 5, 3).
    b.set = [getter, setter, ch](Component& c, float v) {
      Vector4 value = getter(c);
      value[ch] = v;
      setter(c, value);
    };
    b.get = [getter, ch](Component& c) { return getter(c)[ch]; };
    b.options = options;
    b.vector = vec;
    b.channel = ch;
  }
}

// The static_casts to Transform rely on Resolve pairing these entries only with a component of
// that type name or one accepted by the type match below.
void RegisterCore(Registry& r) {
  BindingOptions moves;
  moves.transformWrite = true;
  PutVector(
      r, "Transform", "localPosition", "xyz",
      [](Component& c) { return Vector4(static_cast<Transform&>(c).localPosition(), 0); },
      [](Component& c, const Vector4& v) { static_cast<Transform&>(c).SetLocalPosition(Vector3(v)); }, moves, false);
  PutVector(
      r, "Transform", "localScale", "xyz",
      [](Component& c) { return Vector4(static_cast<Transform&>(c).localScale(), 0); },
      [](Component& c, const Vector4& v) { static_cast<Transform&>(c).SetLocalScale(Vector3(v)); }, moves, false);
  PutVector(
      r, "Transform", "localEulerAngles", "xyz",
      [](Component& c) { return Vector4(static_cast<Transform&>(c).localEulerAngles(), 0); },
      [](Component& c, const Vector4& v) { static_cast<Transform&>(c).SetLocalEulerAngles(Vector3(v)); }, moves,
      true);
  r.typeMatches.emplace_back("Transform", [](const Component& c) { return dynamic_cast<const Transform*>(&c); });

  BindingOptions flag;
  flag.discrete = true;
  // The Component passed in only serves to reach its GameObject, so Resolve can hand over the
  // Transform.
  PropertyBinding& active = Put(r, "GameObject", "m_IsActive");
  active.set = [](Component& c, float v) { c.gameObject().SetActive(v >= 0.5f); };
  active.get = [](Component& c) { return c.gameObject().activeSelf() ? 1.0f : 0.0f; };
  active.options = flag;

  for (const char* name : {"enabled", "m_Enabled"}) {
    PropertyBinding& en = Put(r, kAnyComponent, name);
    en.set = [](Component& c, float v) { c.SetEnabled(v >= 0.5f); };
    en.get = [](Component& c) { return c.enabled() ? 1.0f : 0.0f; };
    en.options = flag;
  }
}

// Looks under this one type name with no fallback and returns null when either name is unknown.
const PropertyBinding* FindExact(Registry& r, std::string_view type, std::string_view property) {
  auto t = r.byType.find(type);
  if (t == r.byType.end()) return nullptr;
  auto p = t->second.find(property);
  return p == t->second.end() ? nullptr : p->second;
}

}  // namespace

void AnimationBindings::Register(std::string_view type, std::string_view property, PropertySetter setter,
                                 PropertyGetter getter, BindingOptions options) {
  if (type.empty() || property.empty() || !setter || !getter) {
    LogErrorF("AnimationBindings: '{}.{}' needs a type name, a property name, a setter and a getter", type,
              property);
    return;
  }
  PropertyBinding& b = Put(Reg(), type, property);
  b.set = std::move(setter);
  b.get = std::move(getter);
  b.options = options;
  // The name may have been a vector channel before. Without this reset the entry would still point
  // to the old vector's setter.
  b.vector = nullptr;
  b.channel = 0;
}

void AnimationBindings::RegisterVector(std::string_view type, std::string_view name, std::string_view channels,
                                       std::function<Vector4(Component&)> getter,
                                       std::function<void(Component&, const Vector4&)> setter,
                                       BindingOptions options, bool eulerRotation) {
  PutVector(Reg(), type, name, channels, std::move(getter), std::move(setter), options, eulerRotation);
}

// Keeps one entry per type name. The typed Register calls this for every property, so replacing
// the predicate stops the list from growing with each one.
void AnimationBindings::RegisterTypeMatch(std::string_view type, std::function<bool(const Component&)> accepts) {
  auto& matches = Reg().typeMatches;
  for (auto& [name, fn] : matches)
    if (name == type) {
      fn = std::move(accepts);
      return;
    }
  matches.emplace_back(std::string(type), std::move(accepts));
}

const PropertyBinding* AnimationBindings::Find(std::string_view type, std::string_view property) {
  Registry& r = Reg();
  if (auto* b = FindExact(r, type, property)) return b;
  // Resolve supplies the Transform for "GameObject", so falling back here would let a curve on
  // GameObject.enabled drive the Transform's enabled flag.
  if (type == "GameObject") return nullptr;
  return FindExact(r, kAnyComponent, property);
}

// On success both component and binding are set; on failure both are null and `problem` says why.
// The component pointer is not owned.
AnimationBindings::Resolved AnimationBindings::Resolve(GameObject& object, std::string_view type,
                                                       std::string_view property) {
  Registry& r = Reg();
  Resolved out;
  if (type == "GameObject") {
    out.binding = Find(type, property);
    if (!out.binding) {
      out.problem = fmt::format("GameObject has no animatable property '{}'", property);
      return out;
    }
    out.component = &object.transform();
    return out;
  }

  // Exact type name first.
  for (auto& c : object.components()) {
    // With several components of the same type, the first in the object's list is driven.
    if (c->TypeName() != type) continue;
    out.component = c.get();
    break;
  }
  if (out.component) {
    if ((out.binding = FindExact(r, type, property))) return out;
    // A base type's registered properties apply to derived components.
    for (auto& [name, accepts] : r.typeMatches)
      if (accepts(*out.component))
        if ((out.binding = FindExact(r, name, property))) return out;
    // Tried last, so a type or base type can register its own "enabled" and override the shared
    // one.
    if ((out.binding = FindExact(r, kAnyComponent, property))) return out;
    out.component = nullptr;
    out.problem = fmt::format("{} has no animatable property '{}'", type, property);
    return out;
  }

  // A base type name: the first component that derives from it.
  for (auto& [name, accepts] : r.typeMatches) {
    if (name != type) continue;
    for (auto& c : object.components())
      if (accepts(*c)) {
        // The break leaves only the component loop, which is enough because type names in
        // typeMatches are unique.
        out.component = c.get();
        break;
      }
  }
  if (!out.component) {
    out.problem = fmt::format("no {} on '{}'", type, object.name());
    return out;
  }
  // Uses the requested base name, not the component's own type, so properties registered only for
  // the derived type are not found this way.
  if (!(out.binding = Find(type, property))) {
    out.component = nullptr;
    out.problem = fmt::format("{} has no animatable property '{}'", type, property);
  }
  return out;
}

// Unknown types give an empty list. Properties shared by every component, such as enabled, are not
// included.
std::vector<std::string> AnimationBindings::PropertyNames(std::string_view type) {
  std::vector<std::string> out;
  Registry& r = Reg();
  auto t = r.byType.find(type);
  if (t != r.byType.end())
    for (auto& [name, b] : t->second) out.push_back(name);
  return out;
}

}  // namespace tf
