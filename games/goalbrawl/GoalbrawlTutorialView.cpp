/*
 * Drives the demonstration puck and the labels from the playback position of the tutorial clip.
 * Each Update turns that position into a frame number, creates the puck if its window is open,
 * moves it to the current dummy and then lets the base class do its own step.
 */
#include "games/goalbrawl/GoalbrawlTutorialView.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/views/LabelViewSkinned.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

// Clearing the reference lets a later showing create a fresh puck, since Update does so only while
// there is none.
void GoalbrawlTutorialView::HideView() {
  if (GameObject* puck = tutorialPuck.Get()) gameObject().world().Destroy(puck);
  tutorialPuck = nullptr;
  GameTutorialBaseView::HideView();
}

void GoalbrawlTutorialView::Update() {
  const float f = GetCurrentFrame();
  // Creation uses a window instead of one exact frame because game frames can step over a clip
  // frame: a jump from 114 to 117 still makes the puck.
  if (!tutorialPuck && ((f >= kFirstPuckFrom && f < kFirstPuckUntil) || (f >= kSecondPuckFrom && f < kSecondPuckUntil))) {
    if (GameObject* original = tutorialPuckTemplate.Get()) tutorialPuck = gameObject().world().Instantiate(*original);
  }
  if (GameObject* puck = tutorialPuck.Get()) {
    // Between the windows, for example at frame 180, the puck still follows the first dummy; the
    // switch comes at 220 whether or not the puck is new.
    Transform* dummy = f >= kSecondPuckFrom ? tutorialPuck2Dummy.Get() : tutorialPuck1Dummy.Get();
    if (dummy) puck->transform().SetPosition(dummy->position());
  }
  GameTutorialBaseView::Update();
}

void GoalbrawlTutorialView::OnGUI(const Camera& camera) {
  const std::pair<LabelViewSkinned*, const char*> labels[] = {{tutorialPart1Label.Get(), kPart1Text},
                                                               {tutorialPart2Label.Get(), kPart2Text},
                                                               {tutorialPart3Label.Get(), kPart3Text},
                                                               {tutorialPart4Label.Get(), kPart4Text}};
  for (const auto& [label, text] : labels)
    if (label) label->OnGUI(camera, SharedFunctions::GetLocalizedString(text, text));
}

void GoalbrawlTutorialView::Fields(FieldTable<GoalbrawlTutorialView>& t) {
  t.Base<GameTutorialBaseView>();
  t.Add("tutorialPuckTemplate", &GoalbrawlTutorialView::tutorialPuckTemplate);
  t.Add("tutorialPuck1Dummy", &GoalbrawlTutorialView::tutorialPuck1Dummy);
  t.Add("tutorialPuck2Dummy", &GoalbrawlTutorialView::tutorialPuck2Dummy);
  t.Add("tutorialPart1Label", &GoalbrawlTutorialView::tutorialPart1Label);
  t.Add("tutorialPart2Label", &GoalbrawlTutorialView::tutorialPart2Label);
  t.Add("tutorialPart3Label", &GoalbrawlTutorialView::tutorialPart3Label);
  t.Add("tutorialPart4Label", &GoalbrawlTutorialView::tutorialPart4Label);
}

TF_REGISTER_COMPONENT(GoalbrawlTutorialView);

}  // namespace tf
