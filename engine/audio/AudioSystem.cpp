/*
 * Ties the mixer, the output device and the clip library to a World's frame loop. The constructor
 * loads the mixer layout before it opens the device on that mixer; after that each FrameEnd hands
 * the device the frame's unscaled time, application pause goes to the device and quit stops the
 * mixer's voices. The sound folder is left unread until clips() is first called.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"

#include <algorithm>

namespace tf {

TF_REGISTER_MODULE(AudioSystem, 600, [](World& w, const ModuleContext& c) {
  AudioSystem::Options options;
  options.output = c.headless ? AudioOutput::Null : AudioOutput::Auto;
  w.AddModule<AudioSystem>(std::move(options));
});

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(Options options) : options_(std::move(options)) {
  if (!options_.mixerLayout.empty()) mixer_.LoadLayoutFile(options_.mixerLayout);
  device_ = OpenAudioDevice(mixer_, options_.output);
  if (device_->realtime()) prefetch_ = std::make_unique<Prefetch::User>();
}

AudioSystem::~AudioSystem() {
  prefetch_.reset();
  device_.reset();  // stop the callback thread before the mixer goes
}

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* system = world.GetModule<AudioSystem>()) return *system;
  LogInfo("audio: no AudioSystem in this world; adding a silent one");
  Options options;
  options.output = AudioOutput::Null;
  return *world.AddModule<AudioSystem>(std::move(options));
}

ClipLibrary& AudioSystem::clips() {
  if (!clipsLoaded_) {
    // Set before loading, so a folder that is missing or yields nothing is tried once and not
    // again on every call.
    clipsLoaded_ = true;
    if (!options_.soundFolder.empty()) clips_.LoadFolder(options_.soundFolder);
  }
  return clips_;
}

VoiceHandle AudioSystem::PlayOneShot(const AudioClipPtr& clip, float volume, const std::string& group) {
  if (!clip) return {};
  VoiceDesc d;
  d.clip = clip;
  d.volume = volume;
  // An unknown group name comes back negative from FindGroup and is raised to 0, the root group.
  d.group = std::max(0, mixer_.FindGroup(group));
  return mixer_.Play(d);
}

void AudioSystem::AddListener() {
  ++listeners_;
  // Going from one listener to two logs the warning with a count of 2; a third, or a drop to one
  // and back to two, stays quiet.
  if (listeners_ > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    LogWarningF("audio: {} audio listeners are enabled; keep exactly one", listeners_);
  }
}

void AudioSystem::RemoveListener() {
  if (listeners_ > 0) --listeners_;
}

void AudioSystem::FrameEnd(World& world) { device_->Update(world.time().unscaledDeltaTime); }

void AudioSystem::AfterApplicationPause(World&, bool paused) { device_->SetPaused(paused); }

void AudioSystem::AfterApplicationQuit(World&) { mixer_.StopAll(); }

}  // namespace tf
