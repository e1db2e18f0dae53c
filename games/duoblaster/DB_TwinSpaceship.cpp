/*
 * Builds one ship from its templates, shows its health each frame and turns trigger contacts into
 * hits or taken pickups. OnTriggerEnter works out the raw damage but does not subtract it: it
 * hands the amount to DuoblasterView, which splits it between merged hulls and calls back into
 * SetHealth. The health field ties the parts together: SetHealth and Reset write it, Update reads
 * it for the bar and the animator and switches the object off at 0. Awake comes first, since it
 * creates the model, glass, bar and turbines that the per-frame methods use and skip when absent.
 */
#include "games/duoblaster/DB_TwinSpaceship.h"

#include "engine/render/Texture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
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
#include <string>

namespace tf {

TF_REGISTER_COMPONENT(DB_TwinSpaceship);

namespace {
constexpr const char* kBodyMaterial = "SpaceshipBody";
// Searched below the model instance, while the turbine paths are searched from the ship's own
// transform.
constexpr const char* kGlassPaths[] = {"Empty/CabinFrame/CabinGlass", "Empty/InnerFrame/FloorGlass"};
constexpr const char* kTurbinePaths[] = {"Empty/TurbineCenter", "Empty/TurbineLeft", "Empty/TurbineRight"};
}  // namespace

// The bands come from DB_Rules::HealthBarBand, so a ratio of 0.5 gives amber and 0.2 gives red.
Color DB_HealthBarColor(float ratio) {
  switch (DB_Rules::HealthBarBand(ratio)) {
    case 0: return Color(255 / 255.0f, 62 / 255.0f, 42 / 255.0f, 1);
    case 1: return Color(255 / 255.0f, 193 / 255.0f, 14 / 255.0f, 1);
    default: return Color(110 / 255.0f, 174 / 255.0f, 14 / 255.0f, 1);
  }
}

// The draw happens before the source is checked, so picking a disabled or vanished source gives
// silence, not a second draw. The empty list returns early because there would be no index to
// draw.
void DB_PlayRandom(const std::vector<Ref<AudioSource>>& sources) {
  if (sources.empty()) return;
  const Ref<AudioSource>& pick = sources[static_cast<size_t>(Random::Range(0, static_cast<int>(sources.size())))];
  if (AudioSource* s = pick.Get(); s && s->isActiveAndEnabled()) s->Play();
}

// Empty references in the list are skipped. Each copy is switched on whatever the template's own
// state, and its removal is booked at once, so callers keep no handle to it.
void DB_SpawnTimed(World& world, const std::vector<Ref<GameObject>>& templates, const Vector3& position,
                   const Quaternion& rotation, float lifetime) {
  for (const Ref<GameObject>& ref : templates)
    if (const GameObject* source = ref.Get())
      if (GameObject* copy = world.Instantiate(*source, position, rotation)) {
        copy->SetActive(true);
        world.Destroy(copy, lifetime);
      }
}

// Computed on each call, so a bought upgrade counts immediately: base 100 at level 3 gives 130.
// Without a view the level counts as 0.
float DB_TwinSpaceship::GetMaxHealth() const {
  const DuoblasterView* view = DuoblasterView::Find(gameObject().world());
  return DB_Rules::MaxHealth(baseHealth, view ? view->healthUpgrade : 0);
}

// Assigns directly instead of going through SetHealth, so a refill triggers neither sound nor
// effects.
void DB_TwinSpaceship::Reset() { health = GetMaxHealth(); }

// Both tests need the unclamped value and the old health, so they must stay ahead of the clamp.
// With health 20 and a hit of 30 the value is -10: the destroy effects appear, health becomes 0
// and the result is false.
bool DB_TwinSpaceship::SetHealth(float value) {
  if (value > 0 && value < health) DB_PlayRandom(damageSoundSource);
  if (value < 0 && value < health) SpawnEffects(destroyFXTemplates, transform().position(), transform().rotation());
  health = std::clamp(value, 0.0f, GetMaxHealth());
  return health > 0;
}

Animator* DB_TwinSpaceship::ModelAnimator() const {
  const GameObject* m = model.Get();
  return m ? m->GetComponent<Animator>() : nullptr;
}

void DB_TwinSpaceship::SpawnEffects(const std::vector<Ref<GameObject>>& templates, const Vector3& position,
                                    const Quaternion& rotation) {
  DB_SpawnTimed(gameObject().world(), templates, position, rotation, kEffectLifetime);
}

// Every part is optional: a missing node or template leaves that part out and the rest is still
// built.
void DB_TwinSpaceship::Awake() {
  Transform& self = transform();
  Transform* modelNode = self.Find("ModelNode");
  if (const GameObject* source = modelTemplate.Get(); source && modelNode) {
    model = SharedFunctions::AttachTemplate(*modelNode, *source);
    if (GameObject* m = model.Get()) {
      m->SetActive(true);
      m->transform().SetLocalRotation(IdentityQuat());
      Animator* animator = m->GetComponent<Animator>();
      if (!animator) animator = m->AddComponent<Animator>();
      if (runtimeAnimatorTemplate) animator->runtimeAnimatorController = runtimeAnimatorTemplate;
      // The name is tested on the shared material, and material() is asked for on matching
      // renderers only, so the other parts keep their textures.
      if (spaceshipBodyTexture)
        for (Renderer* r : m->GetComponentsInChildren<Renderer>(true))
          if (std::shared_ptr<Material> shared = r->sharedMaterial();
              shared && (shared->name == kBodyMaterial || shared->name == std::string(kBodyMaterial) + " (Instance)"))
            r->material()->SetMainTexture(spaceshipBodyTexture);
      // Emptied first so that entries do not pile up. A path found without a Renderer adds an
      // empty reference, which Update skips.
      glass.clear();
      for (const char* path : kGlassPaths)
        if (Transform* g = m->transform().Find(path)) glass.emplace_back(g->gameObject().GetComponent<Renderer>());
    }
  }
  if (Transform* node = self.Find("Empty/HealthBarNode"); node && healthBarTemplate.Get()) {
    healthBar = SharedFunctions::AttachTemplate(*node, *healthBarTemplate.Get());
    if (GameObject* bar = healthBar.Get()) {
      bar->SetActive(true);
      // Update scales this child rather than the whole bar.
      healthBarScaled = bar->transform().Find("HealthBar");
    }
  }
  turbineParticles.clear();
  for (const char* path : kTurbinePaths)
    if (Transform* node = self.Find(path); node && turbineParticlesTemplate.Get())
      if (GameObject* copy = SharedFunctions::AttachTemplate(*node, *turbineParticlesTemplate.Get())) {
        copy->SetActive(true);
        turbineParticles.emplace_back(copy->GetComponent<ParticleSystem>());
      }
  if (GameObject* owner = gameObject().world().FindWithTag("MainController"))
    mainController = owner->GetComponent<MainController>();
  // Replaces the field's initial 250 with the real maximum, so the bar starts at ratio 1.
  health = GetMaxHealth();
}

void DB_TwinSpaceship::Update() {
  const DuoblasterView* view = DuoblasterView::Find(gameObject().world());
  // 0.5 s at level 0 and 0.25 s at level 10, so the division below never meets 0 within the
  // clamped levels.
  const float interval = DB_Rules::FireInterval(view ? view->rateOfFireUpgrade : 0);
  // The glass scrolls one texture length per fire interval, which ties its speed to the rate of
  // fire: 2 lengths a second at level 0, 4 at level 10.
  for (const Ref<Renderer>& ref : glass)
    if (Renderer* r = ref.Get())
      if (std::shared_ptr<Material> m = r->material())
        m->SetMainTextureOffset(m->mainTextureOffset() + Vector2(0, -Time::deltaTime() / interval));
  Animator* animator = ModelAnimator();
  if (GameObject* bar = healthBar.Get()) {
    // The bar stays hidden while the model plays its construction animation.
    const bool building = animator && animator->GetCurrentAnimatorStateInfo(0).IsName("Construction");
    bar->SetActive(health > 0 && !building);
    if (Transform* scaled = healthBarScaled.Get()) {
      // Health 65 of 130 gives 0.5: half the width, in amber.
      const float ratio = health / GetMaxHealth();
      scaled->SetLocalScale(Vector3(ratio, 1, 1));
      if (Renderer* r = scaled->gameObject().GetComponent<Renderer>())
        if (std::shared_ptr<Material> m = r->material()) m->SetColor(DB_HealthBarColor(ratio));
    }
  }
  if (animator) animator->SetBool("IsAlive", health > 0);
  // Comes last, after the animator has been told. DuoblasterView::Reset switches the object on
  // again.
  if (health <= 0) gameObject().SetActive(false);
}

// Sets world rotations after the frame's updates, so the bar and the turbines keep their direction
// however their parents are turned.
void DB_TwinSpaceship::LateUpdate() {
  if (GameObject* bar = healthBar.Get()) bar->transform().SetRotation(isTop ? Euler(0, 180, 0) : IdentityQuat());
  for (const Ref<ParticleSystem>& ref : turbineParticles)
    if (ParticleSystem* p = ref.Get()) p->transform().SetRotation(IdentityQuat());
}

void DB_TwinSpaceship::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  // A ship at 0 health takes neither damage nor pickups.
  if (o.isDestroyed() || health <= 0) return;
  DuoblasterView* view = DuoblasterView::Find(gameObject().world());
  World& world = gameObject().world();
  if (o.CompareTag("EnemyBullet")) {
    // The collider may sit on a child, so the bullet is sought upwards and its own object is
    // destroyed. A tagged object without the component is removed without damage.
    DB_BaseBullet* bullet = o.GetComponentInParent<DB_BaseBullet>();
    SpawnEffects(damageFXTemplates, o.transform().position(), o.transform().rotation());
    if (view && bullet) view->OnDamageTwinSpaceship(gameObject(), bullet->GetDamage());
    world.Destroy(bullet ? &bullet->gameObject() : &o);
  } else if (o.CompareTag("Explosion")) {
    DB_EnemyMineExplosion* explosion = o.GetComponentInParent<DB_EnemyMineExplosion>();
    if (!explosion) return;
    SpawnEffects(damageFXTemplates, transform().position(), transform().rotation());
    // Measured from the explosion's centre to the ship's. The explosion is not destroyed here, so
    // it can still reach the other ship.
    const float distance = Distance(explosion->transform().position(), transform().position());
    if (view)
      view->OnExplosionTwinSpaceship(gameObject(), explosion->gameObject(),
                                     DB_Rules::ExplosionDamage(explosion->maxDamage, distance, explosion->endSize));
  } else if (o.CompareTag("GoldPickup") && o.activeInHierarchy()) {
    if (DB_GoldPickup* pickup = o.GetComponentInParent<DB_GoldPickup>()) {
      pickup->OnTake();
      // Switched off as well as destroyed: the activeInHierarchy test then stops the other hull
      // from taking the same pickup again.
      pickup->gameObject().SetActive(false);
      world.Destroy(&pickup->gameObject());
    }
  } else if (o.CompareTag("DB_HealthPickup") && o.activeInHierarchy()) {
    if (DB_HealthPickup* pickup = o.GetComponentInParent<DB_HealthPickup>()) {
      pickup->OnTake();
      pickup->gameObject().SetActive(false);
      world.Destroy(&pickup->gameObject());
    }
  }
}

// The strings are the keys of the scene data, so renaming one cuts its link to stored scenes. Play
// state such as health is left out.
void DB_TwinSpaceship::Fields(FieldTable<DB_TwinSpaceship>& t) {
  t.Add("modelTemplate", &DB_TwinSpaceship::modelTemplate);
  t.Add("spaceshipBodyTexture", &DB_TwinSpaceship::spaceshipBodyTexture);
  t.Add("runtimeAnimatorTemplate", &DB_TwinSpaceship::runtimeAnimatorTemplate);
  t.Add("healthBarTemplate", &DB_TwinSpaceship::healthBarTemplate);
  t.Add("turbineParticlesTemplate", &DB_TwinSpaceship::turbineParticlesTemplate);
  t.Add("damageFXTemplates", &DB_TwinSpaceship::damageFXTemplates);
  t.Add("destroyFXTemplates", &DB_TwinSpaceship::destroyFXTemplates);
  t.Add("damageSoundSource", &DB_TwinSpaceship::damageSoundSource);
  t.Add("baseHealth", &DB_TwinSpaceship::baseHealth);
  t.Add("isTop", &DB_TwinSpaceship::isTop);
}

}  // namespace tf
