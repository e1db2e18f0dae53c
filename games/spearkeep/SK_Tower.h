// One player's tower in the tower duel: the player's one energy pool and the tower's health.
// Energy buys soldiers (OnSoldier, the Attack button), cannon spears (OnShootCannon, a tap on the
// own tower) and shield periods (held Defend); the other side's soldiers and spears reach the
// tower's trigger (tag "SK_Tower") and take health; the tower regenerates, draws its bars and
// smokes, and collapses at zero health. SpearkeepView resets the two towers, forwards the
// buttons and decides the round from IsAlive.
// Rules beyond the plain game:
// - The per-frame pass runs only while the view is in Tutorial or InGame; the hit handler runs
//   whenever a collider enters the trigger.
// - A tap fires when the first collider its ray hits (all layers, triggers included) sits on
//   this tower's own object; any finger may tap either tower.
// - Health never goes below 0 (a fallen tower reads 0, and a fallen tower never regenerates).
// - Reset ends any shield period (forcefieldTime 0, shield hidden), so a round that ended under
//   a shield does not start the next one shielded.
// - The balance constants are SK_DuelRules's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "games/spearkeep/SK_DuelRules.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class Animator;
class AnimatorController;
class AudioSource;
class Image;
class ParticleSystem;
class RectTransform;
class Renderer;
class SK_SpawnTile;
class SpearkeepView;
class Texture;

class SK_Tower : public Component {
  TF_COMPONENT(SK_Tower)

 public:
  static constexpr float kSoldierDamage = SK_DuelRules::kSoldierDamage;
  static constexpr float kSoldierPrice = SK_DuelRules::kSoldierPrice;
  static constexpr float kCannonDamage = SK_DuelRules::kCannonDamage;
  static constexpr float kCannonPrice = SK_DuelRules::kCannonPrice;
  static constexpr float kForcefieldPrice = SK_DuelRules::kForcefieldPrice;
  static constexpr float kForcefieldTime = SK_DuelRules::kForcefieldTime;
  static constexpr float kForcefieldProtection = SK_DuelRules::kForcefieldProtection;
  static constexpr float kHealthRegenerationRate = SK_DuelRules::kHealthRegenerationRate;
  static constexpr float kEnergyRegenarationRate = SK_DuelRules::kEnergyRegenarationRate;

  static constexpr const char* kTag = "SK_Tower";
  static constexpr const char* kSpearNodeName = "SpearNode";
  static constexpr const char* kHealthBarName = "HealthBar";

  // --- state
  float energy = 1;
  float forcefieldTime = 0;
  float health = 1;
  Vector3 spearNode{0, 0, 0};
  std::int32_t soldierSpawnPointID = 0;
  bool isDefending = false;

  // --- scene data
  Ref<Transform> spearRoot;
  Ref<SK_Tower> enemyTower;
  std::vector<Ref<SK_SpawnTile>> soldierSpawnPoints;
  Ref<GameObject> soldierModelTemplate;
  std::vector<std::shared_ptr<Texture>> soldierTexture;  // only the first is used
  Ref<GameObject> spearTemplate;
  Ref<GameObject> forcefieldTemplate;
  Ref<GameObject> modelTemplate;
  Ref<GameObject> modelCollapsedTemplate;
  std::vector<Ref<GameObject>> spierExplosionFXTemplate;
  std::vector<Ref<GameObject>> collapseFXTemplate;
  std::shared_ptr<AnimatorController> modelAnimationController;
  Ref<Image> cannonBar;
  Ref<Image> defenceBar;
  Ref<Image> soldierBar;
  Ref<RectTransform> energyBar;
  Ref<ParticleSystem> fxDamageLow;
  Ref<ParticleSystem> fxDamageHigh;
  std::vector<std::string> cannonShootAudioClip;  // clip names
  std::vector<std::string> soldierDamageRawAudioClip;
  std::vector<std::string> soldierDamageForcefield1AudioClip;
  std::vector<std::string> soldierDamageForcefield2AudioClip;

  // --- made when the tower is created
  Ref<GameObject> towerModel;
  Ref<GameObject> towerCollapsedModel;
  Ref<Animator> towerAnimator;
  Ref<Renderer> healthBar;
  Ref<GameObject> forcefieldModel;
  Ref<AudioSource> cannonShootAudioSource;
  Ref<AudioSource> forcefieldAudioSource;
  Ref<AudioSource> soldierDamageRawAudioSource;
  Ref<AudioSource> soldierDamageForcefield1AudioSource;
  Ref<AudioSource> soldierDamageForcefield2AudioSource;
  Ref<AudioSource> explosionAudioSource;

  void Reset();
  void OnSoldier();
  void OnShootCannon(Transform& target);
  void StartDefending() { isDefending = true; }
  void StopDefending() { isDefending = false; }
  void OnEnterWinner();
  bool IsAlive() const { return health > 0; }
  float GetHealth() const { return health; }
  bool IsShielded() const;

  // The scene fields the duel cannot do without that are missing, comma separated ("" when
  // complete): the view checks both towers when it is initialised.
  std::string MissingSceneData() const;

  // The view this tower plays in (found through the object tagged "MainController").
  SpearkeepView* View();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<SK_Tower>& t);

 private:
  void ShootOnTaps();
  void UpdateForcefield(float dt);
  void ShowBars();
  void PlayRandom(const Ref<AudioSource>& source, const std::vector<std::string>& clips);
  void Collapse();

  Ref<SpearkeepView> spearkeepView;
};

}  // namespace tf
