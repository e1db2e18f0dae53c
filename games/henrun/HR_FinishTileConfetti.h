// The finish tile's celebration: on entering its trigger its particle systems and sound play and
// the animator of its sibling "TileFinish" plays "Finish".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class HR_FinishTileConfetti : public Component {
  TF_COMPONENT(HR_FinishTileConfetti)

 public:
  void OnTriggerEnter(Collider& other) override;
  static void Fields(FieldTable<HR_FinishTileConfetti>&) {}
};

}  // namespace tf
