// A rocket of the robot duel, fired by GD_Player::Shoot with its velocity set; it flies until
// its first collision and is then destroyed.
// Rules:
// - On an object tagged "GD_Destructible", or whose parent is: a destructible explosion at the
//   rocket, and that object (the tagged one itself, else its parent) is switched off until the
//   round's end restores the arena.
// - On anything else: an explosion at the rocket, and OnDamage when the object is a robot.
// - Only the first collision counts, even when several arrive in one physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class GD_Bullet : public Component {
  TF_COMPONENT(GD_Bullet)

 public:
  static constexpr const char* kDestructibleTag = "GD_Destructible";

  // --- scene data
  Ref<GameObject> explosionTemplate;
  Ref<GameObject> destructibleExplosionTemplate;

  // What a rocket hitting `other` does; OnCollisionEnter calls it with the other collider's object.
  void Hit(GameObject& other);
  bool HasHit() const { return hit; }

  void OnCollisionEnter(const Collision& collision) override;

  static void Fields(FieldTable<GD_Bullet>& t);

 private:
  void Explode(const Ref<GameObject>& templ);
  bool hit = false;
};

}  // namespace tf
