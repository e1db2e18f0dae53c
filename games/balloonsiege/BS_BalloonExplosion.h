// The burst a popped balloon or a big balloon's blast leaves: each frame it asks its particle
// system whether it is still alive and destroys its object once it is not. The big balloon's
// blast carries the trigger tagged "LargeBalloonExplosion" on the same object, so the blast
// reaches towers and pieces for as long as its particles live.
#pragma once

#include "games/shared/BS_ItemSplash.h"

namespace tf {

class BS_BalloonExplosion : public BS_ItemSplash {
  TF_COMPONENT(BS_BalloonExplosion)

 public:
  static void Fields(FieldTable<BS_BalloonExplosion>& t);
};

}  // namespace tf
