/*
 * Builds a bullet from its templates when created, then moves it each frame until it leaves the
 * field. The base class fixes the order of a frame: stale trails are cleared on the first update,
 * the kind's internalUpdate flies the bullet, and the field limits are tested on the new position.
 * Kinds fill in the hooks; the ships' kind takes its upgrade multipliers in internalAwake, at the
 * end of Awake.
 */
#include "games/duoblaster/DB_BaseBullet.h"

#include "engine/render/Texture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/duoblaster/DuoblasterView.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(DB_BaseBullet);
TF_REGISTER_COMPONENT(DB_TwinSpaceshipBullet);
TF_REGISTER_COMPONENT(DB_EnemyBullet);
TF_REGISTER_COMPONENT(DB_EnemyArmadillo_Bullet);
TF_REGISTER_COMPONENT(DB_EnemyWasp_Bullet);

void DB_BaseBullet::Awake() {
  if (const GameObject* source = modelTemplate.Get()) {
    model = SharedFunctions::AttachTemplate(transform(), *source);
    if (GameObject* m = model.Get()) {
      m->SetActive(true);
      m->transform().SetLocalRotation(Euler(90, 0, 0));
      // Without a template controller the model keeps the one it came with.
      if (Animator* animator = m->GetComponent<Animator>(); animator && modelAnimatorTemplate)
        animator->runtimeAnimatorController = modelAnimatorTemplate;
    }
  }
  for (const Ref<GameObject>& fx : attachedFXTemplate)
    if (const GameObject* source = fx.Get())
      if (GameObject* copy = SharedFunctions::AttachTemplate(transform(), *source)) copy->SetActive(true);
  ClearTrails();
  internalAwake();
}

void DB_BaseBullet::ClearTrails() {
  for (TrailRenderer* trail : gameObject().GetComponentsInChildren<TrailRenderer>(true)) trail->Clear();
}

void DB_BaseBullet::Update() {
  // Clearing again here drops any streak drawn from the creation point if the bullet was placed
  // elsewhere after Awake.
  if (firstFrame) {
    firstFrame = false;
    ClearTrails();
  }
  internalUpdate();
  // Only z counts, so drifting sideways doesn't end a bullet.
  const float z = transform().position().z;
  if (z <= kFieldNearZ || z >= kFieldFarZ) gameObject().world().Destroy(&gameObject());
}

void DB_BaseBullet::Fields(FieldTable<DB_BaseBullet>& t) {
  t.Add("modelTemplate", &DB_BaseBullet::modelTemplate);
  t.Add("modelAnimatorTemplate", &DB_BaseBullet::modelAnimatorTemplate);
  t.Add("attachedFXTemplate", &DB_BaseBullet::attachedFXTemplate);
  t.Add("baseDamage", &DB_BaseBullet::baseDamage);
}

// Read once, so later upgrades don't alter bullets in flight. Without a view both multipliers are
// 1.
void DB_TwinSpaceshipBullet::internalAwake() {
  const DuoblasterView* view = DuoblasterView::Find(gameObject().world());
  upgradeVelocityMultiplier = view ? DB_Rules::UpgradeMultiplier(view->bulletSpeedUpgrade) : 1.0f;
  bulletDamageMultiplier = view ? DB_Rules::UpgradeMultiplier(view->bulletDamageUpgrade) : 1.0f;
}

void DB_TwinSpaceshipBullet::internalUpdate() {
  // With velocity 12, a frame of 0.02 and a multiplier of 1.5 the step is 0.36. World space keeps
  // the bullet's own rotation from bending the flight.
  transform().Translate(velocity * Time::deltaTime() * upgradeVelocityMultiplier, Space::World);
}

void DB_TwinSpaceshipBullet::Fields(FieldTable<DB_TwinSpaceshipBullet>& t) {
  t.Base<DB_BaseBullet>();
  t.Add("velocity", &DB_TwinSpaceshipBullet::velocity);
}

void DB_EnemyBullet::internalUpdate() { transform().Translate(velocity * Time::deltaTime(), Space::World); }

void DB_EnemyBullet::Fields(FieldTable<DB_EnemyBullet>& t) {
  t.Base<DB_BaseBullet>();
  t.Add("velocity", &DB_EnemyBullet::velocity);
}

}  // namespace tf
