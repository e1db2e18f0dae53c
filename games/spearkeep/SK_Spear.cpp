/*
 * Flies a spear at its current target and plays the effects of its reflection or end. Start
 * fetches the model and sound, while Init sets the target and can be called again to send the same
 * spear elsewhere. Update does the flying; whoever detects the contact calls OnReflect or Remove.
 */
#include "games/spearkeep/SK_Spear.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/spearkeep/SK_Effects.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

void SK_Spear::Start() {
  if (GameObject* source = modelTemplate.Get()) model = SharedFunctions::AttachTemplate(transform(), *source);
  if (Transform* sound = transform().Find(kReflectSoundName)) reflectAudioSource = sound->gameObject().GetComponent<AudioSource>();
}

void SK_Spear::Init(Transform& enemyTower) {
  enemy = &enemyTower;
  const Vector3 from = transform().position();
  const Vector3 to = enemyTower.position();
  // A spear already at its target has no direction to look along, so its facing is left as it is.
  if (SqrMagnitude(to - from) > 1e-8f) transform().LookAt(to);
  isInited = true;
}

void SK_Spear::Update() {
  if (!isInited) return;
  Transform* target = enemy.Get();
  // The tower's object can already be marked destroyed while the reference still resolves, so both
  // are tested.
  if (!target || target->gameObject().isDestroyed()) {
    Remove();
    return;
  }
  transform().SetPosition(MoveTowards(transform().position(), target->position(), kSpeed * Time::deltaTime()));
}

void SK_Spear::OnReflect() {
  AudioSource* source = reflectAudioSource.Get();
  if (source && !reflectAudioClip.empty()) {
    // The index must stay below size(), which relies on Range leaving out its upper bound.
    const std::string& name = reflectAudioClip[static_cast<size_t>(Random::Range(0, static_cast<int>(reflectAudioClip.size())))];
    SharedFunctions::PlayOneShot(*source, AudioSystem::Of(gameObject().world()).Clip(name), 1.0f);
  }
  if (Transform* parent = transform().parent()) SK_Effects::AttachEachAt(*parent, reflectFXTemplate, transform().position());
}

void SK_Spear::Remove() {
  if (gameObject().isDestroyed()) return;
  // Placed beside the spear, not under it, so the effects outlive the Destroy that follows.
  if (Transform* parent = transform().parent()) SK_Effects::AttachEachAt(*parent, destroyFXTemplate, transform().position());
  gameObject().world().Destroy(&gameObject());
}

void SK_Spear::RemoveSilently() {
  // The same guard as in Remove keeps a spear from being destroyed twice.
  if (!gameObject().isDestroyed()) gameObject().world().Destroy(&gameObject());
}

void SK_Spear::Fields(FieldTable<SK_Spear>& t) {
  t.Add("destroyFXTemplate", &SK_Spear::destroyFXTemplate);
  t.Add("reflectFXTemplate", &SK_Spear::reflectFXTemplate);
  t.Add("reflectAudioClip", &SK_Spear::reflectAudioClip);
  t.Add("modelTemplate", &SK_Spear::modelTemplate);
}

TF_REGISTER_COMPONENT(SK_Spear);

}  // namespace tf
