// The common base of the three pieces the balloon siege's spawner (and its tutorial) drops into
// the field: balloon, big balloon and repair shovel. The piece's root carries this component
// and the rigid body the fingers fling; its model, copied from meshTemplate under the root when
// the piece is created, carries the tagged hit collider ("Balloon", "LargeBalloon",
// "Resource") that the fingers' rays and the towers meet.
// Rules:
// - Creation (Awake): the model is attached, the appear effect is made at the piece's position
//   raised by 0.01 (not parented, with the effect template's own rotation), then internalInit.
// - Destroy is the removal with effect: the explosion (when set) at the piece's position and
//   rotation, then the piece goes. A piece already on its way out makes no second effect.
// - PieceOf finds the piece behind a hit collider: the component on the collider's body (the
//   root), else on the collider's parent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Collider;

class BS_BalloonBase : public Component {
 public:
  // --- scene data
  Ref<GameObject> meshTemplate;
  Ref<GameObject> explosionTemplate;  // may be empty
  Ref<GameObject> itemAppearTemplate;
  // --- made when the piece is created
  Ref<GameObject> mesh;

  // Removal with effect.
  void Destroy();
  // The collider the fingers and the towers meet (on the model); null without one.
  Collider* HitCollider() const;

  // The piece a collider belongs to, or null.
  static BS_BalloonBase* PieceOf(const Collider& collider);

  void Awake() override;

  static void Fields(FieldTable<BS_BalloonBase>& t);

 protected:
  // The piece's own set-up, after its model is in place.
  virtual void internalInit() {}
};

}  // namespace tf
