// The repair shovel: flicked at one's own castle, it raises a fallen tower (the tower settles
// the contact, BS_CastleTower::OnPieceContact). Its model carries the hit collider tagged
// "Resource". A blast that reaches it removes it without an effect.
#pragma once

#include "games/balloonsiege/BS_BalloonBase.h"

namespace tf {

class BS_Resource : public BS_BalloonBase {
  TF_COMPONENT(BS_Resource)

 public:
  static constexpr const char* kTag = "Resource";

  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<BS_Resource>& t);
};

}  // namespace tf
