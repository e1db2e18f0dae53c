// The pyro factory: a pyro building with smoke under "Reactor/Chimney1/Smoke1" and
// "Reactor/Chimney2/Smoke2".
#pragma once

#include "games/paperraid/PR_PyroBuilding.h"

#include <vector>

namespace tf {

class PR_PyroFactory : public PR_PyroBuilding {
  TF_COMPONENT(PR_PyroFactory)

 public:
  Ref<GameObject> smokeEffectTemplate;
  std::vector<Ref<GameObject>> smokes;

  static void Fields(FieldTable<PR_PyroFactory>& t);

 protected:
  void internalStart() override;
};

}  // namespace tf
