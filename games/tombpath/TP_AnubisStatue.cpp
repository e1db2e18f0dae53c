#include "games/tombpath/TP_AnubisStatue.h"

#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

void TP_AnubisStatue::Init(int lookAtX, int lookAtZ) {
  lookAtDirection = Vector3(static_cast<float>(lookAtX), transform().position().y, static_cast<float>(lookAtZ));
  isInited = true;
}

TF_REGISTER_COMPONENT(TP_AnubisStatue);

}  // namespace tf
