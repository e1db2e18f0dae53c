// Plays clips directly on its object without a state graph: one AnimationState per clip (named
// by the clip), started, stopped, cross-faded and blended by game code. The AnimationModule
// advances and writes every enabled Animation in the Animate phase, after the Animators.
// Rules:
// - Play(name) stops the other states on that state's layer and plays it at full weight; a
//   state already playing keeps its time (Stop rewinds). Unknown names are logged.
// - Once clips stop at their end: the last evaluation writes the end pose, then the state is
//   disabled and rewound. ClampForever holds the last pose and keeps playing (normalized
//   time >= 1); Loop and PingPong never stop.
// - CrossFade fades the state in to weight 1 and every other state on its layer out; those
//   stop when they reach 0. Blend fades one state to a weight and stops nothing (a state
//   blended to 0 keeps playing at weight 0).
// - PlayQueued starts the state once nothing else plays on its layer (at once if nothing does).
// - Layers blend by weight with higher layers on top (see PoseBuffer for the rule).
// - AddMixingTransform limits a state to curves on the given path (and, recursive, below it);
//   paths are relative to this object ("" is the object itself).
// - playAutomatically: the first evaluation after each enable plays the default clip if
//   nothing is playing. Disabling keeps the states where they were.
// - Culling (cullingMode other than AlwaysAnimate) uses Animator::visibilityTest: while unseen,
//   states keep advancing but transform properties are not written.
// - updateMode UnscaledTime advances by the unscaled frame time, also while the time scale is
//   0 (panels that move while the game stands still); Normal stops with the time scale.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

template <typename T>
class FieldTable;

class AnimationState {
 public:
  float time = 0;  // seconds; grows past length for repeating and clamp-forever modes
  float speed = 1;
  float weight = 0;
  bool enabled = false;  // playing
  int layer = 0;
  WrapMode wrapMode = WrapMode::Once;

  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  float length() const { return clip_ ? clip_->length : 0; }
  float normalizedTime() const;
  void SetNormalizedTime(float t);

  void AddMixingTransform(std::string path, bool recursive = true);
  void RemoveMixingTransform(std::string_view path);

 private:
  friend class Animation;
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  bool fromClipsList_ = true;

  bool fading_ = false;
  float fadeTarget_ = 1;
  float fadeRate_ = 0;  // weight per second
  bool stopWhenFaded_ = false;
  bool stopAfterSample_ = false;

  struct Mix {
    std::string path;
    bool recursive;
  };
  std::vector<Mix> mixing_;
  bool maskDirty_ = true;
  std::vector<uint8_t> mask_;
  int bound_ = -1;
};

class PoseBuffer;

class Animation final : public Component {
  TF_COMPONENT(Animation)

 public:
  Animation();
  // Copies the settings and clip list; the copy's states start stopped.
  Animation(const Animation& o);
  ~Animation() override;

  std::vector<std::shared_ptr<AnimationClip>> clips;
  std::shared_ptr<AnimationClip> clip;  // the default clip (added to the states if not listed)
  bool playAutomatically = true;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Plays the default clip; false when there is none.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  void Rewind();
  void Rewind(std::string_view name);
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Blend(std::string_view name, float targetWeight = 1, float fadeLength = 0.3f);
  AnimationState* PlayQueued(std::string_view name);
  // Writes the pose of the playing states at their current times without advancing them.
  void Sample();

  // The state of a clip by name, or null.
  AnimationState* GetState(std::string_view name);
  AnimationState* operator[](std::string_view name) { return GetState(name); }
  std::vector<AnimationState*> States();
  // Adds a clip under a name (the clip's own name when empty).
  void AddClip(std::shared_ptr<AnimationClip> newClip, std::string name = {});
  void RemoveClip(std::string_view name);
  int GetClipCount();
  // Resolves clip curves again on the next evaluation (after objects below were added).
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;

  // Scene fields: clips (asset names), clip, playAutomatically, cullingMode (also accepts
  // "BasedOnRenderers" for CullCompletely), updateMode.
  static void Fields(FieldTable<Animation>& t);

  // The AnimationModule's per-frame step.
  void Tick(float deltaTime);

 private:
  void SyncStates();
  AnimationState* Find(std::string_view name, const char* what);
  void PlayState(AnimationState& s);
  static void StopState(AnimationState& s);
  static void FadeTo(AnimationState& s, float target, float fadeLength, bool stopAtZero);
  void WritePose();

  struct Runtime {
    std::vector<std::unique_ptr<AnimationState>> states;
    std::vector<const AnimationClip*> synced;  // the clips list the states were made from
    std::vector<AnimationState*> queue;
    std::unique_ptr<PoseBuffer> pose;
    std::vector<int> layerScratch;
    bool autoPlayPending = false;
    bool registered = false;
  };
  Transient<Runtime> rt_;
};

}  // namespace tf
