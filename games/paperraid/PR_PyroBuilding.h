// A building that sets off pyro rockets when destroyed: one of its destroy sounds and `rockets`
// rockets from rocketTemplate at its position.
#pragma once

#include "games/paperraid/PR_Building.h"

#include <vector>

namespace tf {

class AudioSource;

class PR_PyroBuilding : public PR_Building {
  TF_COMPONENT(PR_PyroBuilding)

 public:
  Ref<GameObject> rocketTemplate;
  std::vector<Ref<AudioSource>> destroySound;
  int rockets = 3;

  static void Fields(FieldTable<PR_PyroBuilding>& t);

 protected:
  void internalDestroy() override;
};

}  // namespace tf
