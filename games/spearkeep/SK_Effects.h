// The short-lived particle effects of the duel (a soldier breaking, a spear's hit, its
// reflection, a tower's collapse): a copy of the effect's template is placed and destroyed
// once the duration of its particle system's main module has passed (at once when it has
// none), so effects never pile up during a round.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace tf {

class GameObject;
class Transform;

struct SK_Effects {
  // The duration of the effect's particle system (the first one on it or below it), 0 without.
  static float Duration(const GameObject& effect);
  // A copy under `parent` as SharedFunctions::AttachTemplate places it, removed after its
  // duration.
  static GameObject* Attach(Transform& parent, const GameObject& templateObject);
  // The same, then moved to the world point `position`.
  static GameObject* AttachAt(Transform& parent, const GameObject& templateObject, const Vector3& position);
  // One copy of each template (missing entries skipped) at `position`.
  static void AttachEachAt(Transform& parent, const std::vector<Ref<GameObject>>& templates, const Vector3& position);
  // One copy of each template placed as AttachTemplate places it.
  static void AttachEach(Transform& parent, const std::vector<Ref<GameObject>>& templates);
};

}  // namespace tf
