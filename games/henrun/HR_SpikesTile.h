// A spikes trap: its trigger is on exactly while its animator is in "Open"; the chicken entering
// it dies.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class HR_SpikesTile : public Component {
  TF_COMPONENT(HR_SpikesTile)

 public:
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  static void Fields(FieldTable<HR_SpikesTile>&) {}
};

}  // namespace tf
