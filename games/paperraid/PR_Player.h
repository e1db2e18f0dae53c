// Paperraid's plane. It flies along +z at 50 units a second, rolls and slides sideways with the
// device's tilt, drops bombs when the in-game display asks, carries the ground target marker and
// counts the score: 0.1 per unit flown plus each destroyed building's score (the raw score the
// world's tiers read), and 0.15 per unit as flight distance. Cannon balls take health; at zero
// the plane goes down and has 3 s (counted only in InGame) to be repaired, else it crashes and
// the round ends. A repair heals for 3 s, with the collider off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

namespace tf {

class Animation;
class AudioSource;
class GameBaseView;
class GameObject;
class MainController;
class ParticleSystem;
class Transform;

class PR_Player : public Component {
  TF_COMPONENT(PR_Player)

 public:
  static constexpr float kInitialSpeed = 50;
  static constexpr float kMaxSideways = 40;
  static constexpr float kRepairTime = 3;
  static constexpr float kHealTime = 3;
  static constexpr float kMaxHealth = 100;
  static Vector3 TargetOffset() { return Vector3(0, -48.5f, 10); }
  // The bomb's push over one physics step, in the engine's continuous-force mode.
  static Vector3 BombForce() { return Vector3(0, -5000, 2000); }

  // --- scene data
  Ref<GameObject> aeroplaneTemplate;
  Ref<GameObject> bombTemplate;
  Ref<GameObject> explosionTemplate;
  Ref<GameObject> crashExplosionTemplate;
  Ref<GameObject> target;
  Ref<AudioSource> bombFallSound;
  Ref<AudioSource> crashSound;
  Ref<AudioSource> repairSound;
  Ref<GameObject> smokeTemplate;
  Ref<GameObject> healTemplate;

  // --- run time
  Ref<GameObject> aeroplane;
  Ref<GameObject> smokeDummy;
  Ref<GameObject> fxDummy;
  Ref<ParticleSystem> aeroplaneHitSmoke;
  Ref<GameObject> collider;
  Ref<GameObject> bomberHeal;
  float speed = kInitialSpeed;
  float score = 0;
  float flightDistance = 0;
  float health = kMaxHealth;
  float leftTimeToRepair = 0;
  float leftTimeToHeal = 0;

  void Reset();
  void Enable();
  void Disable();
  bool IsEnabled() const { return isEnabled_; }
  bool IsAlive() const { return health > 0; }
  float GetScore() const { return flightDistance + score; }
  GameObject* DropBomb();
  void OnHit(float damage);
  void OnRepair();
  void OnDie();
  void OnWin();
  float GetLeftTimeToRepairNormalized() const { return leftTimeToRepair / kRepairTime; }
  // A destroyed building's score.
  void AddScore(float value) { score += value; }
  // The collider's contact with `other` (from PR_PlayerCollider).
  void OnColliderHit(GameObject& other);

  Animation* PlaneAnimation() const;
  // The live plane (the last one created), or null.
  static PR_Player* Current();
  // Paperraid's view through the controller, or null.
  static GameBaseView* View();
  static bool ViewInGame();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  static void Fields(FieldTable<PR_Player>& t);

 private:
  void Steer(float dt);
  void ShowTarget(bool shown);
  bool isEnabled_ = false;
};

}  // namespace tf
