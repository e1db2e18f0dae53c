// On the plane's child "Collider": hands that collider's contacts to the PR_Player above it.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class PR_PlayerCollider : public Component {
  TF_COMPONENT(PR_PlayerCollider)

 public:
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  static void Fields(FieldTable<PR_PlayerCollider>& t);
};

}  // namespace tf
