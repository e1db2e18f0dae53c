// The registry of component properties that clip curves can drive, by component type name and
// property name, so any module's component can be animated without the animation module
// knowing its class. Modules register their properties once at start-up (static init in
// their .cpp); Animator and Animation resolve each clip curve against it once per clip and
// then call the setters every frame.
//
// Names registered here by the animation module itself:
//   "Transform": localPosition.x/y/z, localEulerAngles.x/y/z (the rotation is written as Euler
//                angles; channels a clip leaves alone keep the values last written, so an angle
//                past 180 never flips through a re-decomposed rotation), localScale.x/y/z
//   "GameObject": m_IsActive (the object's own active flag; >= 0.5 is active)
//   any component: enabled / m_Enabled (the component's enabled flag; >= 0.5 is enabled)
// Rules:
// - A curve finds its component on the target object by exact type name first; then by a type
//   registered with Register<T> that the component derives from (a curve on "Renderer" drives
//   a MeshRenderer when Renderer's properties were registered with Register<Renderer>).
// - Registering a name again replaces the setter and getter in place (live bindings follow).
// - Discrete properties (flags) are blended as numbers and written as 0 or 1 at 0.5.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class GameObject;

using PropertySetter = std::function<void(Component&, float)>;
using PropertyGetter = std::function<float(Component&)>;

struct BindingOptions {
  bool discrete = false;       // a flag: written as 0 or 1
  bool transformWrite = false;  // moves a transform: left out while a culling animator is unseen
};

// Channels of one vector-valued property written together ("localPosition" x/y/z,
// "material._Color" r/g/b/a), so a frame sets the vector once instead of once per channel.
struct VectorProperty {
  int size = 0;
  std::function<Vector4(Component&)> get;
  std::function<void(Component&, const Vector4&)> set;
  bool eulerRotation = false;  // Transform.localEulerAngles: see the channel rule above
};

struct PropertyBinding {
  std::string type;
  std::string property;
  PropertySetter set;
  PropertyGetter get;
  BindingOptions options;
  const VectorProperty* vector = nullptr;  // set for channels of a vector property
  int channel = 0;
};

class AnimationBindings {
 public:
  static void Register(std::string_view type, std::string_view property, PropertySetter setter,
                       PropertyGetter getter, BindingOptions options = {});

  // Typed form: the setter and getter receive T&, and the type name also matches components
  // derived from T.
  template <typename T>
  static void Register(std::string_view type, std::string_view property, std::function<void(T&, float)> setter,
                       std::function<float(T&)> getter, BindingOptions options = {}) {
    RegisterTypeMatch(type, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    Register(
        type, property, [setter](Component& c, float v) { setter(static_cast<T&>(c), v); },
        [getter](Component& c) { return getter(static_cast<T&>(c)); }, options);
  }

  // A vector property: registers "<name>.<channel>" for every character of `channels`
  // ("xyz" -> name.x, name.y, name.z; "rgba" -> name.r ...). Channel i is component i of the
  // Vector4 the getter and setter exchange.
  static void RegisterVector(std::string_view type, std::string_view name, std::string_view channels,
                             std::function<Vector4(Component&)> getter,
                             std::function<void(Component&, const Vector4&)> setter, BindingOptions options = {},
                             bool eulerRotation = false);

  // Declares that components accepted by `accepts` answer to `type` (Register<T> does this).
  static void RegisterTypeMatch(std::string_view type, std::function<bool(const Component&)> accepts);

  // The binding for a property of a type name, or null. Falls back to the properties every
  // component has (enabled).
  static const PropertyBinding* Find(std::string_view type, std::string_view property);

  struct Resolved {
    Component* component = nullptr;
    const PropertyBinding* binding = nullptr;
    std::string problem;  // why nothing was found, for the warning
  };
  // The component and binding a curve of (type, property) drives on `object`. "GameObject"
  // resolves to the object's Transform (the active-flag setter reads its object from it).
  static Resolved Resolve(GameObject& object, std::string_view type, std::string_view property);

  // Registered property names of a type, sorted (tools and messages).
  static std::vector<std::string> PropertyNames(std::string_view type);
};

}  // namespace tf
