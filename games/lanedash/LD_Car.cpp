/*
 * Dresses a traffic vehicle once at start, then watches its world position and its trigger. Start
 * fills the vehicle from scene templates, and a missing piece ends that setup early without
 * stopping the sound or collision paths. Update plays the pass sound a single time, guarded by
 * carPassSoundPlayed. OnTriggerEnter hands the end of the run to LanedashView, reached through the
 * object tagged MainController, while the honk is asked for from outside by LD_CarTrigger. The
 * vehicle's own clips go through PlayRandom.
 */
#include "games/lanedash/LD_Car.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/lanedash/LanedashView.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

TF_REGISTER_COMPONENT(LD_Car);

namespace {

// Gives null when no object carries the tag or the controller has no Lanedash view, so callers
// test the result.
LanedashView* FindView(World& world) {
  GameObject* owner = world.FindWithTag("MainController");
  return owner ? LanedashView::Of(owner->GetComponent<MainController>()) : nullptr;
}

}  // namespace

void LD_Car::Start() {
  GameObject* source = modelTemplate.Get();
  if (!source) return;
  GameObject* copy = SharedFunctions::AttachTemplate(transform(), *source);
  if (!copy) return;
  copy->SetActive(true);
  model = copy;
  if (modelAnimatorTemplate) {
    // An Animator the model already has is reused, so the graph goes to that one instead of a
    // second.
    Animator* animator = copy->GetComponent<Animator>();
    if (!animator) animator = copy->AddComponent<Animator>();
    animator->runtimeAnimatorController = modelAnimatorTemplate;
  }
  // The colour goes to the model's first child alone. An empty list must stop here, because the
  // index below needs at least one entry.
  if (colorVariations.empty() || copy->transform().childCount() == 0) return;
  Renderer* body = copy->transform().children().front()->gameObject().GetComponent<Renderer>();
  if (!body) return;
  const auto& texture = colorVariations[static_cast<size_t>(Random::Range(0, static_cast<int>(colorVariations.size())))];
  if (std::shared_ptr<Material> own = body->material()) own->SetMainTexture(texture);
}

void LD_Car::Update() {
  // The flag keeps the sound from repeating in later frames spent below the mark: x 6051 waits, x
  // 6050 plays.
  if (carPassSoundPlayed || transform().position().x > kPassSoundX) return;
  carPassSoundPlayed = true;
  PlayCarPassSound();
}

void LD_Car::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name() != kWheelchairName) return;
  if (LanedashView* view = FindView(gameObject().world())) view->EnterState(GameBaseView::State::EndGame);
}

void LD_Car::PlayHornSound() {
  PlayRandom(hornAudioSource, hornSounds);
  PlayRandom(skidAudioSource, skidSounds);
}

void LD_Car::PlayCarPassSound() {
  PlayRandom(carPassAudioSource, carPassSounds);
  if (Random::Value() < kLaughChance)
    if (LanedashView* view = FindView(gameObject().world())) view->PlayMadLaughSound();
}

void LD_Car::PlayRandom(const Ref<AudioSource>& source, const std::vector<std::string>& clips) {
  AudioSource* s = source.Get();
  if (!s || clips.empty()) return;
  const std::string& name = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  SharedFunctions::PlayOneShot(*s, AudioSystem::Of(gameObject().world()).Clip(name), 1.0f);
}

void LD_Car::Fields(FieldTable<LD_Car>& t) {
  t.Add("modelTemplate", &LD_Car::modelTemplate);
  t.Add("modelAnimatorTemplate", &LD_Car::modelAnimatorTemplate);
  t.Add("hornAudioSource", &LD_Car::hornAudioSource);
  t.Add("hornSounds", &LD_Car::hornSounds);
  t.Add("skidAudioSource", &LD_Car::skidAudioSource);
  t.Add("skidSounds", &LD_Car::skidSounds);
  t.Add("carPassAudioSource", &LD_Car::carPassAudioSource);
  t.Add("carPassSounds", &LD_Car::carPassSounds);
  t.Add("colorVariations", &LD_Car::colorVariations);
}

}  // namespace tf
