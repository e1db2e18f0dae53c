/*
 * Binds UI events in scene data to handler functions through one process-wide table keyed by
 * component and method name. UiEvent::Invoke copies its saved calls and listeners, resolves each
 * call's target, builds the argument with UiCall::Argument and passes both to UiMethods::Call,
 * which finds the handler and then the component. Code listeners run after the saved calls and
 * bypass the table. The scene check uses the same lookups, so handlers must be registered before
 * either the check or an event runs.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneChecks.h"

#include <charconv>
#include <map>
#include <set>

namespace tf {

namespace {

// Object handlers have their own map because they take a GameObject rather than a Component, so
// "GameObject" never appears as a key that Call or Has looks up in `components`.
struct MethodTable {
  std::map<std::pair<std::string, std::string>, UiMethod, std::less<>> components;
  std::map<std::string, UiObjectMethod, std::less<>> objects;
};

// Built on first use, so a registration made during static initialisation still finds a
// constructed table. SetActive goes in before the table is handed out, and a later
// RegisterObject("SetActive", ...) therefore replaces it.
MethodTable& Table() {
  static MethodTable t = [] {
    MethodTable m;
    m.objects["SetActive"] = [](GameObject& o, const UiArg& a) { o.SetActive(a.AsBool()); };
    return m;
  }();
  return t;
}

// Keys are kept until the process ends. A problem that comes back under the same key stays silent,
// so the key decides how finely reports are told apart.
void ReportOnce(const std::string& key, const std::string& message) {
  static std::set<std::string> reported;
  if (reported.insert(key).second) LogError(message);
}

}  // namespace

// ---------------------------------------------------------------- UiArg

UiArg UiArg::Int(int v) {
  UiArg a;
  a.kind = UiArgKind::Int;
  a.intValue = v;
  return a;
}
UiArg UiArg::Float(float v) {
  UiArg a;
  a.kind = UiArgKind::Float;
  a.floatValue = v;
  return a;
}
UiArg UiArg::Bool(bool v) {
  UiArg a;
  a.kind = UiArgKind::Bool;
  a.boolValue = v;
  return a;
}
UiArg UiArg::String(std::string v) {
  UiArg a;
  a.kind = UiArgKind::String;
  a.stringValue = std::move(v);
  return a;
}

int UiArg::AsInt() const {
  switch (kind) {
    case UiArgKind::Int: return intValue;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    case UiArgKind::Float: return static_cast<int>(floatValue);
    case UiArgKind::Bool: return boolValue ? 1 : 0;
    case UiArgKind::String: {
      int v = 0;
      // from_chars reads the leading number and leaves v at 0 when there is none or it overflows:
      // "12px" gives 12, while "px", " 12" and "+12" give 0.
      std::from_chars(stringValue.data(), stringValue.data() + stringValue.size(), v);
      return v;
    }
    default: return 0;
  }
}

float UiArg::AsFloat() const {
  switch (kind) {
    case UiArgKind::Int: return static_cast<float>(intValue);
    case UiArgKind::Float: return floatValue;
    case UiArgKind::Bool: return boolValue ? 1.0f : 0.0f;
    case UiArgKind::String: {
      // stof throws on text without a number and on values out of range, and both become 0. It
      // skips leading spaces, which AsInt does not.
      try {
        return std::stof(stringValue);
      } catch (...) {
        return 0;
      }
    }
    default: return 0;
  }
}

bool UiArg::AsBool() const {
  switch (kind) {
    case UiArgKind::Int: return intValue != 0;
    case UiArgKind::Float: return floatValue != 0;
    case UiArgKind::Bool: return boolValue;
    // The match is exact, so "True" and "2" are false even though AsInt turns "2" into 2.
    case UiArgKind::String: return stringValue == "true" || stringValue == "1";
    default: return false;
  }
}

std::string UiArg::AsString() const {
  switch (kind) {
    case UiArgKind::Int: return std::to_string(intValue);
    // fmt writes the shortest text that reads back as the same float, so 0.1f gives "0.1" where
    // std::to_string would give "0.100000".
    case UiArgKind::Float: return fmt::format("{}", floatValue);
    case UiArgKind::Bool: return boolValue ? "true" : "false";
    case UiArgKind::String: return stringValue;
    default: return {};
  }
}

// ---------------------------------------------------------------- UiCall

UiArg UiCall::Argument(const UiArg& dynamicValue) const {
  // Dynamic hands on the event's value with its own kind. Void yields kind None, which the handler
  // reads as 0, false or empty text, so a Void call to GameObject.SetActive switches the target
  // off.
  switch (mode) {
    case UiCallMode::Int: return UiArg::Int(intArgument);
    case UiCallMode::Float: return UiArg::Float(floatArgument);
    case UiCallMode::Bool: return UiArg::Bool(boolArgument);
    case UiCallMode::String: return UiArg::String(stringArgument);
    case UiCallMode::Dynamic: return dynamicValue;
    default: return {};
  }
}

void UiCall::Fields(FieldTable<UiCall>& t) {
  t.Add("target", &UiCall::target);
  t.Add("component", &UiCall::component);
  t.Add("method", &UiCall::method);
  t.AddEnum("mode", &UiCall::mode,
            {{"Void", UiCallMode::Void},
             {"Int", UiCallMode::Int},
             {"Float", UiCallMode::Float},
             {"Bool", UiCallMode::Bool},
             {"String", UiCallMode::String},
             {"Dynamic", UiCallMode::Dynamic}});
  t.Add("intArgument", &UiCall::intArgument);
  t.Add("floatArgument", &UiCall::floatArgument);
  t.Add("boolArgument", &UiCall::boolArgument);
  t.Add("stringArgument", &UiCall::stringArgument);
}

TF_REGISTER_RECORD(UiCall);

// `twentyfold --check-scenes`: every saved call names a registered handler (a game's method, a
// controller forwarder) and a target that carries the named component, so a misspelt handler
// is found before a button silently does nothing.
[[maybe_unused]] const bool kUiCallsChecked =
    RegisterRecordCheck(FieldTableOf<UiCall>(), SceneError::UnknownUiHandler, [](const void* record) -> std::string {
      // The record arrives untyped; the cast holds because the check is registered with UiCall's
      // own field table. An empty result means the call passed, and the first problem found is the
      // one reported.
      const auto& call = *static_cast<const UiCall*>(record);
      if (call.component.empty() || call.method.empty()) return "a UI call names no component or no method";
      if (!UiMethods::Has(call.component, call.method))
        return fmt::format("no code registers the UI method {}.{}", call.component, call.method);
      GameObject* target = call.target.Get();
      if (!target) return fmt::format("the UI call {}.{} has no target object", call.component, call.method);
      // "GameObject" addresses the target itself, so there is no component to look for.
      if (call.component != "GameObject" && !UiMethods::FindComponent(*target, call.component))
        return fmt::format("the UI call's target \"@{}\" has no {} component", target->transform().Path(), call.component);
      return {};
    });

// ---------------------------------------------------------------- UiEvent

int UiEvent::AddListener(Listener listener) {
  // The counter moves up before use and removal never turns it back, so an id kept after its
  // listener is gone does not match a later one.
  int id = ++*nextId_;
  listeners_->push_back({id, std::move(listener)});
  return id;
}

int UiEvent::AddListener(std::function<void()> listener) {
  // The wrapper drops the event's value and goes through the other overload, so both kinds of
  // listener share one id sequence and one calling order.
  return AddListener([fn = std::move(listener)](const UiArg&) { fn(); });
}

void UiEvent::RemoveListener(int id) {
  // An id that matches no entry removes nothing.
  std::erase_if(*listeners_, [id](const Entry& e) { return e.id == id; });
}

void UiEvent::RemoveAllListeners() { listeners_->clear(); }

void UiEvent::Invoke(const UiArg& value) const {
  // Copies: a handler may add or remove listeners, or destroy the event's owner.
  std::vector<UiCall> saved = calls;
  // Because of the copy, a listener removed by a handler during this run is still called, and one
  // added during it waits for the next Invoke.
  std::vector<Entry> listeners = *listeners_;
  for (const UiCall& call : saved) {
    // The target is resolved just before its call, not up front, because an earlier call may have
    // destroyed it.
    GameObject* target = call.target.Get();
    if (!target) {
      ReportOnce("target/" + call.component + "/" + call.method,
                 fmt::format("UI event call {}.{} has no target object (missing or destroyed)", call.component,
                             call.method));
      continue;
    }
    // The result is ignored on purpose of the loop: Call has logged any failure, and the remaining
    // calls still run.
    UiMethods::Call(*target, call.component, call.method, call.Argument(value));
  }
  for (const Entry& e : listeners) {
    // The try sits inside the loop so that one throwing listener does not keep the next from
    // running.
    try {
      e.fn(value);
    } catch (const std::exception& ex) {
      LogException(fmt::format("UI event listener: {}", ex.what()));
    }
  }
}

void UiEvent::Fields(FieldTable<UiEvent>& t) { t.Add("calls", &UiEvent::calls); }

TF_REGISTER_RECORD(UiEvent);

// ---------------------------------------------------------------- UiMethods

void UiMethods::Register(const std::string& component, const std::string& method, UiMethod fn) {
  Table().components[{component, method}] = std::move(fn);
}

void UiMethods::RegisterObject(const std::string& method, UiObjectMethod fn) { Table().objects[method] = std::move(fn); }

void UiMethods::Unregister(const std::string& component, const std::string& method) {
  // Picks the map the same way as Has and Call; the three must agree on the "GameObject" name.
  if (component == "GameObject")
    Table().objects.erase(method);
  else
    Table().components.erase({component, method});
}

bool UiMethods::Has(std::string_view component, std::string_view method) {
  if (component == "GameObject") return Table().objects.count(std::string(method)) > 0;
  return Table().components.count({std::string(component), std::string(method)}) > 0;
}

Component* UiMethods::FindComponent(GameObject& target, std::string_view name) {
  // Both names are tried on one component before moving to the next, so an earlier match by
  // registry name wins over a later match by class name. The registry may have no entry for a
  // type, hence the null test.
  for (auto& c : target.components()) {
    if (name == c->TypeName()) return c.get();
    if (const ComponentTypeInfo* info = ComponentRegistry::FindFor(*c); info && info->name == name) return c.get();
  }
  return nullptr;
}

// True means the handler ran to its end. The handler is looked up before the component, so when
// both are missing the missing handler is the one reported.
bool UiMethods::Call(GameObject& target, const std::string& component, const std::string& method, const UiArg& arg) {
  try {
    if (component == "GameObject") {
      auto it = Table().objects.find(method);
      if (it == Table().objects.end()) {
        ReportOnce("object/" + method, fmt::format("UI event: no handler registered for GameObject.{}", method));
        return false;
      }
      it->second(target, arg);
      return true;
    }
    auto it = Table().components.find(std::pair<std::string, std::string>(component, method));
    if (it == Table().components.end()) {
      ReportOnce("method/" + component + "/" + method,
                 fmt::format("UI event: no handler registered for {}.{}", component, method));
      return false;
    }
    Component* c = FindComponent(target, component);
    if (!c) {
      // The target's path is part of the key, so each object lacking the component is reported
      // separately.
      ReportOnce("component/" + target.transform().Path() + "/" + component + "/" + method,
                 fmt::format("UI event {}.{}: '{}' has no {} component", component, method, target.transform().Path(),
                             component));
      return false;
    }
    // The component was matched by name alone. A handler that casts its Component& depends on
    // being registered under the name of the type it casts to.
    it->second(*c, arg);
    return true;
  } catch (const std::exception& e) {
    // Catching here lets Invoke go on with its next saved call after a handler throws.
    LogException(fmt::format("UI event {}.{} on '{}': {}", component, method, target.name(), e.what()));
    return false;
  }
}

}  // namespace tf
