/*
 * Plays both players' drags from a clip: Update turns the clip's frame into take and let-go events
 * on the red and blue boilers, then copies the finger dummies' positions into their progress.
 * CauldronpairView calls Update and checks right after it whether both boilers are finished, so
 * the progress set here is what completes a pair. ShowView clears the progress and the drag flags
 * before handing over to the base view.
 */
#include "games/cauldronpair/CauldronpairTutorialView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/cauldronpair/CP_Boiler.h"
#include "games/cauldronpair/CP_Rules.h"
#include "games/cauldronpair/CauldronpairView.h"
#include "shell/views/LabelViewSkinned.h"
#include "toolkit/SharedFunctions.h"

#include <cmath>

namespace tf {

TF_REGISTER_COMPONENT(CauldronpairTutorialView);

CP_Boiler* CauldronpairTutorialView::Boiler(bool red) const {
  auto* view = dynamic_cast<CauldronpairView*>(gameBaseView.Get());
  if (!view) return nullptr;
  return red ? view->redBoiler.Get() : view->blueBoiler.Get();
}

void CauldronpairTutorialView::ShowView() {
  for (bool red : {true, false})
    if (CP_Boiler* boiler = Boiler(red)) boiler->progressNormalized = 0;
  finger1Draging = false;
  finger2Draging = false;
  GameTutorialBaseView::ShowView();
}

void CauldronpairTutorialView::Update() {
  const float frame = GetCurrentFrame();
  struct Side {
    CP_Boiler* boiler;
    // A reference to the member, so the flag outlives this frame's array.
    bool& dragging;
    cauldron::TutorialFinger now;
    Transform* dummy;
  };
  Side sides[] = {{Boiler(true), finger1Draging, cauldron::TutorialRed(frame), finger1Dummy.Get()},
                  {Boiler(false), finger2Draging, cauldron::TutorialBlue(frame), finger2Dummy.Get()}};
  for (Side& side : sides) {
    if (!side.boiler) continue;
    // The flag turns a Take that lasts several frames into one drag start.
    if (side.now == cauldron::TutorialFinger::Take && !side.dragging) {
      side.boiler->Tutorial_OnDragStart();
      side.dragging = true;
    } else if (side.now == cauldron::TutorialFinger::LetGo && side.dragging) {
      // A completed pair may have left the boiler without a finger (-1), so it is given one to
      // lose.
      side.boiler->fingerID = 1;
      side.boiler->OnFingerLost();
      side.dragging = false;
    }
    // The sign is dropped, so a dummy at x = -0.42 and one at 0.42 both mean a progress of 42.
    if (side.dragging && side.dummy && side.boiler->fingerID != -1)
      side.boiler->progressNormalized = std::fabs(side.dummy->localPosition().x) * 100.0f;
  }
  // Last, because it may leave the tutorial, and the boilers should get this frame's events first.
  GameTutorialBaseView::Update();
}

void CauldronpairTutorialView::OnGUI(const Camera& camera) {
  const std::pair<LabelViewSkinned*, const char*> labels[] = {{tutorialPart1Label.Get(), kPart1Text},
                                                               {tutorialPart2Label.Get(), kPart2Text},
                                                               {tutorialPart3Label.Get(), kPart3Text},
                                                               {tutorialPart4Label.Get(), kPart4Text}};
  for (const auto& [label, text] : labels)
    if (label && label->gameObject().activeInHierarchy())
      label->OnGUI(camera, SharedFunctions::GetLocalizedString(text, text));
}

void CauldronpairTutorialView::Fields(FieldTable<CauldronpairTutorialView>& t) {
  t.Base<GameTutorialBaseView>();
  t.Add("finger1Dummy", &CauldronpairTutorialView::finger1Dummy);
  t.Add("finger2Dummy", &CauldronpairTutorialView::finger2Dummy);
  t.Add("tutorialPart1Label", &CauldronpairTutorialView::tutorialPart1Label);
  t.Add("tutorialPart2Label", &CauldronpairTutorialView::tutorialPart2Label);
  t.Add("tutorialPart3Label", &CauldronpairTutorialView::tutorialPart3Label);
  t.Add("tutorialPart4Label", &CauldronpairTutorialView::tutorialPart4Label);
}

}  // namespace tf
