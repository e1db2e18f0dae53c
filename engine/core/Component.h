// The base of every scene component: lifecycle hooks called by the World's frame loop, an
// enabled flag separate from its object's active flag, and frame-stepped tasks it owns.
// Every concrete component type writes TF_COMPONENT(Type) in its class body.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace tf {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
class Task;

class Component : public Object {
 public:
  Component() = default;
  // Copies carry the enabled flag; the owner and lifecycle state belong to the new object.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override;

  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  virtual const char* TypeName() const = 0;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  // Lower runs earlier within each pass; ties run in creation order.
  virtual int ExecutionOrder() const { return 0; }
  // False keeps the World from calling this component's per-frame hooks (Update, LateUpdate,
  // FixedUpdate, OnGUI) and application events (pause, focus, quit); activation callbacks
  // still run. For components another component drives (the game's views), read when the
  // component goes live.
  virtual bool TakesFramePasses() const { return true; }
  // The per-frame hooks and application events this component's type overrides, a FrameHook bit
  // each: the World calls a hook only on the components whose type overrides it, so a scene of
  // many plain objects costs nothing per frame. TF_COMPONENT fills it in from the type; a type
  // written without it is called for every hook.
  virtual unsigned FrameHooks() const;
  // The type whose TF_COMPONENT the object carries: a type derived from a component without its
  // own TF_COMPONENT is not it, and is called for every hook.
  virtual const std::type_info& DeclaredType() const { return typeid(Component); }

  // Lifecycle hooks, called by the World.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // Frame-stepped tasks: the task runs at once up to its first wait, then after each per-frame
  // pass; it stops when this component is destroyed or its object is deactivated.
  void StartCoroutine(Task task);
  void StopAllCoroutines();

  // World bookkeeping.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  uint64_t sequence() const { return sequence_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;       // OnEnable has run and OnDisable not since
  bool listed_ = false;     // in the world's pass list
  bool destroyed_ = false;  // marked for destruction
  uint8_t hooks_ = 0;       // FrameHooks(), read when it is listed
  uint64_t sequence_ = 0;
};

// The hooks a component type overrides: a member named through the type has the type of the
// class that declares it, so a hook still declared by Component is one the type leaves alone.
enum FrameHook : unsigned {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookOnGUI = 1u << 3,
  kHookApplicationPause = 1u << 4,
  kHookApplicationFocus = 1u << 5,
  kHookApplicationQuit = 1u << 6,
};
inline constexpr unsigned kAllFrameHooks = (1u << 7) - 1;

inline unsigned Component::FrameHooks() const { return kAllFrameHooks; }

// A hook's exact signature picks it out of an overload set, such as Animator's Update(float).
template <typename C>
constexpr unsigned HookBitIfDeclared(void (C::*)(), unsigned bit) {
  return std::is_same_v<C, Component> ? 0u : bit;
}
template <typename C>
constexpr unsigned HookBitIfDeclared(void (C::*)(bool), unsigned bit) {
  return std::is_same_v<C, Component> ? 0u : bit;
}
// A type whose own member of that name hides the hook: a base may still override it, so it is
// called.
template <typename C, typename... A>
constexpr unsigned HookBitIfDeclared(void (C::*)(A...), unsigned bit) {
  return bit;
}

#define TF_COMPONENT(Type)                                                         \
 public:                                                                           \
  std::unique_ptr<::tf::Component> CloneComponent() const override {               \
    return std::make_unique<Type>(*this);                                          \
  }                                                                                \
  const char* TypeName() const override { return #Type; }                          \
  const std::type_info& DeclaredType() const override { return typeid(Type); }    \
  unsigned FrameHooks() const override {                                           \
    return ::tf::HookBitIfDeclared(&Type::Update, ::tf::kHookUpdate) |             \
           ::tf::HookBitIfDeclared(&Type::LateUpdate, ::tf::kHookLateUpdate) |     \
           ::tf::HookBitIfDeclared(&Type::FixedUpdate, ::tf::kHookFixedUpdate) |   \
           ::tf::HookBitIfDeclared(&Type::OnGUI, ::tf::kHookOnGUI) |               \
           ::tf::HookBitIfDeclared(&Type::OnApplicationPause, ::tf::kHookApplicationPause) | \
           ::tf::HookBitIfDeclared(&Type::OnApplicationFocus, ::tf::kHookApplicationFocus) | \
           ::tf::HookBitIfDeclared(&Type::OnApplicationQuit, ::tf::kHookApplicationQuit);    \
  }                                                                                \
                                                                                   \
 private:

// A member that is not copied with its component (runtime handles, caches): copies start
// from a default value.
template <typename T>
struct Transient {
  T value{};
  Transient() = default;
  Transient(const Transient&) : value{} {}
  Transient& operator=(const Transient&) { return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

}  // namespace tf
