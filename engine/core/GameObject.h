// A named node of the scene: tag, layer, active flag, its Transform and its components.
// Objects are owned by their World; game code keeps Ref<GameObject> or plain pointers for the
// current frame only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class World;
struct WorldTagList;

class GameObject final : public Object {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Creates an object at the root of the current world's active scene, active at once.
  static GameObject* Create(const std::string& name = "GameObject");

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Template objects stay out of the live scene: never active, never found, never updated.
  bool isTemplate() const { return isTemplate_; }
  void SetTemplate(bool isTemplate);
  // Marked for destruction at the end of the frame (already left out of searches).
  bool isDestroyed() const { return destroyed_; }

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  int sceneHandle() const { return scene_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponentInstance(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponentInstance(std::unique_ptr<Component> c);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth-first in child order.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_->parent() ? &g->transform_->parent()->gameObject() : nullptr)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Moves whenever a component is added to or removed from this object (never 0), so a
  // component can keep a lookup of its siblings until it changes.
  uint64_t componentsVersion() const { return componentsVersion_; }

  // Searches of the current world; active, live objects only. A name with "/" is a path from a
  // root object.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  GameObject(World& world, std::string name);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_->children()) ch->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyed_ = false;
  int scene_ = 0;
  size_t worldIndex_ = 0;
  WorldTagList* tagList_ = nullptr;  // the World's list for tag_
  size_t tagSlot_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsVersion_ = 1;
};

template <typename T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace tf
