// The shockwave a touched bomb leaves: a growing ring whose sphere trigger follows the ring's
// animated scale. Every blob it reaches pops (paying its coin, not scoring) and every bomb it
// reaches explodes, spawning ones too; it is gone when its "idle" clip has played through.
// BubbleburstView makes it from its bombShockwaveTemplate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Collider;
class SphereCollider;
class Transform;

class BB_BombShockwave : public Component {
  TF_COMPONENT(BB_BombShockwave)

 public:
  static constexpr const char* kIdleClip = "idle";
  // The trigger radius per unit of the ring's local x scale.
  static constexpr float kRadiusPerScale = 0.125f;

  // --- scene data
  Ref<GameObject> modelTemplate;

  // --- made when the shockwave is created
  Ref<GameObject> model;
  Ref<Transform> shockwave;     // the model's "BombShockwave", whose x scale the clip grows
  Ref<Transform> offsetUNode;   // the model's "BombShockwaveOffsetU"
  Ref<SphereCollider> sCollider;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<BB_BombShockwave>& t);

 private:
  void FollowAnimation();
};

}  // namespace tf
