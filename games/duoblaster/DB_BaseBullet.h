// A bullet of the twin-ship shooter, the ships' and the enemies' alike: its model (turned to lie
// along the flight), its animator and trail effects are built when it is created, and it is
// destroyed once it has left the field (world z at or beyond -5 or 15). Kinds override
// internalUpdate (the flight), internalAwake and GetDamage.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <vector>

namespace tf {

class AnimatorController;

class DB_BaseBullet : public Component {
  TF_COMPONENT(DB_BaseBullet)

 public:
  static constexpr float kFieldNearZ = -5.0f;
  static constexpr float kFieldFarZ = 15.0f;

  // --- scene data
  Ref<GameObject> modelTemplate;
  std::shared_ptr<AnimatorController> modelAnimatorTemplate;
  std::vector<Ref<GameObject>> attachedFXTemplate;
  float baseDamage = 10;

  // --- play
  Ref<GameObject> model;

  virtual float GetDamage() const { return baseDamage; }

  void Awake() override;
  void Update() override;

  static void Fields(FieldTable<DB_BaseBullet>& t);

 protected:
  virtual void internalUpdate() {}
  virtual void internalAwake() {}

 private:
  void ClearTrails();
  bool firstFrame = true;
};

// The twin ships' bullet: flies along its velocity, faster and harder with the bullet-speed and
// bullet-damage upgrades of the moment it was created. Tag "FriendlyBullet".
class DB_TwinSpaceshipBullet : public DB_BaseBullet {
  TF_COMPONENT(DB_TwinSpaceshipBullet)

 public:
  Vector3 velocity{0, 0, 12};
  float upgradeVelocityMultiplier = 1;
  float bulletDamageMultiplier = 1;

  float GetDamage() const override { return baseDamage * bulletDamageMultiplier; }

  static void Fields(FieldTable<DB_TwinSpaceshipBullet>& t);

 protected:
  void internalAwake() override;
  void internalUpdate() override;
};

// The enemies' bullets: the armadillo's (velocity set when it shoots) and the wasp's (its own
// velocity from the scene). Tag "EnemyBullet".
class DB_EnemyBullet : public DB_BaseBullet {
  TF_COMPONENT(DB_EnemyBullet)

 public:
  Vector3 velocity{0, 0, -6};

  static void Fields(FieldTable<DB_EnemyBullet>& t);

 protected:
  void internalUpdate() override;
};

class DB_EnemyArmadillo_Bullet : public DB_EnemyBullet {
  TF_COMPONENT(DB_EnemyArmadillo_Bullet)
 public:
  static void Fields(FieldTable<DB_EnemyArmadillo_Bullet>& t) { t.Base<DB_EnemyBullet>(); }
};

class DB_EnemyWasp_Bullet : public DB_EnemyBullet {
  TF_COMPONENT(DB_EnemyWasp_Bullet)
 public:
  static void Fields(FieldTable<DB_EnemyWasp_Bullet>& t) { t.Base<DB_EnemyBullet>(); }
};

}  // namespace tf
