// The statue that bars a generated maze's exit branch until the heroine brings it the staff.
// The maze generator calls Init with the maze centre in world cells before the statue starts;
// the statue will face that point at its own height. Its guarding comes with the play of the
// maze.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tf {

class TP_AnubisStatue : public Component {
  TF_COMPONENT(TP_AnubisStatue)

 public:
  Vector3 lookAtDirection{0, 0, 0};  // the point the statue faces (world)
  bool isInited = false;

  void Init(int lookAtX, int lookAtZ);
};

}  // namespace tf
