// On the plane's child "Collider": hands that collider's contacts to the PR_Player above it.
// A cannon ball hands its own contact here too (HitBy): the ball goes the moment it touches,
// and a contact reaches a side only while both are alive, so whichever side hears of it first
// must tell the plane.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class PR_PlayerCollider : public Component {
  TF_COMPONENT(PR_PlayerCollider)

 public:
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  // `other` touched the plane's collider.
  void HitBy(GameObject& other);
  static void Fields(FieldTable<PR_PlayerCollider>& t);
};

}  // namespace tf
