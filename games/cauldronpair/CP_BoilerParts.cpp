/*
 * Keeps the three pieces on a path in step with their boiler's drag. Each polls the boiler's
 * fingerID or progressNormalized in its own Update, and nothing here writes back to the boiler.
 * The start and end pieces build their models in Awake, the start piece getting its textures
 * afterwards through Init, while the eyeball does its whole setup in Init. The start piece and the
 * eyeball keep the last finger state in boilerWasActive, so clips and effects are set off by a
 * change and not every frame.
 */
#include "games/cauldronpair/CP_BoilerParts.h"

#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/cauldronpair/CP_Boiler.h"
#include "games/cauldronpair/CP_Rules.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(CP_BoilerStart);
TF_REGISTER_COMPONENT(CP_BoilerEnd);
TF_REGISTER_COMPONENT(CP_BoilerDrag);

namespace {

ParticleSystem* ChildEffect(Transform& of, const char* name) {
  Transform* child = of.Find(name);
  return child ? child->gameObject().GetComponent<ParticleSystem>() : nullptr;
}

// A null texture leaves the material's own in place. Particle systems and trails can be passed
// too, as they are renderers here.
void SetTexture(Renderer* renderer, const std::shared_ptr<Texture>& texture) {
  if (!renderer || !texture) return;
  if (std::shared_ptr<Material> material = renderer->material()) material->SetMainTexture(texture);
}

// The boiler tests touches against the bounds of this collider, so the radius sets how close to
// the piece a finger has to land.
void SetRadius(GameObject& object, float radius) {
  if (auto* sphere = object.GetComponent<SphereCollider>()) sphere->radius = radius;
}

// A clip that is no longer playing does not count, so it has to hold or loop past its end to be
// noticed here.
bool Reached(Animation& animation, const char* clip) {
  const AnimationState* state = animation.GetState(clip);
  return state && animation.IsPlaying(clip) && state->normalizedTime() >= 1;
}

}  // namespace

// ---------------------------------------------------------------- the start cauldron

void CP_BoilerStart::Awake() {
  if (const GameObject* original = meshTemplate.Get()) mesh = SharedFunctions::AttachTemplate(transform(), *original);
  // The lid begins open because no finger drags yet, which matches boilerWasActive starting as
  // false.
  if (GameObject* m = mesh.Get())
    if (auto* animation = m->GetComponent<Animation>()) animation->Play("opened");
  idleEffect = ChildEffect(transform(), "IdleEffect");
  SetRadius(gameObject(), kColliderRadius);
}

void CP_BoilerStart::Init(CP_Boiler* owner, const std::shared_ptr<Texture>& idleTexture,
                          const std::shared_ptr<Texture>& eyeTexture) {
  boiler = owner;
  SetTexture(idleEffect.Get(), idleTexture);
  if (GameObject* m = mesh.Get())
    if (Transform* eye = m->transform().Find("Eye")) SetTexture(eye->gameObject().GetComponent<Renderer>(), eyeTexture);
}

void CP_BoilerStart::Update() {
  CP_Boiler* owner = boiler.Get();
  if (!owner) return;
  auto* animation = mesh ? mesh->GetComponent<Animation>() : nullptr;
  if (animation) {
    // The lid goes from opened through closing to closed, and back through opening. These two
    // settling steps come before the finger test, so when a clip ends in the frame the finger
    // changes, the finger's clip is started last.
    if (Reached(*animation, "closing") && !animation->IsPlaying("closed")) animation->Play("closed");
    if (Reached(*animation, "opening") && !animation->IsPlaying("opened")) animation->Play("opened");
  }
  const bool active = owner->fingerID != -1;
  if (active && !boilerWasActive) {
    if (animation) animation->Play("closing");
    if (ParticleSystem* effect = idleEffect.Get()) effect->Stop();
  } else if (!active && boilerWasActive) {
    if (animation) animation->Play("opening");
    if (ParticleSystem* effect = idleEffect.Get()) effect->Play();
  }
  boilerWasActive = active;
}

void CP_BoilerStart::Fields(FieldTable<CP_BoilerStart>& t) { t.Add("meshTemplate", &CP_BoilerStart::meshTemplate); }

// ---------------------------------------------------------------- the end marker

void CP_BoilerEnd::Awake() {
  if (const GameObject* original = meshTemplate.Get()) mesh = SharedFunctions::AttachTemplate(transform(), *original);
  idleEffect = ChildEffect(transform(), "IdleEffect");
  SetRadius(gameObject(), kColliderRadius);
}

void CP_BoilerEnd::Update() {
  CP_Boiler* owner = boiler.Get();
  ParticleSystem* effect = idleEffect.Get();
  if (!owner || !effect) return;
  // Compares the progress itself and not a change in it: a lost drag sets it back to 0, and the
  // next Update puts the glow out.
  if (owner->progressNormalized >= cauldron::kEndReachedProgress) {
    if (!effect->isPlaying()) effect->Play();
  } else if (effect->isPlaying()) {
    effect->Stop();
  }
}

void CP_BoilerEnd::Fields(FieldTable<CP_BoilerEnd>& t) { t.Add("meshTemplate", &CP_BoilerEnd::meshTemplate); }

// ---------------------------------------------------------------- the eyeball

void CP_BoilerDrag::Init(CP_Boiler* owner, const std::shared_ptr<Texture>& idleTexture,
                         const std::shared_ptr<Texture>& trailTexture, const std::shared_ptr<Texture>& eyeTexture) {
  boiler = owner;
  idleEffect = ChildEffect(transform(), "IdleEffect");
  if (Transform* trail = transform().Find("TrailEffect")) trailEffect = trail->gameObject().GetComponent<TrailRenderer>();
  if (ParticleSystem* effect = idleEffect.Get()) {
    SetTexture(effect, idleTexture);
    effect->Stop();
  }
  if (TrailRenderer* trail = trailEffect.Get()) {
    SetTexture(trail, trailTexture);
    // Saved before it is zeroed, for Update to restore. Init must run once per piece: a second
    // call would save the 0 and attach a second model.
    initialTrailTime = trail->time;
    // With a time of 0 trail points have no life, which hides the trail without disabling it;
    // Clear drops those already laid.
    trail->time = 0;
    trail->Clear();
  }
  if (const GameObject* original = meshTemplate.Get()) {
    mesh = SharedFunctions::AttachTemplate(transform(), *original);
    if (auto* renderer = mesh->GetComponent<Renderer>()) {
      // Hidden until Update sees a drag begin.
      renderer->SetEnabled(false);
      SetTexture(renderer, eyeTexture);
    }
  }
}

void CP_BoilerDrag::Update() {
  CP_Boiler* owner = boiler.Get();
  ParticleSystem* effect = idleEffect.Get();
  if (!owner || !effect) return;
  const bool active = owner->fingerID != -1;
  Renderer* eyeball = mesh ? mesh->GetComponent<Renderer>() : nullptr;
  TrailRenderer* trail = trailEffect.Get();
  // A drag that begins at 0.95 or later shows nothing, yet boilerWasActive is still set below, so
  // it is not looked at again until the finger has gone.
  if (active && !boilerWasActive && owner->progressNormalized < cauldron::kEndReachedProgress) {
    effect->Play();
    if (eyeball) eyeball->SetEnabled(true);
    if (trail) trail->time = initialTrailTime;
  } else if (!active && boilerWasActive) {
    effect->Stop();
    if (eyeball) eyeball->SetEnabled(false);
    if (trail) trail->time = 0;
  }
  // From 0.95 the eyeball's glow goes out, just where CP_BoilerEnd lights its own; the model and
  // trail stay until the finger is gone.
  if (owner->progressNormalized >= cauldron::kEndReachedProgress && effect->isPlaying()) effect->Stop();
  boilerWasActive = active;
}

void CP_BoilerDrag::Fields(FieldTable<CP_BoilerDrag>& t) { t.Add("meshTemplate", &CP_BoilerDrag::meshTemplate); }

}  // namespace tf
