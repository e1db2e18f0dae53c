/*
 * Copies model templates into the scene and makes their clips playable under short state names.
 * Attach does both; Plays and Ended then look states up by such a name, which is found only once
 * NameClips has registered it.
 */
#include "games/paperraid/PR_Model.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

namespace PR_Model {

std::string StateName(std::string_view clipName) {
  const size_t u = clipName.rfind('_');
  return std::string(u == std::string_view::npos ? clipName : clipName.substr(u + 1));
}

void NameClips(Animation& animation) {
  // Works on a copy of the list, since AddClip may extend the animation's own while the loop runs.
  std::vector<std::shared_ptr<AnimationClip>> all = animation.clips;
  if (animation.clip) all.push_back(animation.clip);
  for (const auto& c : all) {
    if (!c) continue;
    const std::string state = StateName(c->name);
    // Names without '_' need no second entry. When two clips share a state, the first keeps it.
    if (state != c->name && !animation.GetState(state)) animation.AddClip(c, state);
  }
}

GameObject* Attach(Transform& parent, const GameObject* templateObject) {
  if (!templateObject) return nullptr;
  GameObject* model = SharedFunctions::AttachTemplate(parent, *templateObject);
  if (!model) return nullptr;
  model->SetActive(true);
  for (Animation* a : model->GetComponentsInChildren<Animation>(true)) NameClips(*a);
  return model;
}

Animation* AnimationOf(GameObject* model) {
  if (!model) return nullptr;
  // The model's own Animation takes precedence over one further down.
  if (Animation* a = model->GetComponent<Animation>()) return a;
  return model->GetComponentInChildren<Animation>(true);
}

bool Plays(Animation* animation, std::string_view state) {
  if (!animation) return false;
  AnimationState* s = animation->GetState(state);
  return s && s->enabled;
}

bool Ended(Animation* animation, std::string_view state) {
  if (!animation) return false;
  AnimationState* s = animation->GetState(state);
  return s && s->enabled && s->normalizedTime() >= 1.0f;
}

}  // namespace PR_Model

}  // namespace tf
