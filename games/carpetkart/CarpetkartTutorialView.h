// Carpetkart's tutorial, shown on the first visit (while "ShowTutorial_Carpetkart" is set): the
// tutorial clip moves each car's finger node and the cars drive after them (CK_ToyCar reads the
// clip's time), two coin pickups wait on the layout's tutorial checkpoints, and two labels say
// what to do. CarpetkartView shows it on entering Tutorial, runs Update each frame of that state
// and OnGUI from its GUI pass; when the clip has played through, the view lays a fresh track and
// the base moves the game on to Intro.
#pragma once

#include "engine/core/Ref.h"
#include "shell/views/GameTutorialBaseView.h"

namespace tf {

class Camera;
class LabelViewSkinned;

class CarpetkartTutorialView : public GameTutorialBaseView {
  TF_COMPONENT(CarpetkartTutorialView)

 public:
  static constexpr const char* kPart1Text = "DRAG THE CIRCLE TO DRIVE YOUR CAR";
  static constexpr const char* kPart2Text = "COLLECT 50 COINS TO WIN";

  // --- scene data
  Ref<LabelViewSkinned> tutorialPart1Label;
  Ref<LabelViewSkinned> tutorialPart2Label;

  // The tutorial clip's current time in seconds (0 when nothing plays).
  float GetAnimationTime() const { return GetCurrentFrame() / kFramesPerSecond; }
  // Whether the tutorial is up and its clip has played through (the base's Update acts on it).
  bool HasReachedEnd() const;

  using Component::OnGUI;
  // The two labels, through the game's camera.
  void OnGUI(const Camera& camera);

  static void Fields(FieldTable<CarpetkartTutorialView>& t);
};

}  // namespace tf
