/*
 * Null-tolerant helpers for clips, sounds, particles and colours, so that overlays can call them
 * without checking their scene references first. The two clip functions belong together:
 * RestartDefaultClip starts a clip and DefaultClipProgress is then polled to see how far it has
 * come.
 */
#include "shell/views/OverlayParts.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "shell/controller/MainController.h"

namespace tf::overlay {

namespace {

// The state is looked up by the clip's name, so it is null if the animation has no state under
// that name.
AnimationState* DefaultState(Animation* animation) {
  if (!animation || !animation->clip) return nullptr;
  return animation->GetState(animation->clip->name);
}

}  // namespace

void RestartDefaultClip(GameObject& object) {
  Animation* animation = object.GetComponent<Animation>();
  if (!animation || !animation->clip) return;
  animation->Stop();
  // The state is touched only once Play has succeeded; setting its time to 0 afterwards makes the
  // restart begin at the first pose.
  if (!animation->Play()) return;
  if (AnimationState* state = DefaultState(animation)) {
    state->wrapMode = WrapMode::ClampForever;
    state->time = 0;
  }
}

float DefaultClipProgress(GameObject& object) {
  AnimationState* state = DefaultState(object.GetComponent<Animation>());
  if (!state || !state->enabled) return 1.0f;
  return state->normalizedTime();
}

void PlayAll(const std::vector<Ref<ParticleSystem>>& systems) {
  for (const Ref<ParticleSystem>& ref : systems)
    if (ParticleSystem* system = ref.Get()) system->Play();
}

void SetMaterialColor(Renderer* renderer, const Color& color) {
  if (!renderer) return;
  if (std::shared_ptr<Material> material = renderer->material()) material->SetColor(color);
}

void PlayIfPresent(AudioSource* source) {
  // A disabled or inactive source is skipped silently, just like a missing one.
  if (source && source->isActiveAndEnabled()) source->Play();
}

void StopIfPlaying(AudioSource* source) {
  if (source && source->isPlaying()) source->Stop();
}

void PlayGuiClick(MainController* controller) {
  if (controller) PlayIfPresent(controller->guiClickSoundSource.Get());
}

MainController* FindController(const GameObject& anyObject) {
  GameObject* tagged = anyObject.world().FindWithTag("MainController");
  return tagged ? tagged->GetComponent<MainController>() : nullptr;
}

// A square screen counts as portrait.
bool IsLandscape() { return Screen::height() < Screen::width(); }

}  // namespace tf::overlay
