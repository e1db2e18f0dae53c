/*
 * Copies effect templates into the scene and schedules each copy's destruction as it is made, so
 * callers need not keep or remove it. The list versions go through the single ones, and all of
 * them take the lifetime from the copy's own particle system.
 */
#include "games/spearkeep/SK_Effects.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf {

float SK_Effects::Duration(const GameObject& effect) {
  const ParticleSystem* particles = effect.GetComponentInChildren<ParticleSystem>(true);
  // A negative duration is raised to 0, so the delay handed to Destroy is never below zero.
  return particles ? std::max(0.0f, particles->duration) : 0.0f;
}

GameObject* SK_Effects::Attach(Transform& parent, const GameObject& templateObject) {
  GameObject* copy = SharedFunctions::AttachTemplate(parent, templateObject);
  if (copy) copy->world().Destroy(copy, Duration(*copy));
  return copy;
}

GameObject* SK_Effects::AttachAt(Transform& parent, const GameObject& templateObject, const Vector3& position) {
  GameObject* copy = Attach(parent, templateObject);
  // Moving the copy after Attach overrides the place the template gave it but leaves its parent.
  if (copy) copy->transform().SetPosition(position);
  return copy;
}

void SK_Effects::AttachEachAt(Transform& parent, const std::vector<Ref<GameObject>>& templates,
                              const Vector3& position) {
  for (const Ref<GameObject>& t : templates)
    if (const GameObject* source = t.Get()) AttachAt(parent, *source, position);
}

void SK_Effects::AttachEach(Transform& parent, const std::vector<Ref<GameObject>>& templates) {
  for (const Ref<GameObject>& t : templates)
    if (const GameObject* source = t.Get()) Attach(parent, *source);
}

}  // namespace tf
