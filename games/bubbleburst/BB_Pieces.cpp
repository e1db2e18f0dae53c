/*
 * Helpers that look up a model's animation, camera or sound and do nothing, or return null or
 * false, when it is missing. PlayClampForever and HasPlayedThrough belong together: the first
 * keeps a finished clip playing at its last pose, which the second needs to see the end.
 */
#include "games/bubbleburst/BB_Pieces.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"

namespace tf::bb {

Animation* ModelAnimation(GameObject* model) {
  if (!model) return nullptr;
  if (auto* own = model->GetComponent<Animation>()) return own;
  return model->GetComponentInChildren<Animation>(true);
}

void PlayClampForever(GameObject* model, const char* clip) {
  Animation* animation = ModelAnimation(model);
  if (!animation || !animation->GetState(clip)) return;
  animation->Play(clip);
  if (AnimationState* state = animation->GetState(clip)) state->wrapMode = WrapMode::ClampForever;
}

bool HasPlayedThrough(Animation& animation, const char* clip) {
  // A clip that has stopped counts as not played through, which is why callers start it
  // clamp-forever.
  if (!animation.IsPlaying(clip)) return false;
  const AnimationState* state = animation.GetState(clip);
  return state && state->normalizedTime() >= 1;
}

void PlayOneOf(const std::vector<Ref<AudioSource>>& sources) {
  if (sources.empty()) return;
  // Relies on the integer Range leaving out its upper bound: three sources give index 0, 1 or 2.
  AudioSource* source = sources[static_cast<size_t>(Random::Range(0, static_cast<int>(sources.size())))].Get();
  if (source && source->isActiveAndEnabled()) source->Play();
}

bool IsDown(TouchPhase phase) {
  return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
}

Camera* GameCamera(MainController* controller) {
  GameBaseView* view = controller ? controller->GetGameView(MainController::State::Bubbleburst) : nullptr;
  Camera* camera = view ? view->mainCamera.Get() : nullptr;
  // Without a controller, a view or a camera of its own, the main camera stands in.
  return camera ? camera : Camera::main();
}

}  // namespace tf::bb
