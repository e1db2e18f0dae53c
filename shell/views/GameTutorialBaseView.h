// A game's tutorial sub-view: shows the tutorial object and plays its clip (the default clip
// of the object's clip animation); when the clip has played through it clears the game's
// tutorial flag, hides the tutorial and moves the game on to Intro. Goalbrawl, Balloonsiege,
// Carpetkart and Cauldronpair derive their tutorial views from it and call Update each frame
// while their state is Tutorial.
// Rules:
// - The clip is played clamp-forever, so its normalized time reaches 1 and stays there
//   whatever the clip's own wrap mode; the end is acted on once (the tutorial is hidden then,
//   and a hidden tutorial does nothing).
// - Tutorial steps are read as frames of the clip: clip time x 30 (GetCurrentFrame);
//   StepAtFrame turns a frame into the index of the step it falls in.
// - A game already in Intro stays there without a second internalEnterState; the coin
//   counter hears nothing of this change.
#pragma once

#include "shell/views/GameStateBaseView.h"

#include <vector>

namespace tf {

class Animation;
class AnimationState;
class GameObject;

class GameTutorialBaseView : public GameStateBaseView {
  TF_COMPONENT(GameTutorialBaseView)

 public:
  static constexpr float kFramesPerSecond = 30.0f;

  // --- scene data: the object with the tutorial's clip animation
  Ref<GameObject> tutorial;

  virtual void ShowView();
  virtual void HideView();
  virtual void Update() override;

  // The tutorial clip's time in frames (clip time x 30); 0 when nothing plays.
  float GetCurrentFrame() const;
  // The index of the last step whose first frame is <= frame (-1 before the first step);
  // stepStartFrames ascending.
  static int StepAtFrame(float frame, const std::vector<float>& stepStartFrames);

  static void Fields(FieldTable<GameTutorialBaseView>& t);

 protected:
  AnimationState* ClipState() const;
};

}  // namespace tf
