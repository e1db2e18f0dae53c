// Balloonsiege's scripted tutorial, shown on the first visit (while "ShowTutorial_Balloonsiege"
// is set): the tutorial clip moves three dummy nodes and shows four labels in turn, and the
// tutorial puts real pieces on the dummies: a balloon that the clip carries into a blue tower
// (frame 145), a shovel that raises it again (270) and a big balloon that is held twice and
// let go until it bursts (382). BalloonsiegeView shows it on entering Tutorial, runs Update
// each frame of that state and OnGUI from its GUI pass; when the clip has played through, the
// base moves the game on to Intro.
// Rules:
// - Frames are the clip's current time x 30; the windows and hold states are in BS_SiegeRules.
// - One piece at a time: a new one is made in its window only while there is none (a piece
//   destroyed early counts as none, so a balloon that popped lets the shovel come at 270; one
//   still alive at 270 keeps it out). Each is a copy of the piece template at the root of the
//   scene, made at its dummy, so its appear effect shows there.
// - While it exists the piece is placed on its dummy every frame (position only); in the
//   frames between two dummies it stays where it is.
// - The clip is long enough for the big balloon's fuse to burn through before it ends, so no
//   tutorial piece reaches the round (a scene-data test holds the clip to that).
#pragma once

#include "engine/core/Ref.h"
#include "shell/views/GameTutorialBaseView.h"

namespace tf {

class Camera;
class LabelViewSkinned;
class Transform;

class BalloonsiegeTutorialView : public GameTutorialBaseView {
  TF_COMPONENT(BalloonsiegeTutorialView)

 public:
  static constexpr const char* kPart1Text = "FIND A WORTHY OPPONENT!";
  static constexpr const char* kPart2Text = "DESTROY OPPOSING CASTLE WITH BALLOONS";
  static constexpr const char* kPart3Text = "REPAIR YOUR OWN CASTLE WITH SHOWELS";
  static constexpr const char* kPart4Text = "HOLD BIG BALLOON TO DELAY EXPLOSION!";

  // --- scene data
  Ref<GameObject> balloonTemplate;
  Ref<GameObject> showelTemplate;
  Ref<GameObject> bigBalloonTemplate;
  Ref<Transform> balloonDummy;
  Ref<Transform> showelDummy;
  Ref<Transform> bigBalloonDummy;
  Ref<LabelViewSkinned> tutorialPart1Label;
  Ref<LabelViewSkinned> tutorialPart2Label;
  Ref<LabelViewSkinned> tutorialPart3Label;
  Ref<LabelViewSkinned> tutorialPart4Label;
  // --- the one piece the tutorial has made, or none
  Ref<GameObject> activeBalloon;

  // The frame step: the piece, then the base step (end of the clip -> Intro).
  void Update() override;
  using Component::OnGUI;
  // The four labels, through the game's camera.
  void OnGUI(const Camera& camera);

  static void Fields(FieldTable<BalloonsiegeTutorialView>& t);
};

}  // namespace tf
