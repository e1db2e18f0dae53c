/*
 * Plays a tutorial clip once and then hands the game on. ShowView activates the object and rewinds
 * its clip, Update polls the clip's progress, and at the end it leaves the Tutorial state through
 * the game view given to Init. GetCurrentFrame and StepAtFrame only read, so derived views can
 * call them at any time.
 */
#include "shell/views/GameTutorialBaseView.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/views/GameBaseView.h"

namespace tf {

void GameTutorialBaseView::Fields(FieldTable<GameTutorialBaseView>& t) {
  t.Base<GameStateBaseView>();
  t.Add("tutorial", &GameTutorialBaseView::tutorial);
}

TF_REGISTER_COMPONENT(GameTutorialBaseView);

AnimationState* GameTutorialBaseView::ClipState() const {
  GameObject* object = tutorial.Get();
  Animation* animation = object ? object->GetComponent<Animation>() : nullptr;
  if (!animation || !animation->clip) return nullptr;
  return animation->GetState(animation->clip->name);
}

void GameTutorialBaseView::ShowView() {
  GameObject* object = tutorial.Get();
  if (!object) {
    LogError("GameTutorialBaseView: no tutorial object");
    return;
  }
  object->SetActive(true);
  Animation* animation = object->GetComponent<Animation>();
  if (!animation || !animation->Play()) {
    LogError("GameTutorialBaseView: the tutorial object has no default clip to play");
    return;
  }
  // Setting the time to 0 makes a second showing start from the first frame.
  if (AnimationState* state = ClipState()) {
    state->wrapMode = WrapMode::ClampForever;
    state->time = 0;
  }
}

void GameTutorialBaseView::HideView() {
  if (GameObject* object = tutorial.Get()) object->SetActive(false);
}

void GameTutorialBaseView::Update() {
  GameObject* object = tutorial.Get();
  GameBaseView* game = gameBaseView.Get();
  // This test on the object's own active flag is what keeps the ending from running again after
  // HideView.
  if (!object || !object->activeSelf() || !game) return;
  AnimationState* state = ClipState();
  if (!state || state->normalizedTime() < 1.0f) return;
  GameBaseView::DisableTutorial(game->GameName);
  HideView();
  game->EnterStateWithoutCounter(GameBaseView::State::Intro);
}

float GameTutorialBaseView::GetCurrentFrame() const {
  // A clip time of 1.5 s gives frame 45.
  AnimationState* state = ClipState();
  return state ? state->time * kFramesPerSecond : 0.0f;
}

int GameTutorialBaseView::StepAtFrame(float frame, const std::vector<float>& stepStartFrames) {
  // The loop stops at the first start beyond frame, hence the ascending order. With starts 0, 30
  // and 90, frame 45 gives step 1 and frame 90 gives step 2; an empty list gives -1.
  int step = -1;
  for (size_t i = 0; i < stepStartFrames.size() && stepStartFrames[i] <= frame; ++i) step = static_cast<int>(i);
  return step;
}

}  // namespace tf
