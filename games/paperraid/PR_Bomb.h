// The plane's bomb: once it is at y <= 0 it explodes where it is and destroys every object
// tagged "Buildings" whose ground distance (x and z) is below explosionRadius.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <vector>

namespace tf {

class GameObject;

class PR_Bomb : public Component {
  TF_COMPONENT(PR_Bomb)

 public:
  Ref<GameObject> meshTemplate;
  Ref<GameObject> explosionTemplate;
  float explosionRadius = 18;

  // The blast of a bomb or rocket at `centre`: an explosion from `explosionTemplate` (if any)
  // and every building in reach destroyed. Returns the buildings it destroyed.
  static int Blast(const Vector3& centre, float radius, const GameObject* explosionTemplate);
  // Objects tagged "Buildings" within the ground radius (a building's own PR_Building is looked
  // up by the caller; objects without one are skipped).
  static std::vector<GameObject*> BuildingsInReach(const Vector3& centre, float radius);

  void Awake() override;
  void Update() override;
  static void Fields(FieldTable<PR_Bomb>& t);

 private:
  bool exploded_ = false;
};

}  // namespace tf
