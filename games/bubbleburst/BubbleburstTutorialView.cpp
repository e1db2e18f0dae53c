/*
 * Steps two overlays by their clips: the state is held in which overlay object is active and how
 * far its clip has run, not in a variable of its own. ShowView starts the first, Update moves on
 * from one to the next, and HideView may end either at any point. Clearing the tutorial flag is
 * the last step, and the caller reads that flag to decide whether to call Update at all.
 */
#include "games/bubbleburst/BubbleburstTutorialView.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/bubbleburst/BB_Pieces.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/LabelViewSkinned.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

namespace {

Animation* OverlayAnimation(GameObject* overlay) { return overlay ? overlay->GetComponent<Animation>() : nullptr; }

// Plays the overlay's one clip clamp-forever; a clip already playing goes on.
void PlayOverlay(GameObject* overlay) {
  Animation* animation = OverlayAnimation(overlay);
  // An overlay without an animation or a clip never counts as played through, so it stays up until
  // HideView.
  if (!animation || !animation->clip) return;
  bb::PlayClampForever(overlay, animation->clip->name.c_str());
}

bool OverlayPlayedThrough(GameObject* overlay) {
  Animation* animation = OverlayAnimation(overlay);
  return animation && animation->clip && bb::HasPlayedThrough(*animation, animation->clip->name.c_str());
}

bool Shows(const Ref<GameObject>& overlay) {
  const GameObject* o = overlay.Get();
  return o && o->activeSelf();
}

void SetShown(const Ref<GameObject>& overlay, bool shown) {
  if (GameObject* o = overlay.Get()) o->SetActive(shown);
}

}  // namespace

void BubbleburstTutorialView::ShowView() {
  SetShown(tutorial1, true);
  PlayOverlay(tutorial1.Get());
}

void BubbleburstTutorialView::HideView() {
  SetShown(tutorial1, false);
  SetShown(tutorial2, false);
  // Stopping makes the next play call start from the beginning; otherwise it would carry on with a
  // clip already under way.
  if (Animation* animation = OverlayAnimation(tutorial2.Get())) animation->Stop();
}

void BubbleburstTutorialView::Update(int blobsDestroyed) {
  if (Shows(tutorial1) && OverlayPlayedThrough(tutorial1.Get())) SetShown(tutorial1, false);
  // Tested after the first overlay may have been hidden above, so the second can appear in the
  // same frame. The pop count stays above 10 from then on, so this branch runs each step: with 10
  // pops nothing happens, with 11 the warning shows.
  if (blobsDestroyed > kPopsBeforeBombWarning && !Shows(tutorial1)) {
    SetShown(tutorial2, true);
    PlayOverlay(tutorial2.Get());
  }
  if (Shows(tutorial2) && OverlayPlayedThrough(tutorial2.Get())) {
    // The cleared flag keeps the view from stepping the tutorial again; the pop count alone would
    // bring the second overlay straight back.
    if (GameBaseView* game = gameBaseView.Get()) GameBaseView::DisableTutorial(game->GameName);
    SetShown(tutorial2, false);
  }
}

bool BubbleburstTutorialView::IsShowing() const { return Shows(tutorial1) || Shows(tutorial2); }

void BubbleburstTutorialView::OnGUI(const Camera& camera) {
  // The text serves both as the lookup key and as the second argument of the lookup.
  if (LabelViewSkinned* label = tutorialPart1Label.Get(); label && Shows(tutorial1))
    label->OnGUI(camera, SharedFunctions::GetLocalizedString(kPart1Text, kPart1Text));
  if (LabelViewSkinned* label = tutorialPart2Label.Get(); label && Shows(tutorial2))
    label->OnGUI(camera, SharedFunctions::GetLocalizedString(kPart2Text, kPart2Text));
}

void BubbleburstTutorialView::Fields(FieldTable<BubbleburstTutorialView>& t) {
  t.Base<GameStateBaseView>();
  t.Add("tutorial1", &BubbleburstTutorialView::tutorial1);
  t.Add("tutorial2", &BubbleburstTutorialView::tutorial2);
  t.Add("tutorialPart1Label", &BubbleburstTutorialView::tutorialPart1Label);
  t.Add("tutorialPart2Label", &BubbleburstTutorialView::tutorialPart2Label);
}

TF_REGISTER_COMPONENT(BubbleburstTutorialView);

}  // namespace tf
