/*
 * Tells when the tutorial clip has played through and draws the two instruction labels. The
 * tutorial object and the clip state come from the base view, whose fields are registered ahead of
 * the labels.
 */
#include "games/carpetkart/CarpetkartTutorialView.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/views/LabelViewSkinned.h"
#include "toolkit/SharedFunctions.h"

#include <utility>

namespace tf {

bool CarpetkartTutorialView::HasReachedEnd() const {
  const GameObject* object = tutorial.Get();
  // A hidden tutorial counts as not ended, so CarpetkartView does not lay a new track for it.
  if (!object || !object->activeSelf()) return false;
  const AnimationState* state = ClipState();
  // Normalized time runs from 0 to 1 over one play of the clip, whatever its length.
  return state && state->normalizedTime() >= 1.0f;
}

void CarpetkartTutorialView::OnGUI(const Camera& camera) {
  const std::pair<LabelViewSkinned*, const char*> labels[] = {{tutorialPart1Label.Get(), kPart1Text},
                                                               {tutorialPart2Label.Get(), kPart2Text}};
  // The English text is passed for both arguments, so no separate key is kept. A label that is not
  // set is skipped.
  for (const auto& [label, text] : labels)
    if (label) label->OnGUI(camera, SharedFunctions::GetLocalizedString(text, text));
}

void CarpetkartTutorialView::Fields(FieldTable<CarpetkartTutorialView>& t) {
  t.Base<GameTutorialBaseView>();
  t.Add("tutorialPart1Label", &CarpetkartTutorialView::tutorialPart1Label);
  t.Add("tutorialPart2Label", &CarpetkartTutorialView::tutorialPart2Label);
}

TF_REGISTER_COMPONENT(CarpetkartTutorialView);

}  // namespace tf
