/*
 * Holds an object's own state and tells its World when that state changes. SetTag, SetActive and
 * SetTemplate return early on an unchanged value and otherwise store the new one before notifying.
 * The static functions act on World::Current(), while the setters use the world given at
 * construction.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tf {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) { return World::Current().CreateObject(name); }

void GameObject::SetTag(const std::string& tag) {
  if (tag == tag_) return;
  // Copied before tag_ is overwritten, because the World is told the previous tag as well.
  std::string old = tag_;
  tag_ = tag;
  world_->OnTagChanged(this, old);
}

void GameObject::SetLayer(int layer) {
  // A rejected layer leaves the old one in place: 31 is accepted, 32 is logged and ignored.
  if (layer < 0 || layer > 31) {
    LogError("SetLayer: layer " + std::to_string(layer) + " is outside 0-31 on " + name_);
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->OnHierarchyChanged(this);
}

void GameObject::SetTemplate(bool isTemplate) {
  if (isTemplate_ == isTemplate) return;
  isTemplate_ = isTemplate;
  world_->OnHierarchyChanged(this);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
  // Taken before the move, which gives up ownership of the component; the returned pointer does
  // not own it.
  Component* raw = c.get();
  world_->AttachComponent(this, std::move(c));
  return raw;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return World::Current().Find(nameOrPath); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return World::Current().FindGameObjectsWithTag(tag);
}

}  // namespace tf
