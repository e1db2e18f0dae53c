// The pyro workshop: a pyro building with smoke under "Chimney/Smoke".
#pragma once

#include "games/paperraid/PR_PyroBuilding.h"

namespace tf {

class PR_PyroWorkshop : public PR_PyroBuilding {
  TF_COMPONENT(PR_PyroWorkshop)

 public:
  Ref<GameObject> smokeEffectTemplate;
  Ref<GameObject> smoke;

  static void Fields(FieldTable<PR_PyroWorkshop>& t);

 protected:
  void internalStart() override;
};

}  // namespace tf
