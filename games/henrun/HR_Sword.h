// The sword trap's blade: the chicken entering its trigger dies.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class HR_Sword : public Component {
  TF_COMPONENT(HR_Sword)

 public:
  void OnTriggerEnter(Collider& other) override;
  static void Fields(FieldTable<HR_Sword>&) {}
};

}  // namespace tf
