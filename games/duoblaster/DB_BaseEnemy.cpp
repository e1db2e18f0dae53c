/*
 * Runs an enemy from its creation to its death, with health as the state that decides everything
 * else. Awake builds the model and its health bars and fills the health; Update then carries the
 * health over to colliders, animator and bars each frame. Trigger contacts turn into OnDamage,
 * which lowers the health and hands out score, pickups and effects. Explode is the other way to
 * die and gives no reward. Kinds hook in through internalInit and internalUpdate, which run after
 * the base work.
 */
#include "games/duoblaster/DB_BaseEnemy.h"

#include "engine/render/Texture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/duoblaster/DB_BaseBullet.h"
#include "games/duoblaster/DB_EnemyMine.h"
#include "games/duoblaster/DB_Pickups.h"
#include "games/duoblaster/DB_Rules.h"
#include "games/duoblaster/DuoblasterView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>

namespace tf {

TF_REGISTER_COMPONENT(DB_BaseEnemy);

Color DB_HealthBarColor(float ratio);
void DB_PlayRandom(const std::vector<Ref<AudioSource>>& sources);
void DB_SpawnTimed(World& world, const std::vector<Ref<GameObject>>& templates, const Vector3& position,
                   const Quaternion& rotation, float lifetime);

namespace {
// Accepts the suffix an instanced material carries, so "Hull" in the list matches both "Hull" and
// "Hull (Instance)".
bool NamedIn(const std::string& name, const std::vector<std::string>& list) {
  for (const std::string& n : list)
    if (name == n || name == n + " (Instance)") return true;
  return false;
}
}  // namespace

Animator* DB_BaseEnemy::GetModelAnimator() const {
  const GameObject* m = model.Get();
  return m ? m->GetComponent<Animator>() : nullptr;
}

// An enemy without a model or animator counts as not flying in, so it can be hit and shows its
// bars.
bool DB_BaseEnemy::InFlyIn() const {
  const Animator* a = GetModelAnimator();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName("FlyIn");
}

void DB_BaseEnemy::Awake() {
  World& world = gameObject().world();
  if (GameObject* owner = world.FindWithTag("MainController")) mainController = owner->GetComponent<MainController>();
  if (const GameObject* source = modelTemplate.Get()) {
    model = SharedFunctions::AttachTemplate(transform(), *source);
    if (GameObject* m = model.Get()) {
      m->SetActive(true);
      Animator* animator = m->GetComponent<Animator>();
      // Guarantees an animator, because the fly-in test and the life flags go through it.
      if (!animator) animator = m->AddComponent<Animator>();
      if (modelAnimator) animator->runtimeAnimatorController = modelAnimator;
      if (colorTexture)
        for (Renderer* r : m->GetComponentsInChildren<Renderer>(true))
          if (std::shared_ptr<Material> shared = r->sharedMaterial(); shared && NamedIn(shared->name, colorMaterialList))
            r->material()->SetMainTexture(colorTexture);
      healthBar.clear();
      healthBarScaled.clear();
      // Both lists grow together, so one index means the same bar in each; a bar without a
      // "HealthBar" child still adds an empty reference. Paths not found in the model are skipped,
      // so the lists can be shorter than healthBarPath.
      for (const std::string& p : healthBarPath)
        if (Transform* node = m->transform().Find(p); node && healthBarTemplate.Get())
          if (GameObject* bar = SharedFunctions::AttachTemplate(*node, *healthBarTemplate.Get())) {
            bar->SetActive(true);
            healthBar.emplace_back(bar);
            healthBarScaled.emplace_back(bar->transform().Find("HealthBar"));
          }
    }
  }
  health = baseHealth;
  // Comes last so that a kind finds the model, bars and health ready and can change them.
  internalInit();
}

void DB_BaseEnemy::Update() {
  // The path is the third ancestor up. It is looked up once, on the first update instead of in
  // Awake, so that a parent given after creation still counts.
  if (!pathTaken) {
    pathTaken = true;
    Transform* p1 = transform().parent();
    Transform* p2 = p1 ? p1->parent() : nullptr;
    path = p2 ? p2->parent() : nullptr;
  }
  const bool alive = health > 0;
  // A dead enemy loses its colliders here, so it no longer takes bullets while its death plays.
  for (Collider* c : gameObject().GetComponents<Collider>())
    if (c->enabled() != alive) c->SetEnabled(alive);
  Animator* animator = GetModelAnimator();
  if (animator) {
    const Transform* p = path.Get();
    const Animator* pathAnimator = p ? p->gameObject().GetComponent<Animator>() : nullptr;
    // The fly-in ends when the path's animator reaches "Movement"; without a path or its animator
    // the flag stays false.
    animator->SetBool("IsFlyInComplete", pathAnimator && pathAnimator->GetCurrentAnimatorStateInfo(0).IsName("Movement"));
    animator->SetBool("IsAlive", alive);
  }
  const bool showBars = alive && !InFlyIn();
  // Health 10 of 40 gives 0.25, the bar's x scale and the input for its colour. A base health of 0
  // gives 0 instead of dividing by it.
  const float ratio = baseHealth > 0 ? health / baseHealth : 0;
  for (std::size_t i = 0; i < healthBar.size(); ++i) {
    if (GameObject* bar = healthBar[i].Get()) bar->SetActive(showBars);
    if (Transform* scaled = i < healthBarScaled.size() ? healthBarScaled[i].Get() : nullptr) {
      scaled->SetLocalScale(Vector3(ratio, 1, 1));
      if (Renderer* r = scaled->gameObject().GetComponent<Renderer>())
        if (std::shared_ptr<Material> m = r->material()) m->SetColor(DB_HealthBarColor(ratio));
    }
  }
  internalUpdate();
}

void DB_BaseEnemy::OnTriggerEnter(Collider& other) {
  // During the fly-in a bullet does no damage and isn't used up.
  if (InFlyIn()) return;
  GameObject& o = other.gameObject();
  if (o.isDestroyed()) return;
  if (o.CompareTag("FriendlyBullet")) {
    DB_BaseBullet* bullet = o.GetComponentInParent<DB_BaseBullet>();
    // A bullet already destroyed by an earlier contact must not hit a second time.
    if (!bullet || bullet->gameObject().isDestroyed()) return;
    OnDamage(bullet->transform().position(), bullet->GetDamage(), true);
    gameObject().world().Destroy(&bullet->gameObject());
  } else if (o.CompareTag("Explosion")) {
    if (DB_EnemyMineExplosion* e = o.GetComponentInParent<DB_EnemyMineExplosion>()) {
      // Damage depends on the distance between the two centres. The effects appear at the enemy
      // itself, unlike a bullet's, which appear where the bullet is.
      const float distance = Distance(e->transform().position(), transform().position());
      OnDamage(transform().position(), DB_Rules::ExplosionDamage(e->maxDamage, distance, e->endSize), true);
    }
  }
}

void DB_BaseEnemy::OnDamage(const Vector3& position, float damage, bool emitEffects) {
  // Keeps a kill from being rewarded twice when several hits land together.
  if (health <= 0) return;
  World& world = gameObject().world();
  if (emitEffects) DB_SpawnTimed(world, damageFXTemplates, position, IdentityQuat(), kEffectLifetime);
  const DB_Rules::Hit hit = DB_Rules::EnemyHit(health, damage, destructionCoins, destructionScore);
  DuoblasterView* view = DuoblasterView::Find(world);
  health = hit.health;
  if (health > 0 && emitEffects) DB_PlayRandom(damageSoundSource);
  if (view) view->GiveScore(hit.score);
  const Vector3 here = transform().position();
  bool coinsDrop = hit.coins > 0;
  // A health pickup can come only from a hit that earned coins and didn't kill, and it replaces
  // those coins. The random draw is last, so it happens only when the other conditions hold.
  if (!hit.killed && healthPickupTemplate.Get() && hit.coins > 0 && Random::Value() <= kHealthSpawnChance) {
    const GameObject& templ = *healthPickupTemplate.Get();
    if (GameObject* p = world.Instantiate(templ, here, templ.transform().rotation())) p->SetActive(true);
    coinsDrop = false;
  }
  if (coinsDrop)
    if (const GameObject* templ = coinPickupTemplate.Get())
      if (GameObject* p = world.Instantiate(*templ, here, IdentityQuat())) {
        p->SetActive(true);
        // One pickup carries the whole amount: a hit worth 3 coins drops a single pickup set to 3.
        if (DB_GoldPickup* gold = p->GetComponent<DB_GoldPickup>()) gold->Init(hit.coins);
      }
  if (hit.killed) PlayDestructionEffects();
}

void DB_BaseEnemy::PlayDestructionEffects() {
  World& world = gameObject().world();
  // Without named nodes the effects play once at the enemy; otherwise they play at each node found
  // in the model, and names not found play nothing.
  if (destroyFXPath.empty()) {
    DB_SpawnTimed(world, destroyFXTemplates, transform().position(), transform().rotation(), kEffectLifetime);
    return;
  }
  GameObject* m = model.Get();
  if (!m) return;
  for (const std::string& p : destroyFXPath)
    if (Transform* node = m->transform().Find(p))
      DB_SpawnTimed(world, destroyFXTemplates, node->position(), node->rotation(), kEffectLifetime);
}

// Setting health to 0 makes later hits and a second call return early. The animator is told at
// once instead of at the next update.
void DB_BaseEnemy::Explode() {
  if (health <= 0) return;
  health = 0;
  PlayDestructionEffects();
  if (Animator* a = GetModelAnimator()) a->SetBool("IsAlive", false);
}

// The current health is not listed, because Awake sets it from baseHealth.
void DB_BaseEnemy::Fields(FieldTable<DB_BaseEnemy>& t) {
  t.Add("modelTemplate", &DB_BaseEnemy::modelTemplate);
  t.Add("modelAnimator", &DB_BaseEnemy::modelAnimator);
  t.Add("coinPickupTemplate", &DB_BaseEnemy::coinPickupTemplate);
  t.Add("healthPickupTemplate", &DB_BaseEnemy::healthPickupTemplate);
  t.Add("availablePaths", &DB_BaseEnemy::availablePaths);
  t.Add("baseMovementSpeed", &DB_BaseEnemy::baseMovementSpeed);
  t.Add("baseHealth", &DB_BaseEnemy::baseHealth);
  t.Add("destructionScore", &DB_BaseEnemy::destructionScore);
  t.Add("destructionCoins", &DB_BaseEnemy::destructionCoins);
  t.Add("healthBarTemplate", &DB_BaseEnemy::healthBarTemplate);
  t.Add("turbineParticlesTemplate", &DB_BaseEnemy::turbineParticlesTemplate);
  t.Add("damageFXTemplates", &DB_BaseEnemy::damageFXTemplates);
  t.Add("destroyFXTemplates", &DB_BaseEnemy::destroyFXTemplates);
  t.Add("damageSoundSource", &DB_BaseEnemy::damageSoundSource);
  t.Add("colorTexture", &DB_BaseEnemy::colorTexture);
  t.Add("colorMaterialList", &DB_BaseEnemy::colorMaterialList);
  t.Add("healthBarPath", &DB_BaseEnemy::healthBarPath);
  t.Add("destroyFXPath", &DB_BaseEnemy::destroyFXPath);
}

}  // namespace tf
