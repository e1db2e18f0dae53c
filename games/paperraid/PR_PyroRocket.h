// A pyro rocket: it flies one of its animated flight paths (a class-wide shuffle bag, so each
// flight is used once before any repeats) and, once the path's "RocketRotation/RocketNode"
// reaches y <= 0, blasts the buildings around it as a bomb does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "games/paperraid/PR_PieceRules.h"

#include <vector>

namespace tf {

class GameObject;

class PR_PyroRocket : public Component {
  TF_COMPONENT(PR_PyroRocket)

 public:
  Ref<GameObject> meshTemplate;
  std::vector<Ref<GameObject>> fxTemplates;
  Ref<GameObject> explosionTemplate;
  Ref<GameObject> trailEffectTemplate;
  float explosionRadius = 18;

  Ref<GameObject> fx;
  Ref<GameObject> rocketNode;
  Ref<GameObject> flightTemplate;  // the template the flight was copied from

  static PR_ShuffleBag<Ref<GameObject>>& FxLeft();

  void Awake() override;
  void Update() override;
  static void Fields(FieldTable<PR_PyroRocket>& t);

 private:
  bool exploded_ = false;
};

}  // namespace tf
