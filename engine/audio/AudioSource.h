// A scene component that plays clips through its world's AudioSystem: one main voice (the
// source's own clip) plus any number of overlapping one-shots. Game code sets the fields, then
// calls Play, PlayDelayed or PlayOneShot.
// Rules:
// - Every Play* call restarts the main voice: a later call replaces an earlier, still waiting
//   one (so calling PlayDelayed again reschedules). Delays count from the mixer's clock now.
// - Stop, Pause and UnPause act on the main voice only; one-shots play out. One-shots follow
//   later changes of volume (times their own scale), pitch, pan, mute and output group.
// - Disabling or destroying the source (or deactivating its object) stops the main voice and
//   its one-shots; playOnAwake plays again on every enable.
// - Play* on a source that is not active and enabled logs a warning and does nothing.
// - isPlaying is true while the main voice waits or plays, false while paused. time reads the
//   main clip's position; set before Play it is where the next Play starts.
// - outputGroup is a mixer group name or path; empty plays through the root group; an unknown
//   name warns once and plays through the root.
// - Audio is 2D: the listener's position does not matter.
// Scene files (AudioSceneFields.cpp): "clip" (a clip library name; "" for none), "volume",
// "pitch", "panStereo", "loop", "mute", "playOnAwake", "ignoreListenerPause", "outputGroup".
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class AudioSystem;
template <typename T>
class FieldTable;

class AudioSource : public Component {
  TF_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip() const { return clip_; }
  // A new clip takes effect at the next Play; the playing voice keeps its clip.
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  // Looks the clip up in the world's clip library (assets/sounds); null when unknown.
  void SetClip(const std::string& name);

  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  float panStereo() const { return pan_; }
  void SetPanStereo(float pan);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
  const std::string& outputGroup() const { return outputGroup_; }
  void SetOutputGroup(std::string group);

  void Play();
  void PlayDelayed(float seconds);
  // Delay in output samples (44,100 a second); lands on that exact sample.
  void PlayScheduledSamples(int64_t delaySamples);
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);

  bool isPlaying() const;
  bool isPaused() const;
  float time() const;
  void SetTime(float seconds);
  int64_t timeSamples() const;
  // One-shots of this source still sounding.
  int oneShotCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Fields(FieldTable<AudioSource>& t);

 private:
  struct OneShot {
    VoiceHandle voice;
    float scale;
  };
  AudioSystem* System() const;
  AudioMixer* Mixer() const;
  int ResolveGroup();
  VoiceDesc Desc(AudioClipPtr clip, float volume);
  void Prune() const;
  void StopEverything();
  template <typename F>
  void ForEachVoice(F f);

  AudioClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  float pan_ = 0;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool ignoreListenerPause_ = false;
  std::string outputGroup_;

  Transient<VoiceHandle> main_;
  Transient<double> pendingStartFrame_;
  Transient<bool> paused_;
  Transient<bool> warnedGroup_;
  mutable Transient<std::vector<OneShot>> oneShots_;
};

}  // namespace tf
