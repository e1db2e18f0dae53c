// The engine's software mixer: voices (a clip with volume, pitch, pan, loop, delay and pause)
// summed through a tree of mixer groups into interleaved float stereo. The audio device's
// thread calls Render; game code changes voices and exposed parameters from its own thread. One
// mutex guards everything; Render holds it for one buffer (tens of microseconds).
// Rules:
// - Render overwrites `frames * 2` floats and clamps them to [-1, 1].
// - A voice's delay counts output frames from the mixer clock at the moment Play (or
//   Reschedule) is called, so a delay of n puts the clip's first sample at index n of the next
//   buffer. Pitch resamples with linear interpolation; 2 plays the clip in half the frames.
//   Pitch is clamped to [0.01, 16].
// - A finished one-off voice frees itself; its handle then reads as not active. A paused voice
//   keeps its delay and position, and IsPlaying reads false while it is paused.
// - Mono clips play at full level on both channels; pan (-1..1) turns the other side down.
// - Group parameters are decibels clamped to [-80, 20]; -80 is exactly silent. A group's gain
//   multiplies its parent's. Unknown group names play through the root group. Changes take
//   effect at the next buffer, without smoothing.
// - Past kMaxVoices, Play refuses the new voice (invalid handle).
#pragma once

#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

struct VoiceHandle {
  uint32_t slot = 0;  // slot index + 1; 0 is never a voice
  uint32_t generation = 0;
  bool valid() const { return slot != 0; }
  bool operator==(const VoiceHandle&) const = default;
};

struct VoiceDesc {
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;
  float pan = 0;
  bool loop = false;
  bool mute = false;
  bool paused = false;
  bool ignoreListenerPause = false;
  int group = 0;             // from FindGroup; 0 is the root
  int64_t delaySamples = 0;  // output frames of silence before the clip starts
  double startFrame = 0;     // where in the clip to begin
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  static constexpr int kMaxVoices = 256;
  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  // Starts with a single root group "Master" until a layout is loaded.
  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // --- group layout
  // { "groups": [ { "name": "Master", "param": "MasterVolume", "volume": 0,
  //                 "children": [ { "name": "Sound", "param": "SoundVolume" }, ... ] } ] }
  // One root group; names without '/', unique among siblings; parameter names unique.
  // On error the current layout stays. Playing voices move to the root group.
  bool LoadLayout(const nlohmann::json& layout, std::string* error);
  // Logs and keeps the current layout when the file is missing or bad.
  bool LoadLayoutFile(const std::string& path);
  // "Master/Sound" (full path) or a bare group name; -1 when unknown.
  int FindGroup(std::string_view nameOrPath) const;
  std::vector<std::string> GroupPaths() const;

  // Exposed parameters; false for an unknown name (or a NaN value).
  bool SetFloat(std::string_view param, float dB);
  bool GetFloat(std::string_view param, float& dB) const;
  // Back to the layout's value.
  bool ClearFloat(std::string_view param);
  // The group's effective linear gain (parents included, listener volume excluded).
  float GroupGain(int group) const;

  // Listener-wide controls: an overall linear volume and a pause of every voice that does not
  // ignore it.
  void SetListenerVolume(float linear);
  float listenerVolume() const;
  void SetListenerPaused(bool paused);
  bool listenerPaused() const;

  // --- voices
  VoiceHandle Play(const VoiceDesc& desc);
  void Stop(VoiceHandle h);
  void StopAll();
  bool IsActive(VoiceHandle h) const;   // waiting, playing or paused
  bool IsPlaying(VoiceHandle h) const;  // active and not paused (by itself or the listener)
  void SetPaused(VoiceHandle h, bool paused);
  void SetVolume(VoiceHandle h, float volume);
  void SetPitch(VoiceHandle h, float pitch);
  void SetPan(VoiceHandle h, float pan);
  void SetLoop(VoiceHandle h, bool loop);
  void SetMute(VoiceHandle h, bool mute);
  void SetGroup(VoiceHandle h, int group);
  // Restarts the wait: the clip's first sample lands `delaySamples` frames after now.
  bool Reschedule(VoiceHandle h, int64_t delaySamples);
  // Frames into the clip (0 while waiting); Seek clamps into the clip.
  double Position(VoiceHandle h) const;
  void Seek(VoiceHandle h, double frame);
  int ActiveVoiceCount() const;

  // Output frames rendered since the mixer was made.
  int64_t dspTime() const;

  // Mixes every voice into `out` (interleaved stereo, `frames` frames).
  void Render(float* out, int frames);
  // Moves every voice on by `frames` as Render would (delays, positions, loops and ends) without
  // reading a sample: for an output nobody hears, so recipe clips are never synthesized.
  void Advance(int frames);
  // With a real output the samples must be ready before the device thread wants them: Play
  // then makes a deferred clip's samples on the caller's thread (off by default).
  void SetPrepareOnPlay(bool prepare) { prepareOnPlay_ = prepare; }

 private:
  struct Group {
    std::string name, path, param;
    int parent = -1;
    float layoutDb = 0, db = 0;
  };
  struct Voice {
    VoiceDesc desc;
    double position = 0;
    int64_t delay = 0;
    uint32_t generation = 1;
    bool active = false;
  };

  Voice* Find(VoiceHandle h);
  const Voice* Find(VoiceHandle h) const;
  void Free(uint32_t slot);
  int FindParam(std::string_view param) const;
  // Returns false when the voice finished during this buffer. A null `out` only counts time.
  bool MixVoice(Voice& v, float* out, int frames, float gain);
  void Mix(float* out, int frames);

  std::atomic<bool> prepareOnPlay_{false};
  mutable std::mutex mutex_;
  std::vector<Group> groups_;
  std::vector<float> groupGains_;  // scratch for Render
  std::vector<Voice> voices_;
  std::vector<uint32_t> activeSlots_;
  std::vector<uint32_t> freeSlots_;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  int64_t dspTime_ = 0;
};

// Decibels to linear gain with the mixer's silence floor (<= -80 dB is 0).
float DbToGain(float dB);

}  // namespace tf
