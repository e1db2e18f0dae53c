// Ref<T>: a non-owning, generation-checked handle to an object or component. It reads as null
// after its object is destroyed; using a null Ref throws NullRefError naming the type.
// Two Refs are equal when they hold the same id, like their hash: a Ref to a destroyed object
// stays a key of its own in a set or map, never equal to another dead Ref or to a null one.
// Comparing with a pointer or nullptr compares what the Ref resolves to.
#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <typeinfo>

namespace tf {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
  Ref(T& p) : id_(static_cast<const Object&>(p).Id()) {}
  Ref(const Ref& o) : id_(Object::Remap(o.id_)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.Get()) {}
  Ref& operator=(const Ref& o) {
    id_ = Object::Remap(o.id_);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    id_ = {};
    return *this;
  }

  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

  ObjectId Id() const { return id_; }

 private:
  T* Checked() const {
    T* p = Get();
    if (!p) throw NullRefError(DemangledName(typeid(T).name()));
    return p;
  }
  ObjectId id_;
};

}  // namespace tf

template <typename T>
struct std::hash<tf::Ref<T>> {
  size_t operator()(const tf::Ref<T>& r) const { return std::hash<uint64_t>()(r.Id().Key()); }
};
