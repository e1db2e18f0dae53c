// The World's audio module: owns the mixer, the output device and the named clip library, and
// drives the null device with each frame's unscaled time (audio ignores Time.timeScale).
// Registered as a module (headless worlds get the null device); a World without one gets a headless (null-device)
// system the first time an AudioSource or AudioListener asks for it, with one info line.
// Application pause pauses the device; quitting stops every voice.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Prefetch.h"
#include "engine/core/World.h"
#include "engine/platform/AssetRoot.h"

#include <memory>
#include <string>

namespace tf {

class AudioSystem final : public WorldModule {
 public:
  struct Options {
    AudioOutput output = AudioOutput::Auto;
    std::string mixerLayout = (AssetRoot() / "audio/mixer.json").string();
    std::string soundFolder = (AssetRoot() / "sounds").string();  // loaded on the first Clip() call
  };

  AudioSystem();
  explicit AudioSystem(Options options);
  ~AudioSystem() override;

  // The world's system, added (headless) when missing.
  static AudioSystem& Of(World& world);

  AudioMixer& mixer() { return mixer_; }
  AudioDevice& device() { return *device_; }
  ClipLibrary& clips();
  AudioClipPtr Clip(const std::string& name) { return clips().Get(name); }

  // Fire-and-forget sound through a mixer group (bare name or path; unknown names use the root).
  VoiceHandle PlayOneShot(const AudioClipPtr& clip, float volume = 1, const std::string& group = "Sound");

  // Listener bookkeeping: more than one enabled listener logs a warning once.
  void AddListener();
  void RemoveListener();
  int listenerCount() const { return listeners_; }

  int ModuleOrder() const override { return 1000; }
  void FrameEnd(World& world) override;
  void AfterApplicationPause(World& world, bool paused) override;
  void AfterApplicationQuit(World& world) override;

 private:
  Options options_;
  AudioMixer mixer_;  // declared before the device, which must close first
  std::unique_ptr<AudioDevice> device_;
  std::unique_ptr<Prefetch::User> prefetch_;  // with a real device: clips are made ahead
  ClipLibrary clips_;
  bool clipsLoaded_ = false;
  int listeners_ = 0;
  bool warnedListeners_ = false;
};

}  // namespace tf
