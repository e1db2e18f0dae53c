// The siege balloon: flicked at the other castle, it knocks a tower down and pops. Its model
// carries the hit collider tagged "Balloon"; `colors` (scene data) is the table its colour is
// drawn from.
// Rules:
// - Created: turned about the vertical axis by u x 360 degrees, then coloured with entry
//   round(u' x (count - 1)) of `colors` (two draws of the engine's random source, in that
//   order). An empty table leaves the model's colour.
// - It pops (removal with effect) on contact with any collider not tagged "Boundaries", and
//   when a blast (a trigger tagged "LargeBalloonExplosion") reaches it.
// - A contact with a tower is the tower's to settle (BS_CastleTower::OnPieceContact: the tower
//   falls or passes the hit on, and the balloon pops), whichever of the two hears it first:
//   the physics tells one side after the other, and a side removed on the way hears nothing.
//   For the same reason a balloon meeting another balloon pops them both.
#pragma once

#include "engine/core/Math.h"
#include "games/balloonsiege/BS_BalloonBase.h"

#include <vector>

namespace tf {

class BS_Balloon : public BS_BalloonBase {
  TF_COMPONENT(BS_Balloon)

 public:
  static constexpr const char* kTag = "Balloon";
  static constexpr const char* kBoundariesTag = "Boundaries";
  static constexpr const char* kBlastTag = "LargeBalloonExplosion";

  // --- scene data
  std::vector<Color> colors;

  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<BS_Balloon>& t);

 protected:
  void internalInit() override;
};

}  // namespace tf
