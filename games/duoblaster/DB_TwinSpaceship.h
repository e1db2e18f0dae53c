// One of the two ships of the twin-ship shooter (the top ship at local x +4.3, the bottom one at
// -4.3). It builds its model, glass, health bar and turbines when created, shows its health
// each frame and takes what enters its trigger: enemy bullets and mine explosions hurt it (the
// view shares a hit between merged hulls), gold and health pickups are taken. DuoblasterView
// steers it; a ship at 0 health is switched off until the next round.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <memory>
#include <vector>

namespace tf {

class AnimatorController;
class AudioSource;
class Collider;
class MainController;
class ParticleSystem;
class Renderer;
class Texture;

class DB_TwinSpaceship : public Component {
  TF_COMPONENT(DB_TwinSpaceship)

 public:
  static constexpr float kEffectLifetime = 3.5f;

  // --- scene data
  Ref<GameObject> modelTemplate;
  std::shared_ptr<Texture> spaceshipBodyTexture;
  std::shared_ptr<AnimatorController> runtimeAnimatorTemplate;
  Ref<GameObject> healthBarTemplate;
  Ref<GameObject> turbineParticlesTemplate;
  std::vector<Ref<GameObject>> damageFXTemplates;
  std::vector<Ref<GameObject>> destroyFXTemplates;
  std::vector<Ref<AudioSource>> damageSoundSource;
  float baseHealth = 100;
  bool isTop = false;

  // --- play
  Ref<GameObject> model;
  std::vector<Ref<Renderer>> glass;
  Ref<GameObject> healthBar;
  Ref<Transform> healthBarScaled;
  std::vector<Ref<ParticleSystem>> turbineParticles;
  float timeSinceLastBullet = 0;
  float health = 250;
  Ref<MainController> mainController;

  float GetMaxHealth() const;
  void Reset();
  // Health to `value` clamped to 0..maximum; a damage sound when it falls and stays above 0,
  // the destroy effects when it falls below 0. Returns whether the ship is alive.
  bool SetHealth(float value);
  bool IsAlive() const { return health > 0; }
  // The model's animator (null before creation).
  class Animator* ModelAnimator() const;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<DB_TwinSpaceship>& t);

 private:
  void SpawnEffects(const std::vector<Ref<GameObject>>& templates, const Vector3& position, const Quaternion& rotation);
};

}  // namespace tf
