// The firefly: a frontal shield swallows the ships' bullets while the firefly idles (its own
// collider on a child with its own kinematic body, DB_EnemyFireflyShield), with a flash where a
// bullet struck; its lasers play once it is past its fly-in.
#pragma once

#include "games/duoblaster/DB_BaseEnemy.h"

namespace tf {

class Renderer;

class DB_EnemyFirefly : public DB_BaseEnemy {
  TF_COMPONENT(DB_EnemyFirefly)

 public:
  static constexpr const char* kShieldPath = "FireflyShieldRoot/FIreflyShield";
  static constexpr const char* kShieldImpactPath = "FireflyShieldRoot/ShieldImpact";
  static constexpr const char* kLaserPaths[4] = {
      "FireflyLeftRoot/FireflyLeft/FireflyLeftNode/FIreflyLeftLaserParticleNode",
      "FireflyLeftRoot/FireflyLeft/FireflyLeftNode/FIreflyLeftLowerBody/FIreflyLeftLightParticleNode",
      "FireflyRightRoot/FireflyRight/FireflyRightNode/FireflyRightLaserParticleNode",
      "FireflyRightRoot/FireflyRight/FireflyRightNode/FireflyRightLowerBody/FireflyRightLightParticleNode"};

  std::vector<Ref<GameObject>> damageShieldFXTemplates;
  std::vector<Ref<AudioSource>> damageShieldSoundSource;
  Ref<AudioSource> shieldActiveSoundSource;
  Ref<GameObject> laserParticleTemplate;

  Ref<Renderer> animatedShieldNode;
  Ref<Renderer> animatedShieldImpactNode;
  std::vector<Ref<ParticleSystem>> laserParticles;
  float impactAlpha = 0;

  bool InIdle() const;
  void OnDamageShield(const Vector3& position);

  static void Fields(FieldTable<DB_EnemyFirefly>& t);

 protected:
  void internalInit() override;
  void internalUpdate() override;
};

class DB_EnemyFireflyShield : public Component {
  TF_COMPONENT(DB_EnemyFireflyShield)

 public:
  Ref<DB_EnemyFirefly> firefly;
  Ref<Collider> collider;

  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<DB_EnemyFireflyShield>& t);

 private:
  bool found = false;
};

}  // namespace tf
