/*
 * Forwards a component's queries to its owner, and its enable and task changes to the owner's
 * World. The calls that do not test owner_ need the component to be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tf {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(const std::string& tag) const { return owner_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored when the World is told; without an owner only the flag changes.
  if (owner_) owner_->world().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return live_ && !destroyed_; }

void Component::StartCoroutine(Task task) { owner_->world().StartTask(this, std::move(task)); }
void Component::StopAllCoroutines() {
  if (owner_) owner_->world().StopTasks(this);
}

}  // namespace tf
