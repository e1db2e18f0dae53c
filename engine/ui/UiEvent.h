// Events of UI elements (a button's onClick, a toggle's onValueChanged) that scene data binds to
// named handlers, plus listeners added by code.
// A UiEvent holds a list of UiCalls saved with the scene: {target object, component type name,
// method name, argument mode and value}. Invoking runs the saved calls in order, then the
// code listeners in the order added. A call finds the first component on the target whose type
// name matches and runs the handler registered for (component, method) in UiMethods; the
// component name "GameObject" addresses the object itself. Game code registers its handlers
// once at start-up:
//   UiMethods::Register("MainController", "Quicksum_Shop_Close",
//                       [](Component& c, const UiArg& a) { static_cast<MainController&>(c).ShopClose(); });
// Argument modes: Void (no argument), Int, Float, Bool, String (the saved value), Dynamic (the
// value the event carries, e.g. the toggle's new state). A missing target, component or
// handler is logged (once per call site and name) and skipped; a handler that throws is logged
// as an exception and the rest still run. Listeners are not saved and not copied by
// Instantiate (the copy's saved calls are, with targets remapped into the copy).
// Built in: "GameObject" "SetActive" (bool).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class UiArgKind { None, Int, Float, Bool, String };

struct UiArg {
  UiArgKind kind = UiArgKind::None;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string stringValue;

  static UiArg Int(int v);
  static UiArg Float(float v);
  static UiArg Bool(bool v);
  static UiArg String(std::string v);
  // Conversions for handlers that accept several kinds (numbers convert, bool is 0/1,
  // strings are parsed; None gives 0 / false / "").
  int AsInt() const;
  float AsFloat() const;
  bool AsBool() const;
  std::string AsString() const;
};

enum class UiCallMode { Void, Int, Float, Bool, String, Dynamic };

struct UiCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  UiCallMode mode = UiCallMode::Void;
  int intArgument = 0;
  float floatArgument = 0;
  bool boolArgument = false;
  std::string stringArgument;

  UiArg Argument(const UiArg& dynamicValue) const;
  static void Fields(FieldTable<UiCall>& t);
};

class UiEvent {
 public:
  std::vector<UiCall> calls;

  using Listener = std::function<void(const UiArg&)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  size_t listenerCount() const { return listeners_->size(); }

  void Invoke(const UiArg& value = {}) const;

  static void Fields(FieldTable<UiEvent>& t);

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  Transient<std::vector<Entry>> listeners_;
  Transient<int> nextId_;
};

using UiMethod = std::function<void(Component&, const UiArg&)>;
using UiObjectMethod = std::function<void(GameObject&, const UiArg&)>;

class UiMethods {
 public:
  // A later registration of the same (component, method) replaces the earlier one.
  static void Register(const std::string& component, const std::string& method, UiMethod fn);
  template <typename T>
  static void Register(const std::string& component, const std::string& method,
                       std::function<void(T&, const UiArg&)> fn) {
    Register(component, method, [fn = std::move(fn)](Component& c, const UiArg& a) { fn(static_cast<T&>(c), a); });
  }
  // Methods on the GameObject itself (component name "GameObject").
  static void RegisterObject(const std::string& method, UiObjectMethod fn);
  static void Unregister(const std::string& component, const std::string& method);
  static bool Has(std::string_view component, std::string_view method);

  // Runs one call on `target`; false (logged) when something was missing.
  static bool Call(GameObject& target, const std::string& component, const std::string& method, const UiArg& arg);
  // The first component on the object whose type name is `name` (its C++ class name or its
  // scene registry name).
  static Component* FindComponent(GameObject& target, std::string_view name);
};

}  // namespace tf
