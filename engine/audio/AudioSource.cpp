/*
 * Keeps one main voice handle and a list of one-shot handles for a scene object and drives them
 * through the mixer of its world's AudioSystem. Setters clean their input, store it for future
 * voices, then push it to the voices already held. The Play calls meet in PlayScheduledSamples,
 * which turns the stored fields into a VoiceDesc and swaps the main handle. Paths that start sound
 * use System(), while queries, updates and stops use Mixer() and must accept null.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace tf {

AudioSystem* AudioSource::System() const { return &AudioSystem::Of(gameObject().world()); }

// Without adding a system: used on the way out, when there is nothing to stop if none exists.
AudioMixer* AudioSource::Mixer() const {
  auto* system = gameObject().world().GetModule<AudioSystem>();
  return system ? &system->mixer() : nullptr;
}

// Group 0 is the root. The warned flag limits an unknown name to one log line until SetOutputGroup
// resets it.
int AudioSource::ResolveGroup() {
  if (outputGroup_.empty()) return 0;
  const int g = System()->mixer().FindGroup(outputGroup_);
  if (g >= 0) return g;
  if (!*warnedGroup_) {
    *warnedGroup_ = true;
    LogWarningF("audio: AudioSource on '{}': no mixer group '{}'; using the root group", transform().Path(),
                outputGroup_);
  }
  return 0;
}

// Fills the fields that the main voice and one-shots share. Loop, delay and start frame are set
// only by PlayScheduledSamples, so one-shots keep the VoiceDesc defaults for them.
VoiceDesc AudioSource::Desc(AudioClipPtr clip, float volume) {
  VoiceDesc d;
  d.clip = std::move(clip);
  d.volume = volume;
  d.pitch = pitch_;
  d.pan = pan_;
  d.mute = mute_;
  d.ignoreListenerPause = ignoreListenerPause_;
  d.group = ResolveGroup();
  return d;
}

// Const so that oneShotCount can call it; the list is mutable for this reason. Without a mixer
// every handle is dropped.
void AudioSource::Prune() const {
  AudioMixer* m = Mixer();
  auto& list = *oneShots_;
  list.erase(std::remove_if(list.begin(), list.end(), [m](const OneShot& s) { return !m || !m->IsActive(s.voice); }),
             list.end());
}

template <typename F>
void AudioSource::ForEachVoice(F f) {
  AudioMixer* m = Mixer();
  if (!m) return;
  if (main_->valid()) f(*m, *main_, 1.0f);
  // The list is not pruned here, so f can receive the handle of a one-shot that has already ended.
  for (const OneShot& s : *oneShots_) f(*m, s.voice, s.scale);
}

void AudioSource::SetClip(const std::string& name) { clip_ = System()->Clip(name); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
  // Each one-shot keeps its own scale: volume 0.5 with scale 0.4 gives 0.2.
  ForEachVoice([this](AudioMixer& m, VoiceHandle h, float scale) { m.SetVolume(h, volume_ * scale); });
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 16.0f) : 1.0f;
  ForEachVoice([this](AudioMixer& m, VoiceHandle h, float) { m.SetPitch(h, pitch_); });
}

void AudioSource::SetPanStereo(float pan) {
  pan_ = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  ForEachVoice([this](AudioMixer& m, VoiceHandle h, float) { m.SetPan(h, pan_); });
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  AudioMixer* m = Mixer();
  if (m && main_->valid()) m->SetLoop(*main_, loop);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ForEachVoice([this](AudioMixer& m, VoiceHandle h, float) { m.SetMute(h, mute_); });
}

void AudioSource::SetOutputGroup(std::string group) {
  outputGroup_ = std::move(group);
  *warnedGroup_ = false;
  // With no handles held, the name is not looked up, so an unknown group is reported only when
  // something plays.
  if (!main_->valid() && oneShots_->empty()) return;
  const int g = ResolveGroup();
  ForEachVoice([g](AudioMixer& m, VoiceHandle h, float) { m.SetGroup(h, g); });
}

void AudioSource::Play() { PlayScheduledSamples(0); }

void AudioSource::PlayDelayed(float seconds) {
  const double s = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  PlayScheduledSamples(static_cast<int64_t>(std::llround(s * AudioMixer::kSampleRate)));
}

void AudioSource::PlayScheduledSamples(int64_t delaySamples) {
  if (!isActiveAndEnabled()) {
    LogWarningF("audio: cannot play a disabled AudioSource on '{}'", gameObject().name());
    return;
  }
  if (!clip_) {
    LogWarningF("audio: AudioSource on '{}' has no clip to play", transform().Path());
    return;
  }
  AudioMixer& m = System()->mixer();
  // The old voice must stop before main_ is overwritten, or it would sound on with no handle to
  // reach it. The checks above come first, so a refused Play leaves the current voice alone.
  m.Stop(*main_);
  VoiceDesc d = Desc(clip_, volume_);
  d.loop = loop_;
  d.delaySamples = std::max<int64_t>(0, delaySamples);
  // The stored start is used once; the Play after this one begins at frame 0 unless SetTime is
  // called again.
  d.startFrame = *pendingStartFrame_;
  *pendingStartFrame_ = 0;
  *paused_ = false;
  *main_ = m.Play(d);
}

void AudioSource::Stop() {
  if (AudioMixer* m = Mixer()) m->Stop(*main_);
  *main_ = {};
  *paused_ = false;
  *pendingStartFrame_ = 0;
}

void AudioSource::Pause() {
  AudioMixer* m = Mixer();
  if (!m || !m->IsActive(*main_)) return;
  m->SetPaused(*main_, true);
  *paused_ = true;
}

void AudioSource::UnPause() {
  AudioMixer* m = Mixer();
  if (!m || !m->IsActive(*main_)) return;
  m->SetPaused(*main_, false);
  *paused_ = false;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!isActiveAndEnabled()) {
    LogWarningF("audio: cannot play a one-shot on a disabled AudioSource on '{}'", gameObject().name());
    return;
  }
  if (!clip) {
    LogWarningF("audio: PlayOneShot on '{}' was given no clip", transform().Path());
    return;
  }
  Prune();
  // The scale is stored apart from the source volume so that SetVolume can recompute the product
  // later.
  const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  VoiceHandle h = System()->mixer().Play(Desc(std::move(clip), volume_ * scale));
  if (h.valid()) oneShots_->push_back(OneShot{h, scale});
}

bool AudioSource::isPlaying() const {
  AudioMixer* m = Mixer();
  return m && m->IsPlaying(*main_);
}

bool AudioSource::isPaused() const {
  AudioMixer* m = Mixer();
  // The flag can outlast its voice, so it counts only while the mixer still reports the voice
  // active.
  return *paused_ && m && m->IsActive(*main_);
}

float AudioSource::time() const {
  AudioMixer* m = Mixer();
  const double frame = m && m->IsActive(*main_) ? m->Position(*main_) : *pendingStartFrame_;
  return static_cast<float>(frame / AudioMixer::kSampleRate);
}

int64_t AudioSource::timeSamples() const {
  AudioMixer* m = Mixer();
  const double frame = m && m->IsActive(*main_) ? m->Position(*main_) : *pendingStartFrame_;
  return static_cast<int64_t>(frame);
}

void AudioSource::SetTime(float seconds) {
  const double frame = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds) * AudioMixer::kSampleRate) : 0.0;
  AudioMixer* m = Mixer();
  // An active voice is moved at once; otherwise the frame waits for the next Play, and time()
  // reports it meanwhile.
  if (m && m->IsActive(*main_)) m->Seek(*main_, frame);
  else *pendingStartFrame_ = frame;
}

int AudioSource::oneShotCount() const {
  Prune();
  return static_cast<int>(oneShots_->size());
}

// Unlike Stop, this also ends the one-shots and leaves pendingStartFrame_ as it is.
void AudioSource::StopEverything() {
  if (AudioMixer* m = Mixer()) {
    m->Stop(*main_);
    for (const OneShot& s : *oneShots_) m->Stop(s.voice);
  }
  *main_ = {};
  *paused_ = false;
  oneShots_->clear();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { StopEverything(); }
void AudioSource::OnDestroy() { StopEverything(); }

}  // namespace tf
