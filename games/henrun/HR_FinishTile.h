// The finish tile: the chicken entering its trigger ends the run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class HR_FinishTile : public Component {
  TF_COMPONENT(HR_FinishTile)

 public:
  void OnTriggerEnter(Collider& other) override;
  static void Fields(FieldTable<HR_FinishTile>&) {}
};

}  // namespace tf
