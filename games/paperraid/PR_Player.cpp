/*
 * Runs the plane through a round as a per-frame state machine held in health and two timers.
 * Update flies and steers it while enabled. OnColliderHit filters the contacts passed up by the
 * collider child and feeds OnHit, which starts the repair count-down when health runs out. Then
 * either OnRepair restores health and starts the healing time, or the count-down expires in Update
 * and OnDie sends the view to EndGame. Awake has to come first, since it attaches the model and
 * finds the child objects the other methods use.
 */
#include "games/paperraid/PR_Player.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/paperraid/PR_CannonBullet.h"
#include "games/paperraid/PR_Model.h"
#include "games/paperraid/PR_PieceRules.h"
#include "games/paperraid/PR_PlayerCollider.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_COMPONENT(PR_Player);
TF_REGISTER_COMPONENT(PR_PlayerCollider);

namespace {

PR_Player*& CurrentPlane() {
  static PR_Player* p = nullptr;
  return p;
}

GameObject* Child(GameObject* root, const char* path) {
  if (!root) return nullptr;
  Transform* t = root->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

float RollOf(const Quaternion& q) { return ToEuler(q).z; }

}  // namespace

void PR_Player::Fields(FieldTable<PR_Player>& t) {
  t.Add("aeroplaneTemplate", &PR_Player::aeroplaneTemplate);
  t.Add("bombTemplate", &PR_Player::bombTemplate);
  t.Add("explosionTemplate", &PR_Player::explosionTemplate);
  t.Add("crashExplosionTemplate", &PR_Player::crashExplosionTemplate);
  t.Add("target", &PR_Player::target);
  t.Add("bombFallSound", &PR_Player::bombFallSound);
  t.Add("crashSound", &PR_Player::crashSound);
  t.Add("repairSound", &PR_Player::repairSound);
  t.Add("smokeTemplate", &PR_Player::smokeTemplate);
  t.Add("healTemplate", &PR_Player::healTemplate);
}

PR_Player* PR_Player::Current() { return CurrentPlane(); }

// Looked up by tag on each call and not cached; a missing controller gives null, which ViewInGame
// reads as not in game.
GameBaseView* PR_Player::View() {
  GameObject* c = GameObject::FindWithTag("MainController");
  MainController* controller = c ? c->GetComponent<MainController>() : nullptr;
  return controller ? controller->GetGameView(MainController::State::Paperraid) : nullptr;
}

bool PR_Player::ViewInGame() {
  GameBaseView* v = View();
  return v && v->GetState() == GameBaseView::State::InGame;
}

Animation* PR_Player::PlaneAnimation() const { return PR_Model::AnimationOf(aeroplane.Get()); }

void PR_Player::Awake() {
  CurrentPlane() = this;
  aeroplane = PR_Model::Attach(transform(), aeroplaneTemplate.Get());
  speed = kInitialSpeed;
  // The dummies are found by path inside the attached model, so the Attach above has to run first.
  smokeDummy = Child(aeroplane.Get(), "DummyPlane/DummySmoke");
  fxDummy = Child(aeroplane.Get(), "DummyPlane/DummySpriteFX");
  if (GameObject* s = smokeDummy.Get(); s && smokeTemplate.Get()) {
    GameObject* smoke = PR_Model::Attach(s->transform(), smokeTemplate.Get());
    aeroplaneHitSmoke = smoke ? smoke->GetComponentInChildren<ParticleSystem>(true) : nullptr;
  }
  collider = Child(&gameObject(), "Collider");
}

void PR_Player::OnDestroy() {
  // A newer plane may have replaced the pointer in its own Awake; destroying the older one must
  // not clear it.
  if (CurrentPlane() == this) CurrentPlane() = nullptr;
}

void PR_Player::ShowTarget(bool shown) {
  if (GameObject* t = target.Get()) t->SetActive(shown);
}

// x, z and the rotation go back to their start while the height stays as placed. isEnabled_ is
// left alone, so a disabled plane still needs Enable before Update moves it.
void PR_Player::Reset() {
  score = 0;
  flightDistance = 0;
  speed = kInitialSpeed;
  health = kMaxHealth;
  Transform& t = transform();
  t.SetPosition(Vector3(0, t.position().y, 0));
  t.SetRotation(Quaternion(1, 0, 0, 0));
  if (GameObject* c = collider.Get()) c->SetActive(true);
  leftTimeToHeal = 0;
  if (Animation* a = PlaneAnimation()) {
    a->Stop();
    a->Play("idle");
  }
  ShowTarget(true);
  if (GameObject* m = target.Get()) {
    if (Animation* a = PR_Model::AnimationOf(m)) a->Play("idle");
    m->transform().SetPosition(t.position() + TargetOffset());
  }
  if (ParticleSystem* p = aeroplaneHitSmoke.Get()) p->Stop();
}

void PR_Player::Enable() {
  isEnabled_ = true;
  ShowTarget(true);
}

void PR_Player::Disable() {
  isEnabled_ = false;
  ShowTarget(false);
}

void PR_Player::Update() {
  // While the plane is disabled the healing and repair timers stand still too.
  if (!isEnabled_) return;
  const float dt = Time::deltaTime();
  Transform& t = transform();
  Animation* plane = PlaneAnimation();

  // 1. healing
  if (leftTimeToHeal > 0) {
    leftTimeToHeal -= dt;
    if (leftTimeToHeal <= 0) {
      if (GameObject* heal = bomberHeal.Get()) {
        for (ParticleSystem* p : heal->GetComponentsInChildren<ParticleSystem>(true)) p->Stop();
        // Detached with its world pose kept and its particles stopped, so what is left of the
        // effect no longer follows the plane. The delayed Destroy set in OnRepair removes it,
        // which is why only the reference is dropped here.
        heal->transform().SetParent(nullptr, true);
        if (Animation* a = PR_Model::AnimationOf(heal)) a->Stop();
      }
      bomberHeal = nullptr;
      if (GameObject* c = collider.Get()) c->SetActive(true);
    }
  }
  // 2. back to idle after a repair
  if (PR_Model::Ended(plane, "repair")) plane->Play("idle");
  // 3. forward, unless the crash clip has run out
  if (!PR_Model::Ended(plane, "destroy")) {
    // A downed plane still flies and scores until its crash clip ends. At speed 50 a frame of 0.02
    // s gives d = 1, which adds 0.1 to the score and 0.15 to the flight distance.
    const float d = speed * dt;
    t.SetPosition(t.position() + t.rotation() * Vector3(0, 0, d));
    score += PR_Rules::kScorePerUnit * d;
    flightDistance += PR_Rules::kDistancePerUnit * d;
  }
  // 4. the repair count-down, only in InGame
  if (health <= 0 && ViewInGame()) {
    // Outside InGame the count stands still, so time spent in another view state does not use up
    // the repair time.
    leftTimeToRepair -= dt;
    if (leftTimeToRepair < 0) OnDie();
  }
  // 5. steering
  if (health > 0) Steer(dt);
  // 6. the target marker
  if (GameObject* m = target.Get(); m && m->activeSelf()) {
    m->transform().SetPosition(t.position() + TargetOffset());
    Animation* a = PR_Model::AnimationOf(m);
    // DropBomb starts the marker's destroy clip; this brings the marker back to idle when the clip
    // has run out.
    if (PR_Model::Ended(a, "destroy")) a->Play("idle");
  }
  // 7. the collider stays level
  if (GameObject* c = collider.Get()) c->transform().SetLocalRotation(Euler(0, 0, -RollOf(t.rotation())));
}

// SteerStep supplies the new roll and x; y and z stay as the forward step left them. In any clip
// but idle the move is blended by 100 dt, which is the full move from 0.01 s up but only half of
// it for a frame of 0.005 s.
void PR_Player::Steer(float dt) {
  Transform& t = transform();
  const float ax = Input::acceleration().x;
  const PR_Rules::Steer s = PR_Rules::SteerStep(RollOf(t.rotation()), t.position().x, ax, dt);
  const Quaternion rotation = Euler(0, 0, s.roll);
  const Vector3 position(s.x, t.position().y, t.position().z);
  if (PR_Model::Plays(PlaneAnimation(), "idle")) {
    t.SetPositionAndRotation(position, rotation);
  } else {
    const float k = std::clamp(100.0f * dt, 0.0f, 1.0f);
    t.SetPositionAndRotation(t.position() + (position - t.position()) * k, glm::slerp(t.rotation(), rotation, k));
  }
}

// Neither checks nor lowers a bomb stock; the caller decides when a drop is allowed. The bomb
// starts at the plane's x and z and at the effect dummy's height, or the plane's own height
// without a dummy. Without a template nothing happens and null is returned.
GameObject* PR_Player::DropBomb() {
  const GameObject* templ = bombTemplate.Get();
  if (!templ) return nullptr;
  const Vector3 p = transform().position();
  const float y = fxDummy.Get() ? fxDummy->transform().position().y : p.y;
  GameObject* bomb = World::Current().Instantiate(*templ, Vector3(p.x, y, p.z), Quaternion(1, 0, 0, 0));
  if (bomb && !bomb->activeSelf()) bomb->SetActive(true);
  if (Rigidbody* body = bomb ? bomb->GetComponent<Rigidbody>() : nullptr) body->AddForce(BombForce(), ForceMode::Force);
  if (GameObject* m = target.Get())
    if (Animation* a = PR_Model::AnimationOf(m)) a->Play("destroy");
  if (AudioSource* s = bombFallSound.Get()) s->Play();
  return bomb;
}

void PR_Player::OnColliderHit(GameObject& other) {
  // A contact that fails these tests leaves plane and ball untouched. The healing test is needed
  // besides the switched-off collider, because a contact can also arrive through a direct call of
  // HitBy.
  if (other.tag() == "FriendlyBullet" || health <= 0 || !ViewInGame() || leftTimeToHeal > 0) return;
  PR_CannonBullet* ball = other.GetComponent<PR_CannonBullet>();
  if (!ball) return;  // only cannon balls do damage
  OnHit(ball->damage);
  World::Current().Destroy(&other);
  if (const GameObject* e = explosionTemplate.Get()) {
    GameObject* copy = World::Current().Instantiate(*e, transform().position(), e->transform().rotation());
    if (copy && !copy->activeSelf()) copy->SetActive(true);
  }
}

// Damage is held to 0..100, so a negative value cannot heal. Health may end below 0: 40 less 60 is
// -20, which counts as down just as 0 does. A call on a plane already down restarts the repair
// time; OnColliderHit keeps such hits away.
void PR_Player::OnHit(float damage) {
  health -= std::clamp(damage, 0.0f, kMaxHealth);
  if (health > 0) return;
  leftTimeToRepair = kRepairTime;
  if (GameObject* c = collider.Get()) c->SetActive(false);
  // The check keeps a crash clip that is already playing from starting over.
  if (Animation* a = PlaneAnimation(); a && !PR_Model::Plays(a, "destroy")) a->Play("destroy");
  ShowTarget(false);
  if (AudioSource* s = crashSound.Get()) s->Play();
  if (ParticleSystem* p = aeroplaneHitSmoke.Get()) p->Play();
}

// Conditions and price are not checked here; PR_PlayRules::CanRepair holds those rules. Health is
// full at once, so steering resumes, while the collider stays off until Update has counted the
// healing time down.
void PR_Player::OnRepair() {
  leftTimeToHeal = kHealTime;
  health = kMaxHealth;
  if (Animation* a = PlaneAnimation()) a->CrossFade("repair", 0.5f);
  if (ParticleSystem* p = aeroplaneHitSmoke.Get()) p->Stop();
  if (const GameObject* h = healTemplate.Get()) {
    Transform& at = fxDummy.Get() ? fxDummy->transform() : transform();
    GameObject* heal = PR_Model::Attach(at, h);
    bomberHeal = heal;
    // One second longer than kHealTime, so the effect outlasts its detaching in Update and its
    // last particles have time to fade.
    if (heal) World::Current().Destroy(heal, 4.0f);
  }
  ShowTarget(true);
  if (AudioSource* s = repairSound.Get()) s->Play();
  if (AudioSource* s = crashSound.Get()) s->Stop();
}

// Update repeats this call on each frame that is still InGame with the count below 0, so the state
// change at the end is what has to stop it.
void PR_Player::OnDie() {
  if (const GameObject* e = crashExplosionTemplate.Get()) {
    const Quaternion r = explosionTemplate.Get() ? explosionTemplate->transform().rotation() : Quaternion(1, 0, 0, 0);
    const Vector3 at = fxDummy.Get() ? fxDummy->transform().position() : transform().position();
    GameObject* copy = World::Current().Instantiate(*e, at, r);
    if (copy && !copy->activeSelf()) copy->SetActive(true);
  }
  if (GameBaseView* v = View()) v->EnterState(GameBaseView::State::EndGame);
}

// Only plays the clip; flight and scoring go on in Update until Disable is called.
void PR_Player::OnWin() {
  if (Animation* a = PlaneAnimation()) a->Play("win");
}

// --- PR_PlayerCollider

void PR_PlayerCollider::Fields(FieldTable<PR_PlayerCollider>&) {}

// Looks only at the direct parent, so this component's object must sit right under the plane;
// otherwise the contact is dropped.
void PR_PlayerCollider::HitBy(GameObject& other) {
  Transform* parent = transform().parent();
  PR_Player* plane = parent ? parent->gameObject().GetComponent<PR_Player>() : nullptr;
  if (plane) plane->OnColliderHit(other);
}

void PR_PlayerCollider::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject) HitBy(*collision.gameObject);
}

void PR_PlayerCollider::OnTriggerEnter(Collider& other) { HitBy(other.gameObject()); }

}  // namespace tf
