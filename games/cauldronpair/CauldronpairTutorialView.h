// Cauldronpair's tutorial: a clip whose frames (30 a second) decide when each simulated finger
// drags (CP_Rules.h TutorialRed / TutorialBlue), while the local x of finger1Dummy and
// finger2Dummy, times 100, is the red and the blue drag's progress. The view completes pairs
// as in play and lays the second tutorial pair after the first. Four labels explain, each shown
// while the clip keeps its object on.
// Rules beyond the plain tutorial:
// - A boiler's progress follows its dummy only while it has a finger: after a completed pair
//   the boilers are laid afresh without one, so the dummies resting at the ends do not complete
//   the next pair again (nor pay for it) before the next drag begins.
// - The base update enters Intro and clears the tutorial flag once the clip has played.
#pragma once

#include "engine/core/Ref.h"
#include "shell/views/GameTutorialBaseView.h"

namespace tf {

class Camera;
class CP_Boiler;
class LabelViewSkinned;
class Transform;

class CauldronpairTutorialView : public GameTutorialBaseView {
  TF_COMPONENT(CauldronpairTutorialView)

 public:
  static constexpr const char* kPart1Text = "DRAG THE EYEBALLS ALONG THE PATH";
  static constexpr const char* kPart2Text = "REACH THE END AT THE SAME TIME";
  static constexpr const char* kPart3Text = "TRY NOT TO STRAY FROM THE PATH";
  static constexpr const char* kPart4Text = "...AND BECOME TRUE WIZARDS!";

  Ref<Transform> finger1Dummy;
  Ref<Transform> finger2Dummy;
  Ref<LabelViewSkinned> tutorialPart1Label;
  Ref<LabelViewSkinned> tutorialPart2Label;
  Ref<LabelViewSkinned> tutorialPart3Label;
  Ref<LabelViewSkinned> tutorialPart4Label;
  bool finger1Draging = false;
  bool finger2Draging = false;

  void ShowView() override;
  void Update() override;
  void OnGUI(const Camera& camera);

  static void Fields(FieldTable<CauldronpairTutorialView>& t);

 private:
  CP_Boiler* Boiler(bool red) const;
};

}  // namespace tf
