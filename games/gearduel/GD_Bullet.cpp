/*
 * Turns a rocket's first collision into one explosion and one effect on what it struck, then
 * destroys the rocket. The physics callback only forwards to Hit, which picks the target and the
 * template that Explode spawns.
 */
#include "games/gearduel/GD_Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/gearduel/GD_Player.h"

namespace tf {

void GD_Bullet::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject) Hit(*collision.gameObject);
}

void GD_Bullet::Hit(GameObject& other) {
  // The flag is set before any effect runs, so a repeated call leaves here without a second
  // explosion or more damage.
  if (hit || gameObject().isDestroyed()) return;
  hit = true;
  Transform* parent = other.transform().parent();
  // The struck object's own tag wins over its parent's. The search stops one level up, so a tagged
  // grandparent still counts as an ordinary hit.
  GameObject* destructible = other.CompareTag(kDestructibleTag) ? &other
                             : parent && parent->gameObject().CompareTag(kDestructibleTag) ? &parent->gameObject()
                                                                                           : nullptr;
  if (destructible) {
    Explode(destructibleExplosionTemplate);
    destructible->SetActive(false);
  } else {
    Explode(explosionTemplate);
    if (GD_Player* robot = other.GetComponentInParent<GD_Player>()) robot->OnDamage();
  }
  gameObject().world().Destroy(&gameObject());
}

void GD_Bullet::Explode(const Ref<GameObject>& templ) {
  GameObject* source = templ.Get();
  // An unset template just means no effect; the rest of the hit goes on.
  if (!source) return;
  if (GameObject* fx = gameObject().world().Instantiate(*source, transform().position(), IdentityQuat())) fx->SetActive(true);
}

void GD_Bullet::Fields(FieldTable<GD_Bullet>& t) {
  t.Add("explosionTemplate", &GD_Bullet::explosionTemplate);
  t.Add("destructibleExplosionTemplate", &GD_Bullet::destructibleExplosionTemplate);
}

TF_REGISTER_COMPONENT(GD_Bullet);

}  // namespace tf
