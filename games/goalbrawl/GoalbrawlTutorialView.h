// Goalbrawl's scripted tutorial, shown on the first visit (while "ShowTutorial_Goalbrawl" is
// set): the tutorial object's clip moves two dummy nodes along the table and shows four labels
// in turn; a tutorial puck appears in frame 115 and follows the first dummy into the blue gate,
// and from frame 220 on it follows the second dummy. GoalbrawlView shows it on entering Tutorial,
// runs Update each frame of that state and OnGUI from its GUI pass; when the clip has played
// through the base moves the game to Intro.
// Rules beyond the plain script:
// - Frames are the clip's current time x 30. The puck is created only while there is none, in
//   frames 115 to 129 or 220 to 229; one puck that already exists at 220 simply moves on to the
//   second dummy.
// - Hiding destroys the puck: it never stays on the table once play starts.
// - The puck is a copy of tutorialPuckTemplate at the root of the scene; it has no physics, so it
//   scores nothing.
#pragma once

#include "engine/core/Ref.h"
#include "shell/views/GameTutorialBaseView.h"

namespace tf {

class Camera;
class LabelViewSkinned;
class Transform;

class GoalbrawlTutorialView : public GameTutorialBaseView {
  TF_COMPONENT(GoalbrawlTutorialView)

 public:
  static constexpr float kFirstPuckFrom = 115, kFirstPuckUntil = 130;
  static constexpr float kSecondPuckFrom = 220, kSecondPuckUntil = 230;
  static constexpr const char* kPart1Text = "FIND A WORTHY OPPONENT!";
  static constexpr const char* kPart2Text = "SCORE GOALS INTO OPPOSITE GATES!";
  static constexpr const char* kPart3Text = "PROTECT YOUR GATES!";
  static constexpr const char* kPart4Text = "TAP-SCUFFLE YOUR WAY TO VICTORY!";

  // --- scene data
  Ref<GameObject> tutorialPuckTemplate;
  Ref<Transform> tutorialPuck1Dummy;
  Ref<Transform> tutorialPuck2Dummy;
  Ref<LabelViewSkinned> tutorialPart1Label;
  Ref<LabelViewSkinned> tutorialPart2Label;
  Ref<LabelViewSkinned> tutorialPart3Label;
  Ref<LabelViewSkinned> tutorialPart4Label;
  // --- set while the tutorial runs
  Ref<GameObject> tutorialPuck;

  void HideView() override;
  // The frame step: the puck, then the base step (end of the clip -> Intro).
  void Update() override;
  using Component::OnGUI;
  // The four labels, through the game's camera.
  void OnGUI(const Camera& camera);

  static void Fields(FieldTable<GoalbrawlTutorialView>& t);
};

}  // namespace tf
