// Henrun's tile components and the spikes' state callback.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/henrun/HR_FinishTile.h"
#include "games/henrun/HR_FinishTileConfetti.h"
#include "games/henrun/HR_MovingTile.h"
#include "games/henrun/HR_OvenTile.h"
#include "games/henrun/HR_SpikesTile.h"
#include "games/henrun/HR_SpikesTrigger.h"
#include "games/henrun/HR_Sword.h"
#include "games/henrun/HR_SwordTile.h"
#include "games/henrun/HenrunView.h"

#include <cmath>

namespace tf {

// Runs the level's tiles: ovens and spikes switch their own trigger collider in Update, the sword
// swings its blade and the conveyor scrolls its texture. Oven, spikes, blade and finish triggers
// pass the entering collider through Kill to HenrunView::OnTileEntered, which decides whether it
// is the chicken and whether a run ends. No tile keeps a link to the view; it is looked up on each
// hit.
TF_REGISTER_COMPONENT(HR_OvenTile);
TF_REGISTER_COMPONENT(HR_SpikesTile);
TF_REGISTER_COMPONENT(HR_SwordTile);
TF_REGISTER_COMPONENT(HR_Sword);
TF_REGISTER_COMPONENT(HR_MovingTile);
TF_REGISTER_COMPONENT(HR_FinishTile);
TF_REGISTER_COMPONENT(HR_FinishTileConfetti);
TF_REGISTER_STATE_BEHAVIOUR(HR_SpikesTrigger);

namespace {

void Kill(const Component& piece, const Collider& other) {
  if (HenrunView* v = HenrunView::Of(piece)) v->OnTileEntered(other);
}

void PlayOwnSound(GameObject& o) {
  if (AudioSource* a = o.GetComponent<AudioSource>(); a && a->isActiveAndEnabled()) a->Play();
}

// Touches the collider only when its state differs, so a tile can call this on each Update without
// setting the same value again.
void SetCollider(GameObject& o, bool on) {
  if (Collider* c = o.GetComponent<Collider>(); c && c->enabled() != on) c->SetEnabled(on);
}

}  // namespace

// --- oven

void HR_OvenTile::Fields(FieldTable<HR_OvenTile>& t) { t.Add("time", &HR_OvenTile::time); }

void HR_OvenTile::Awake() {
  particles.clear();
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) particles.emplace_back(p);
  // The random start keeps several ovens from firing in step: a random value of 0.4 leaves 0.4 *
  // 2.5 = 1 s to the first fire.
  time = Random::Value() * kPeriod;
}

void HR_OvenTile::Update() {
  time -= Time::deltaTime();
  AudioSource* sound = gameObject().GetComponent<AudioSource>();
  if (time < 0) {
    for (const Ref<ParticleSystem>& p : particles)
      if (ParticleSystem* ps = p.Get()) ps->Play();
    if (sound) sound->Play();
    // The count restarts from the full period, and the sound just started stays muted until time
    // falls below kHotTo, 0.32 s later.
    time = kPeriod;
    SetCollider(gameObject(), false);
    if (sound) sound->SetVolume(0);
    return;
  }
  const bool hot = time > kHotFrom && time < kHotTo;
  SetCollider(gameObject(), hot);
  if (sound) sound->SetVolume(hot ? 1.0f : 0.0f);
}

void HR_OvenTile::OnTriggerEnter(Collider& other) { Kill(*this, other); }

// --- spikes

void HR_SpikesTile::Update() {
  // Without an animator below the tile the trigger is kept off, so such spikes kill nothing.
  Animator* a = gameObject().GetComponentInChildren<Animator>(true);
  SetCollider(gameObject(), a && a->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

void HR_SpikesTile::OnTriggerEnter(Collider& other) { Kill(*this, other); }

void HR_SpikesTrigger::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  PlayOwnSound(animator.gameObject());
}

// --- sword

void HR_SwordTile::Fields(FieldTable<HR_SwordTile>& t) {
  t.Add("swingSpeed", &HR_SwordTile::swingSpeed);
  t.Add("swordRoot", &HR_SwordTile::swordRoot);
}

void HR_SwordTile::Start() { rnd = Random::Value() * 10.0f; }

void HR_SwordTile::Update() {
  timeSinceSound += Time::deltaTime();
  GameObject* root = swordRoot.Get();
  if (!root) return;
  const float y0 = root->transform().localRotation().y;
  const float angle = std::sin((Time::time() + rnd) * swingSpeed) * 75.0f;
  root->transform().SetLocalRotation(Euler(0, angle, 0));
  const float y1 = root->transform().localRotation().y;
  // y is the quaternion's component, sin(angle / 2), not degrees: 0.25 is about 29 degrees and the
  // full 75 degree swing reaches about 0.61. The test holds while the blade moves towards or past
  // the middle from there, for many frames, so the one second gap is what stops a restart on each
  // of them.
  if (((y1 <= 0.25f && y1 < y0) || (y1 >= -0.25f && y1 > y0)) && timeSinceSound > 1.0f) {
    PlayOwnSound(gameObject());
    timeSinceSound = 0;
  }
}

void HR_Sword::OnTriggerEnter(Collider& other) { Kill(*this, other); }

// --- conveyor

void HR_MovingTile::Fields(FieldTable<HR_MovingTile>& t) {
  t.Add("speed", &HR_MovingTile::speed);
  t.Add("conveyor", &HR_MovingTile::conveyor);
}

void HR_MovingTile::Update() {
  Renderer* r = conveyor.Get();
  if (!r) return;
  std::shared_ptr<Material> m = r->material();
  if (!m) return;
  const Vector2 o = m->mainTextureOffset();
  // The x offset is forced to 0 and only y moves: speed 2 over a 0.02 s frame lowers it by 0.04.
  m->SetMainTextureOffset(Vector2(0, o.y - Time::deltaTime() * speed));
}

// --- finish

void HR_FinishTile::OnTriggerEnter(Collider& other) { Kill(*this, other); }

void HR_FinishTileConfetti::OnTriggerEnter(Collider&) {
  // Whatever enters sets this off, without asking HenrunView. The animation is found through the
  // parent by the child name "TileFinish"; with no parent or no such child, only particles and
  // sound play.
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) p->Play();
  PlayOwnSound(gameObject());
  if (Transform* parent = transform().parent())
    if (Transform* sibling = parent->Find("TileFinish"))
      if (Animator* a = sibling->gameObject().GetComponent<Animator>()) a->Play("Finish");
}

}  // namespace tf
