// One tower of a siege castle (five a castle, in the view's redTower / blueTower arrays). A
// balloon that hits it knocks it down, or, when it is down already, the first standing tower of
// its neighbour list; a shovel raises it, or the first fallen neighbour; a big balloon's blast
// knocks down each tower it reaches and passes nothing on. Every fall and every raise pays
// round(reward factor x 1) coins into the purse, whoever caused it.
// Rules:
// - `isAlive` drives the model's animator bool "IsAlive" each frame; Reset also plays
//   "healthy". Repair and Reset make the tower's collider solid; nothing here makes it a
//   trigger.
// - OnPieceContact settles a piece's contact with this tower, whichever side the physics told
//   first (see BS_Balloon.h): a balloon's or shovel's collider is switched off on the spot so
//   one piece never strikes twice, the balloon pops with its effect and the shovel goes
//   without one. A piece whose collider is off already is ignored.
// - With no tower repaired, the shovel still plays this tower's repair sound and effect.
// - The controller is found by its tag "MainController" when the tower is created; without it
//   the tower falls and rises but pays nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"

#include <vector>

namespace tf {

class AudioSource;
class Collider;
class GameObject;
class MainController;
class ParticleSystem;

class BS_CastleTower : public Component {
  TF_COMPONENT(BS_CastleTower)

 public:
  static constexpr const char* kAliveParameter = "IsAlive";
  static constexpr const char* kHealthyState = "healthy";

  // --- scene data
  Ref<GameObject> towerModel;  // with an Animator
  Ref<ParticleSystem> damageEffect;
  Ref<ParticleSystem> repairEffect;
  Ref<AudioSource> repairSoundSource;
  std::vector<Ref<BS_CastleTower>> adjacentFriendlyTowers;  // in the order a hit passes on
  // --- state
  bool isAlive = true;
  Ref<MainController> mainController;

  // Knocks the tower down; false when it was down already.
  bool OnDamage();
  // Raises a fallen tower; false when it was standing.
  bool RepairTower();
  // Standing and healthy.
  void Reset();
  float GetHealth() const { return isAlive ? 1.0f : 0.0f; }

  // A piece's hit collider touched this tower.
  void OnPieceContact(Collider& pieceCollider);

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  static void Fields(FieldTable<BS_CastleTower>& t);

 private:
  void PayCoin();
  void PlayRepairSound();
  Collider* OwnCollider() const;
};

}  // namespace tf
