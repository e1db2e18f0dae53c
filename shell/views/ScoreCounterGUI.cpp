/*
 * Eases a bar towards the score it is handed. ShowView sets the target and empties the bar, and
 * must come before the Update calls that fill it.
 */
#include "shell/views/ScoreCounterGUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace tf {

void ScoreCounterGUI::Fields(FieldTable<ScoreCounterGUI>& t) {
  t.Add("go", &ScoreCounterGUI::go);
  t.Add("scoreIcon", &ScoreCounterGUI::scoreIcon);
}

TF_REGISTER_COMPONENT(ScoreCounterGUI);

float ScoreCounterGUI::FillFor(float shownScore, float target) {
  // Written as a negation so that a NaN target also gives a full bar, and the division below never
  // sees 0.
  if (!(target > 0)) return 1.0f;
  return std::clamp(shownScore / target, 0.0f, 1.0f);
}

void ScoreCounterGUI::SetFill(float fill) {
  if (Image* icon = scoreIcon.Get()) icon->fillAmount = fill;
}

void ScoreCounterGUI::ShowView(float target) {
  targetScore = target;
  scoreToDisplay = 0;
  if (GameObject* root = go.Get()) root->SetActive(true);
  SetFill(0);
}

void ScoreCounterGUI::Update(float score) {
  // At 0.05 seconds a frame the blend is 0.2, so a score of 100 shows 20, then 36. From 0.25
  // seconds up the cap stops it overshooting.
  const float blend = std::min(1.0f, 4.0f * Time::deltaTime());
  scoreToDisplay += (score - scoreToDisplay) * blend;
  SetFill(FillFor(scoreToDisplay, targetScore));
}

void ScoreCounterGUI::HideView() {
  if (GameObject* root = go.Get()) root->SetActive(false);
}

bool ScoreCounterGUI::IsActive() const {
  const GameObject* root = go.Get();
  return root && root->activeSelf();
}

}  // namespace tf
