// The armadillo: after every hit it raises its shield for 3 s, during which hits do a tenth of
// their damage (defensiveFactor) and pay no effects; it shoots aimed bullets at a live ship
// when its animator enters its shooting state (DB_EnemyArmadillo_Shoot).
#pragma once

#include "games/duoblaster/DB_BaseEnemy.h"

namespace tf {

class Renderer;

class DB_EnemyArmadillo : public DB_BaseEnemy {
  TF_COMPONENT(DB_EnemyArmadillo)

 public:
  static constexpr float kShieldTime = 3.0f;
  static constexpr float kBulletSpeed = 7.0f;

  Ref<GameObject> bulletTemplate;
  std::vector<Ref<AudioSource>> shotAudioSource;
  std::vector<Ref<AudioSource>> damageShieldSoundSource;
  std::vector<Ref<GameObject>> damageShieldFXTemplates;
  float defensiveFactor = 0.1f;

  float defensiveTime = 0;
  Ref<Transform> bulletNode;
  Ref<Transform> impactFieldOffsetNode;
  Ref<Transform> impactFieldAlphaNode;
  Ref<Renderer> impactField;
  std::vector<Ref<ParticleSystem>> exhausts;

  void OnDamage(const Vector3& position, float damage, bool emitEffects) override;
  void Shoot();

  static void Fields(FieldTable<DB_EnemyArmadillo>& t);

 protected:
  void internalInit() override;
  void internalUpdate() override;
};

// The wasp: shoots straight bullets (their own velocity) when its animator enters its shooting
// state (DB_EnemyWasp_Shoot).
class DB_EnemyWasp : public DB_BaseEnemy {
  TF_COMPONENT(DB_EnemyWasp)

 public:
  Ref<GameObject> bulletTemplate;
  std::vector<Ref<AudioSource>> shotAudioSource;
  std::vector<Ref<ParticleSystem>> engines;

  void Shoot();

  static void Fields(FieldTable<DB_EnemyWasp>& t);

 protected:
  void internalInit() override;
};

}  // namespace tf
