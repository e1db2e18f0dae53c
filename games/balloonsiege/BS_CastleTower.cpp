/*
 * Turns physics contacts into falls and raises of one tower, with isAlive as the state that
 * decides whether a hit counts. Solid contacts pass from OnCollisionEnter to OnPieceContact, while
 * blasts go from OnTriggerEnter straight to OnDamage. OnDamage and RepairTower report whether they
 * changed anything, and OnPieceContact uses that answer to decide whether a neighbour takes the
 * hit. The animator learns of a fall or raise in the next Update.
 */
#include "games/balloonsiege/BS_CastleTower.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/balloonsiege/BS_Balloon.h"
#include "games/balloonsiege/BS_Resource.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void BS_CastleTower::Awake() {
  if (GameObject* owner = gameObject().world().FindWithTag("MainController"))
    mainController = owner->GetComponent<MainController>();
}

void BS_CastleTower::Update() {
  GameObject* model = towerModel.Get();
  if (Animator* animator = model ? model->GetComponent<Animator>() : nullptr; animator && animator->isActiveAndEnabled())
    animator->SetBool(kAliveParameter, isAlive);
}

Collider* BS_CastleTower::OwnCollider() const { return gameObject().GetComponent<Collider>(); }

void BS_CastleTower::PayCoin() {
  // Rounding comes after the adjustment, so an adjusted 1.6 pays 2 coins and an adjusted 0.4 pays
  // 0.
  if (MainController* c = mainController.Get()) c->GiveCoins(RoundToInt(MainController::GetAdjustedCoins(1.0f)));
}

void BS_CastleTower::PlayRepairSound() {
  if (AudioSource* sound = repairSoundSource.Get(); sound && sound->isActiveAndEnabled())
    SharedFunctions::PlayOneShot(*sound, sound->clip(), 1.0f);
}

bool BS_CastleTower::OnDamage() {
  // A tower that is down pays no second coin and plays no second effect; false tells the caller
  // that the hit is still unspent.
  if (!isAlive) return false;
  isAlive = false;
  if (ParticleSystem* effect = damageEffect.Get()) effect->Play();
  PayCoin();
  return true;
}

bool BS_CastleTower::RepairTower() {
  if (isAlive) return false;
  PlayRepairSound();
  isAlive = true;
  if (ParticleSystem* effect = repairEffect.Get()) effect->Play();
  if (Collider* collider = OwnCollider()) collider->isTrigger = false;
  PayCoin();
  return true;
}

void BS_CastleTower::Reset() {
  isAlive = true;
  GameObject* model = towerModel.Get();
  if (Animator* animator = model ? model->GetComponent<Animator>() : nullptr; animator && animator->isActiveAndEnabled()) {
    // Set before the healthy state is forced, so that state does not start against a stale false
    // left by the last fall.
    animator->SetBool(kAliveParameter, true);
    animator->Play(kHealthyState, 0, 0);
  }
  if (Collider* collider = OwnCollider()) collider->isTrigger = false;
}

void BS_CastleTower::OnPieceContact(Collider& pieceCollider) {
  GameObject& hit = pieceCollider.gameObject();
  if (!hit.activeInHierarchy() || hit.isDestroyed()) return;
  if (hit.CompareTag(BS_Balloon::kTag)) {
    // At most one tower falls per balloon. With this tower down and neighbours down, standing,
    // standing, the second neighbour falls and the third is untouched.
    if (!OnDamage())
      for (const Ref<BS_CastleTower>& next : adjacentFriendlyTowers)
        if (BS_CastleTower* tower = next.Get(); tower && tower->OnDamage()) break;
    BS_BalloonBase* balloon = BS_BalloonBase::PieceOf(pieceCollider);
    hit.SetActive(false);
    if (balloon) balloon->Destroy();
  } else if (hit.CompareTag(BS_Resource::kTag)) {
    bool repaired = RepairTower();
    if (!repaired)
      for (const Ref<BS_CastleTower>& next : adjacentFriendlyTowers)
        if (BS_CastleTower* tower = next.Get(); tower && tower->RepairTower()) {
          repaired = true;
          break;
        }
    // The tagged collider sits below the piece, so destroying its parent removes the whole shovel;
    // without a parent only the collider's own object is switched off.
    Transform* parent = hit.transform().parent();
    if (parent) gameObject().world().Destroy(&parent->gameObject());
    hit.SetActive(false);
    // A successful RepairTower has already played these on the tower it raised, so they run here
    // only when nothing was raised.
    if (!repaired) {
      PlayRepairSound();
      if (ParticleSystem* effect = repairEffect.Get()) effect->Play();
    }
  }
}

void BS_CastleTower::OnCollisionEnter(const Collision& collision) {
  if (collision.collider) OnPieceContact(*collision.collider);
}

void BS_CastleTower::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(BS_Balloon::kBlastTag)) OnDamage();
}

// isAlive and mainController are left out: the first is runtime state and the second is looked up
// in Awake.
void BS_CastleTower::Fields(FieldTable<BS_CastleTower>& t) {
  t.Add("towerModel", &BS_CastleTower::towerModel);
  t.Add("damageEffect", &BS_CastleTower::damageEffect);
  t.Add("repairEffect", &BS_CastleTower::repairEffect);
  t.Add("repairSoundSource", &BS_CastleTower::repairSoundSource);
  t.Add("adjacentFriendlyTowers", &BS_CastleTower::adjacentFriendlyTowers);
}

TF_REGISTER_COMPONENT(BS_CastleTower);

}  // namespace tf
