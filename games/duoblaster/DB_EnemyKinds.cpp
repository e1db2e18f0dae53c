// The four enemy kinds, the firefly's shield, the mine's explosion and the animator-state
// callbacks that make the armadillo and the wasp shoot and the mine explode.
#include "engine/render/Texture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviour.h"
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
#include "games/duoblaster/DB_EnemyArmadillo.h"
#include "games/duoblaster/DB_EnemyFirefly.h"
#include "games/duoblaster/DB_EnemyMine.h"
#include "games/duoblaster/DB_Rules.h"
#include "games/duoblaster/DB_TwinSpaceship.h"
#include "games/duoblaster/DuoblasterView.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <vector>

namespace tf {

TF_REGISTER_COMPONENT(DB_EnemyArmadillo);
TF_REGISTER_COMPONENT(DB_EnemyWasp);
TF_REGISTER_COMPONENT(DB_EnemyFirefly);
TF_REGISTER_COMPONENT(DB_EnemyFireflyShield);
TF_REGISTER_COMPONENT(DB_EnemyMine);
TF_REGISTER_COMPONENT(DB_EnemyMineExplosion);

void DB_PlayRandom(const std::vector<Ref<AudioSource>>& sources);
void DB_SpawnTimed(World& world, const std::vector<Ref<GameObject>>& templates, const Vector3& position,
                   const Quaternion& rotation, float lifetime);

namespace {

// Yields null both when the model is gone and when the path matches nothing, and RendererAt and
// ParticlesAt pass that null on, so a caller has a single pointer to test.
Transform* FindIn(const Ref<GameObject>& model, const char* path) {
  GameObject* m = model.Get();
  return m ? m->transform().Find(path) : nullptr;
}

Renderer* RendererAt(const Ref<GameObject>& model, const char* path) {
  Transform* t = FindIn(model, path);
  return t ? t->gameObject().GetComponent<Renderer>() : nullptr;
}

ParticleSystem* ParticlesAt(const Ref<GameObject>& model, const char* path) {
  Transform* t = FindIn(model, path);
  return t ? t->gameObject().GetComponentInChildren<ParticleSystem>(true) : nullptr;
}

void SetOffset(Renderer* r, const Vector2& offset) {
  if (!r) return;
  if (std::shared_ptr<Material> m = r->material()) m->SetMainTextureOffset(offset);
}

// Null when the template is unset or the copy fails. The copy is switched on here, so a template
// that is kept inactive still gives a live object.
GameObject* Spawn(World& world, const Ref<GameObject>& templ, const Vector3& position, const Quaternion& rotation) {
  const GameObject* source = templ.Get();
  if (!source) return nullptr;
  GameObject* copy = world.Instantiate(*source, position, rotation);
  if (copy) copy->SetActive(true);
  return copy;
}

// The enemy that owns an animator's model: the model's parent.
template <typename T>
T* OwnerOf(Animator& animator) {
  // Looks only one level up: a model that is not a direct child of its enemy gives null, and the
  // state callbacks below then do nothing.
  Transform* parent = animator.transform().parent();
  return parent ? parent->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- armadillo

void DB_EnemyArmadillo::internalInit() {
  // A node that the model lacks leaves its reference as it was. Every use of these references
  // tests for null first, so a model without them only loses the matching effect.
  if (Transform* t = FindIn(model, "BulletNode")) bulletNode = t;
  if (Transform* t = FindIn(model, "ImpactFieldOffset")) impactFieldOffsetNode = t;
  if (Transform* t = FindIn(model, "ImpactFieldAlpha")) impactFieldAlphaNode = t;
  impactField = RendererAt(model, "Body/ImpactField");
  // Emptied first so that a second init does not list the same exhausts twice.
  exhausts.clear();
  for (const char* p : {"Body/ExhaustParticlesCenter", "Body/ExhaustParticlesLeft", "Body/ExhaustParticlesRight"})
    if (ParticleSystem* ps = ParticlesAt(model, p)) exhausts.emplace_back(ps);
}

// Runs the shield clock down and makes the look follow it. The clock may fall below zero without
// harm, since only its sign is read; OnDamage sets it back to kShieldTime.
void DB_EnemyArmadillo::internalUpdate() {
  defensiveTime -= Time::deltaTime();
  if (Renderer* field = impactField.Get()) {
    // The two helper nodes carry animated numbers in their local positions: y, negated, is the
    // texture offset and x, negated, the alpha. A node at x = -0.5 gives an alpha of 0.5.
    if (const Transform* o = impactFieldOffsetNode.Get()) SetOffset(field, Vector2(0, -o->localPosition().y));
    if (const Transform* a = impactFieldAlphaNode.Get()) SharedFunctions::SetAlpha(*field, -a->localPosition().x);
  }
  const bool defensive = defensiveTime > 0;
  for (const Ref<ParticleSystem>& ref : exhausts)
    if (ParticleSystem* p = ref.Get()) {
      // The exhausts are off while the shield is up. Testing isPlaying limits Stop and Play to the
      // change of state, as a call in every frame could keep restarting the effect.
      if (defensive && p->isPlaying()) p->Stop();
      else if (!defensive && !p->isPlaying()) p->Play();
    }
  if (Animator* a = GetModelAnimator()) a->SetBool("IsDefensive", defensive);
}

// Reads the shield state before the hit and restarts the clock after it, so the hit that raises
// the shield still does full damage. With defensiveFactor 0.1, two hits of 20 within 3 s cost 20
// and then 2. A shielded hit also restarts the full 3 s, so steady fire keeps the shield up.
void DB_EnemyArmadillo::OnDamage(const Vector3& position, float damage, bool emitEffects) {
  const bool defensive = defensiveTime > 0;
  if (defensive) {
    DB_SpawnTimed(gameObject().world(), damageShieldFXTemplates, position, IdentityQuat(), kEffectLifetime);
    if (Animator* a = GetModelAnimator()) a->SetTrigger("OnImpact");
    DB_PlayRandom(damageShieldSoundSource);
    damage *= defensiveFactor;
  }
  // The base effects are held back under the shield because the shield's own flash and sound have
  // already been played above.
  DB_BaseEnemy::OnDamage(position, damage, emitEffects && !defensive);
  defensiveTime = kShieldTime;
}

// Picks one of the live, active ships at random and fires at the place where it is now; the bullet
// does not follow it afterwards. With no such ship, or no view, nothing is spawned and no sound is
// played.
void DB_EnemyArmadillo::Shoot() {
  World& world = gameObject().world();
  const DuoblasterView* view = DuoblasterView::Find(world);
  if (!view) return;
  std::vector<Vector3> targets;
  for (const Ref<GameObject>& ship : {view->twinSpaceshipTop, view->twinSpaceshipBottom})
    if (const GameObject* s = ship.Get())
      if (const DB_TwinSpaceship* c = s->GetComponent<DB_TwinSpaceship>(); c && c->IsAlive() && s->activeInHierarchy())
        targets.push_back(s->transform().position());
  if (targets.empty()) return;
  const Transform* node = bulletNode.Get();
  // Without a bullet node the shot starts at the enemy itself.
  const Vector3 from = node ? node->position() : transform().position();
  GameObject* bullet = Spawn(world, bulletTemplate, from, IdentityQuat());
  if (!bullet) return;
  const Vector3 target = targets[static_cast<size_t>(Random::Range(0, static_cast<int>(targets.size())))];
  Vector3 dir = target - transform().position();
  const float len = Magnitude(dir);
  // Scales the direction to length 1 so that the bullet's speed is exactly kBulletSpeed. A ship at
  // the enemy's own position gives no direction, and dividing by a length near 0 would spoil the
  // velocity, so the bullet then goes along -z.
  dir = len > 1e-6f ? dir / len : Vector3(0, 0, -1);
  if (DB_EnemyBullet* b = bullet->GetComponent<DB_EnemyBullet>()) b->velocity = dir * kBulletSpeed;
  Vector3 toTarget = target - from;
  if (Magnitude(toTarget) > 1e-6f) bullet->transform().SetRotation(LookRotation(toTarget));
  // Keeps only the y angle of the rotation set just above and fixes the other two at 0 and 180, so
  // a height difference to the target does not tilt the bullet. It reads the angle back from the
  // transform and must therefore come after the LookRotation.
  bullet->transform().SetRotation(Euler(0, bullet->transform().eulerAngles().y, 180));
  DB_PlayRandom(shotAudioSource);
}

// Lists the values that come from the scene data. The play state, such as defensiveTime and the
// node references, is left out because internalInit, internalUpdate and OnDamage set it.
void DB_EnemyArmadillo::Fields(FieldTable<DB_EnemyArmadillo>& t) {
  t.Base<DB_BaseEnemy>();
  t.Add("bulletTemplate", &DB_EnemyArmadillo::bulletTemplate);
  t.Add("shotAudioSource", &DB_EnemyArmadillo::shotAudioSource);
  t.Add("damageShieldSoundSource", &DB_EnemyArmadillo::damageShieldSoundSource);
  t.Add("damageShieldFXTemplates", &DB_EnemyArmadillo::damageShieldFXTemplates);
  t.Add("defensiveFactor", &DB_EnemyArmadillo::defensiveFactor);
}

// ---------------------------------------------------------------- wasp

void DB_EnemyWasp::internalInit() {
  // Emptied first for the same reason as the armadillo's exhausts.
  engines.clear();
  for (const char* p : {"WaspMovementNode/WaspBodyNode/Engine1/Engine1Glow", "WaspMovementNode/WaspBodyNode/Engine2/Engine2Glow",
                        "WaspMovementNode/WaspBodyNode/Engine3/Engine3Glow", "WaspMovementNode/WaspBodyNode/Engine4/Engine4Glow"})
    if (ParticleSystem* ps = ParticlesAt(model, p)) engines.emplace_back(ps);
}

// Sets no velocity, as the bullet flies with the one its template carries. The sound depends on
// the spawn, so an unset template makes a silent wasp and not one that is heard without shooting.
void DB_EnemyWasp::Shoot() {
  if (Spawn(gameObject().world(), bulletTemplate, transform().position(), IdentityQuat())) DB_PlayRandom(shotAudioSource);
}

void DB_EnemyWasp::Fields(FieldTable<DB_EnemyWasp>& t) {
  t.Base<DB_BaseEnemy>();
  t.Add("bulletTemplate", &DB_EnemyWasp::bulletTemplate);
  t.Add("shotAudioSource", &DB_EnemyWasp::shotAudioSource);
}

// ---------------------------------------------------------------- firefly

bool DB_EnemyFirefly::InIdle() const {
  // No animator counts as not idle, which leaves both the shield collider and its hum off.
  const Animator* a = GetModelAnimator();
  return a && a->GetCurrentAnimatorStateInfo(0).IsName("Idle");
}

void DB_EnemyFirefly::internalInit() {
  animatedShieldNode = RendererAt(model, kShieldPath);
  animatedShieldImpactNode = RendererAt(model, kShieldImpactPath);
  laserParticles.clear();
  for (const char* p : kLaserPaths)
    if (Transform* node = FindIn(model, p)) {
      ParticleSystem* ps = node->gameObject().GetComponentInChildren<ParticleSystem>(true);
      // A particle system already present under the node is preferred; the template is attached
      // only where there is none.
      if (!ps && laserParticleTemplate.Get())
        if (GameObject* copy = SharedFunctions::AttachTemplate(*node, *laserParticleTemplate.Get())) {
          copy->SetActive(true);
          ps = copy->GetComponent<ParticleSystem>();
          // Activating the copy may start it, so it is stopped and its particles cleared.
          // internalUpdate starts the lasers once the fly-in is over.
          if (ps) ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        }
      if (ps) laserParticles.emplace_back(ps);
    }
}

// Scrolls the shield texture, fades the last impact flash, and keeps the hum and the lasers in
// step with the animator's state.
void DB_EnemyFirefly::internalUpdate() {
  const float dt = Time::deltaTime();
  if (Renderer* shield = animatedShieldNode.Get())
    if (std::shared_ptr<Material> m = shield->material()) m->SetMainTextureOffset(m->mainTextureOffset() + Vector2(0, dt));
  // Closes a part of the gap to 0 in each frame: with dt 0.05 the part is 0.2, so the flash goes
  // 1, 0.8, 0.64. The clamp matters for frames longer than 0.25 s, where the alpha would otherwise
  // swing below 0.
  impactAlpha = impactAlpha + (0 - impactAlpha) * std::clamp(4.0f * dt, 0.0f, 1.0f);
  if (Renderer* impact = animatedShieldImpactNode.Get()) SharedFunctions::SetAlpha(*impact, impactAlpha);
  if (AudioSource* hum = shieldActiveSoundSource.Get()) {
    // The same condition switches the collider in DB_EnemyFireflyShield::Update. Change both
    // together, or the hum will be heard without a working shield.
    const bool idle = InIdle() && IsAlive();
    if (idle && !hum->isPlaying() && hum->isActiveAndEnabled()) hum->Play();
    else if (!idle && hum->isPlaying()) hum->Stop();
  }
  // The first laser stands for the whole group: when it is not playing and the fly-in is over, all
  // of them are started together. If it stops later, the next update starts the group again.
  ParticleSystem* first = laserParticles.empty() ? nullptr : laserParticles.front().Get();
  if (first && !first->isPlaying() && !InFlyIn())
    for (const Ref<ParticleSystem>& ref : laserParticles)
      if (ParticleSystem* p = ref.Get()) p->Play();
}

// Shows a bullet caught by the shield; the firefly's health is not touched. Setting impactAlpha
// back to 1 restarts the fade in internalUpdate, so quick hits hold the flash bright and do not
// add up.
void DB_EnemyFirefly::OnDamageShield(const Vector3& position) {
  if (InFlyIn()) return;
  DB_PlayRandom(damageShieldSoundSource);
  DB_SpawnTimed(gameObject().world(), damageShieldFXTemplates, position, IdentityQuat(), kEffectLifetime);
  impactAlpha = 1;
}

void DB_EnemyFirefly::Fields(FieldTable<DB_EnemyFirefly>& t) {
  t.Base<DB_BaseEnemy>();
  t.Add("damageShieldFXTemplates", &DB_EnemyFirefly::damageShieldFXTemplates);
  t.Add("damageShieldSoundSource", &DB_EnemyFirefly::damageShieldSoundSource);
  t.Add("shieldActiveSoundSource", &DB_EnemyFirefly::shieldActiveSoundSource);
  t.Add("laserParticleTemplate", &DB_EnemyFirefly::laserParticleTemplate);
}

void DB_EnemyFireflyShield::Update() {
  if (!found) {
    // Set before the lookups, so they are tried once even if they find nothing. The parent's
    // firefly replaces a value from the scene data, while the collider is looked up only if none
    // is set.
    found = true;
    if (Transform* parent = transform().parent()) firefly = parent->gameObject().GetComponent<DB_EnemyFirefly>();
    if (!collider.Get()) collider = gameObject().GetComponent<Collider>();
  }
  const DB_EnemyFirefly* f = firefly.Get();
  if (Collider* c = collider.Get()) {
    // Without a firefly the collider is off, so bullets pass through.
    const bool on = f && f->InIdle() && f->IsAlive();
    if (c->enabled() != on) c->SetEnabled(on);
  }
}

// Destroys a friendly bullet and tells the firefly where it struck. A bullet already destroyed is
// skipped, so it cannot flash twice when several contacts are reported in one step.
void DB_EnemyFireflyShield::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.isDestroyed() || !o.CompareTag("FriendlyBullet")) return;
  DB_BaseBullet* bullet = o.GetComponentInParent<DB_BaseBullet>();
  // The collider may sit on a child of the bullet; the object that holds the DB_BaseBullet has to
  // go, or the rest of the bullet would fly on.
  GameObject& gone = bullet ? bullet->gameObject() : o;
  // Read before Destroy, while the transform can still be used.
  const Vector3 at = gone.transform().position();
  gameObject().world().Destroy(&gone);
  if (DB_EnemyFirefly* f = firefly.Get()) f->OnDamageShield(at);
}

void DB_EnemyFireflyShield::Fields(FieldTable<DB_EnemyFireflyShield>& t) {
  t.Add("firefly", &DB_EnemyFireflyShield::firefly);
  t.Add("collider", &DB_EnemyFireflyShield::collider);
}

// ---------------------------------------------------------------- mine

void DB_EnemyMine::internalInit() { pulseSphere = RendererAt(model, "MineRotation/PulseSphere"); }

// Does nothing until the animator reports the end of the fly-in, then starts the countdown sound
// and scrolls the pulse texture.
void DB_EnemyMine::internalUpdate() {
  const Animator* a = GetModelAnimator();
  if (!a || !a->GetBool("IsFlyInComplete")) return;
  if (!countdownStarted) {
    // Set even when the source cannot play, so a source that is enabled later does not start the
    // countdown sound late.
    countdownStarted = true;
    if (AudioSource* s = countdownAudioSource.Get(); s && s->isActiveAndEnabled()) s->Play();
  }
  if (Renderer* r = pulseSphere.Get())
    if (std::shared_ptr<Material> m = r->material())
      m->SetMainTextureOffset(m->mainTextureOffset() + Vector2(0, -Time::deltaTime()));
}

void DB_EnemyMine::OnDamage(const Vector3& position, float damage, bool emitEffects) {
  // Keeps the test below tied to the hit that kills: without this return, each later hit on a dead
  // mine would ask for an explosion again.
  if (!IsAlive()) return;
  DB_BaseEnemy::OnDamage(position, damage, emitEffects);
  if (!IsAlive()) {
    const Animator* a = GetModelAnimator();
    // The fraction is how far the animator's current state has run. At 0.5, an end size of 3
    // becomes 1.5. Without an animator the explosion has its full size.
    CreateExplosion(a ? a->GetCurrentAnimatorStateInfo(0).normalizedTime : 1.0f);
  }
}

// Reached from a lethal hit and from the animator's destroy state, whichever comes first; the
// exploded flag turns the other away. The flag is set only once a copy exists, so a failed spawn
// does not use up the mine's one explosion.
DB_EnemyMineExplosion* DB_EnemyMine::CreateExplosion(float fraction) {
  if (exploded) return nullptr;
  GameObject* copy = Spawn(gameObject().world(), explosionTemplate, transform().position(), IdentityQuat());
  if (!copy) return nullptr;
  exploded = true;
  DB_EnemyMineExplosion* e = copy->GetComponent<DB_EnemyMineExplosion>();
  // Awake uses startSize alone, so changing endSize after the spawn still shapes the whole growth.
  // With sizes 0.5 and 3 and fraction 0.1, the result is max(0.5, 0.3) = 0.5.
  if (e) e->endSize = DB_Rules::EarlyExplosionSize(e->startSize, e->endSize, fraction);
  return e;
}

void DB_EnemyMine::Fields(FieldTable<DB_EnemyMine>& t) {
  t.Base<DB_BaseEnemy>();
  t.Add("explosionTemplate", &DB_EnemyMine::explosionTemplate);
  t.Add("countdownAudioSource", &DB_EnemyMine::countdownAudioSource);
}

// Null without a model or an Animation on it; Update then ends the explosion.
Animation* DB_EnemyMineExplosion::Clip() const {
  const GameObject* m = model.Get();
  return m ? m->GetComponent<Animation>() : nullptr;
}

void DB_EnemyMineExplosion::Awake() {
  if (const GameObject* source = modelTemplate.Get()) {
    model = SharedFunctions::AttachTemplate(transform(), *source);
    if (GameObject* m = model.Get()) {
      m->SetActive(true);
      m->transform().SetLocalRotation(Euler(90, 0, 0));
      offsetNode = m->transform().Find("ExplosionSphereOffset");
      alphaNode = m->transform().Find("ExplosionSphereAlpha");
      if (Transform* s = m->transform().Find("ExplosionSphere")) sphere = s->gameObject().GetComponent<Renderer>();
    }
  }
  // Applied here so that the explosion is not seen at its template's scale before the first
  // Update.
  transform().SetLocalScale(Vector3(startSize));
}

// Size follows the clip's time, not a clock of its own. With sizes 0.5 and 3, a quarter of the way
// through the clip gives 0.5 + 2.5 x 0.25 = 1.125.
void DB_EnemyMineExplosion::Update() {
  Animation* animation = Clip();
  AnimationState* s = animation ? animation->GetState("Explosion") : nullptr;
  const float length = s ? s->length() : 0;
  const float time = s ? s->time : 0;
  const float t = length > 0 ? time / length : 1.0f;
  const float size = startSize + (endSize - startSize) * std::min(1.0f, t);
  transform().SetLocalScale(Vector3(size));
  if (Renderer* r = sphere.Get())
    if (std::shared_ptr<Material> m = r->material()) {
      if (const Transform* o = offsetNode.Get())
        m->SetMainTextureOffset(Vector2(-o->localPosition().x, -o->localPosition().y));
      if (const Transform* a = alphaNode.Get()) {
        // The node's x runs from -1 to 0: at -1 the colour is white, at 0 it is black. The fade
        // works through brightness, as the colour's alpha stays 1.
        const float k = std::clamp(a->localPosition().x + 1.0f, 0.0f, 1.0f);
        m->SetColor(Color(1 - k, 1 - k, 1 - k, 1));
      }
    }
  // Without the clip there is no time to wait for, so the object goes at once and does not stay at
  // full size.
  if (!s || time >= length) gameObject().world().Destroy(&gameObject());
}

void DB_EnemyMineExplosion::Fields(FieldTable<DB_EnemyMineExplosion>& t) {
  t.Add("modelTemplate", &DB_EnemyMineExplosion::modelTemplate);
  t.Add("startSize", &DB_EnemyMineExplosion::startSize);
  t.Add("endSize", &DB_EnemyMineExplosion::endSize);
  t.Add("maxDamage", &DB_EnemyMineExplosion::maxDamage);
}

// ---------------------------------------------------------------- animator-state callbacks

class DB_EnemyArmadillo_Shoot : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    if (DB_EnemyArmadillo* e = OwnerOf<DB_EnemyArmadillo>(animator)) e->Shoot();
  }
};

class DB_EnemyWasp_Shoot : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    if (DB_EnemyWasp* e = OwnerOf<DB_EnemyWasp>(animator)) e->Shoot();
  }
};

class DB_EnemyMine_Destroy : public StateBehaviour {
 public:
  // Full size, since the countdown has run out. For a mine already shot dead, CreateExplosion
  // returns without a second blast.
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    if (DB_EnemyMine* e = OwnerOf<DB_EnemyMine>(animator)) e->CreateExplosion(1);
  }
};

// Frees the enemy's path and removes the path with everything on it.
class DB_OnDestroyEnemy : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    DB_BaseEnemy* e = OwnerOf<DB_BaseEnemy>(animator);
    if (!e) return;
    if (DuoblasterView* view = DuoblasterView::Find(e->gameObject().world())) view->DestroyEnemy(*e);
  }
};

TF_REGISTER_STATE_BEHAVIOUR(DB_EnemyArmadillo_Shoot);
TF_REGISTER_STATE_BEHAVIOUR(DB_EnemyWasp_Shoot);
TF_REGISTER_STATE_BEHAVIOUR(DB_EnemyMine_Destroy);
TF_REGISTER_STATE_BEHAVIOUR(DB_OnDestroyEnemy);

}  // namespace tf
