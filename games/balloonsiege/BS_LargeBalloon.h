// The big balloon: a bomb on a fuse. Its model's default clip is the fuse; when the clip has
// played through the balloon bursts into its blast (its explosion template, which carries the
// trigger tagged "LargeBalloonExplosion"). While a finger of the siege's finger tracker holds
// it, the fuse stands still, the balloon glows and its ticking falls silent; let go, it goes on
// where it stopped. The scripted tutorial forces the fuse's speed through SetTutorialHoldState.
// Rules:
// - Created: finds the controller (tag "MainController"), the glow renderer at
//   "BigBaloon/BombGlow" below the model and the gradient renderers (the model's renderers
//   other than those named "BigBaloon" and "BombGlow", in hierarchy order, at most 12).
// - Each frame: burst once the fuse's normalized time is >= 1 (the rest of the step still
//   runs); fuse speed 1, 0 while held, the tutorial's hold state over both when it is not -1;
//   a = the first gradient's "_BlendValue" lerped towards 1 - speed by frame time x 5; the glow's
//   alpha, every gradient's "_BlendValue" and the timer sound's volume (1 - a) follow a.
// - The fuse is played clamp-forever so its normalized time reaches 1 whatever the clip's own
//   wrap mode (a clip played once would rewind at its end and never be seen to finish).
// - Without gradients a is kept by the balloon itself.
#pragma once

#include "engine/core/Ref.h"
#include "games/balloonsiege/BS_BalloonBase.h"

#include <cstdint>
#include <vector>

namespace tf {

class AnimationState;
class AudioSource;
class MainController;
class Renderer;

class BS_LargeBalloon : public BS_BalloonBase {
  TF_COMPONENT(BS_LargeBalloon)

 public:
  static constexpr const char* kTag = "LargeBalloon";
  static constexpr const char* kGlowPath = "BigBaloon/BombGlow";
  static constexpr int kMaxGradients = 12;
  static constexpr const char* kBlendProperty = "_BlendValue";

  // --- scene data
  Ref<AudioSource> timerSoundSource;
  // --- found when created
  Ref<MainController> mainController;
  Ref<Renderer> balloonGlow;
  std::vector<Ref<Renderer>> gradients;
  // -1: the tutorial leaves the fuse alone; otherwise the fuse speed it forces (0 or 1).
  std::int32_t tutorialHoldState = -1;

  void SetTutorialHoldState(std::int32_t state) { tutorialHoldState = state; }
  // The fuse: the model's default clip, null without one.
  AnimationState* Fuse() const;
  // Whether a finger of the siege's finger tracker carries this balloon.
  bool IsHeld() const;
  // The glow now (the first gradient's "_BlendValue").
  float Glow() const;

  void Update() override;

  static void Fields(FieldTable<BS_LargeBalloon>& t);

 protected:
  void internalInit() override;

 private:
  float ownGlow = 0;
};

}  // namespace tf
