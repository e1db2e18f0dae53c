// The common part of every enemy of the twin-ship shooter. An enemy rides the inner node of an
// animated path instance (DuoblasterView::DeployEnemy); it builds its model, colours and health
// bars when created, takes hits from the ships' bullets and from mine explosions (none while its
// model is still flying in), pays round score and coins for the damage it takes and for its
// kill, drops coin and health pickups and plays its destruction effects. The four kinds derive
// from it (DB_EnemyArmadillo, DB_EnemyWasp, DB_EnemyFirefly, DB_EnemyMine).
// Rules beyond the plain game:
// - A hit on an enemy already at 0 health does nothing, so two bullets in one physics step
//   pay its kill once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AnimatorController;
class AudioSource;
class Collider;
class MainController;
class ParticleSystem;
class Texture;

class DB_BaseEnemy : public Component {
  TF_COMPONENT(DB_BaseEnemy)

 public:
  static constexpr float kHealthSpawnChance = 0.33f;
  static constexpr float kEffectLifetime = 3.5f;

  // --- scene data
  Ref<GameObject> modelTemplate;
  std::shared_ptr<AnimatorController> modelAnimator;
  Ref<GameObject> coinPickupTemplate;
  Ref<GameObject> healthPickupTemplate;
  std::vector<std::string> availablePaths;
  float baseMovementSpeed = 1;
  float baseHealth = 100;
  float destructionScore = 5;
  int destructionCoins = 5;
  Ref<GameObject> healthBarTemplate;
  Ref<GameObject> turbineParticlesTemplate;
  std::vector<Ref<GameObject>> damageFXTemplates;
  std::vector<Ref<GameObject>> destroyFXTemplates;
  std::vector<Ref<AudioSource>> damageSoundSource;
  std::shared_ptr<Texture> colorTexture;
  std::vector<std::string> colorMaterialList;
  std::vector<std::string> healthBarPath;
  std::vector<std::string> destroyFXPath;

  // --- play
  Ref<GameObject> model;
  Ref<Transform> path;
  std::vector<Ref<GameObject>> healthBar;
  std::vector<Ref<Transform>> healthBarScaled;
  Ref<MainController> mainController;
  float health = 0;
  std::vector<Ref<ParticleSystem>> turbineParticles;
  std::string selectedPathID;

  virtual void OnDamage(const Vector3& position, float damage, bool emitEffects);
  void Explode();
  Animator* GetModelAnimator() const;
  bool IsAlive() const { return health > 0; }
  bool InFlyIn() const;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<DB_BaseEnemy>& t);

 protected:
  virtual void internalInit() {}
  virtual void internalUpdate() {}
  void PlayDestructionEffects();

 private:
  bool pathTaken = false;
};

}  // namespace tf
