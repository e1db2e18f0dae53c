// A sound held in memory as float samples at 44,100 Hz, mono or stereo (interleaved). Clips are
// immutable once made and shared by pointer, so the mixer thread can keep playing one that game
// code has dropped. Made from 16-bit PCM WAV files or from synth recipes (AudioSynth.h).
// A recipe clip knows its length at once and makes its samples when they are first wanted
// (by a Prefetch worker, by Play with a real device, or by the mixer); headless runs, whose
// null device only counts time, never make them. Nobody waits for a worker: should two threads
// make them at once, the first to finish hands its samples over and the other drops its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace tf {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // `samples` is interleaved when stereo; a trailing partial frame is dropped.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  // `frames` frames that `make` returns when first needed (on any thread); a result of
  // another length is cut or padded with silence to it.
  using SampleSource = std::function<std::vector<float>()>;
  AudioClip(std::string name, int channels, int64_t frames, SampleSource make);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return kSampleRate; }
  // Length in sample frames (one frame holds a sample per channel).
  int64_t samples() const { return frames_; }
  double length() const { return static_cast<double>(frames_) / kSampleRate; }
  const std::vector<float>& data() const {
    PrepareSamples();
    return data_;
  }
  float Sample(int64_t frame, int channel) const { return data()[frame * channels_ + channel]; }
  // Makes deferred samples now; safe from any thread.
  void PrepareSamples() const {
    if (pending_) Make();
  }
  bool samplesReady() const { return !pending_ || pending_->done; }

  // Parses a RIFF/WAVE image: PCM 16-bit (plain or extensible header), 1 or 2 channels, any rate
  // (other rates are resampled linearly to 44,100 Hz). Unknown chunks are skipped. A data chunk
  // that claims more bytes than the file holds is cut to the whole frames present (recorders
  // that crash leave such files), with a warning in `warning`. Anything else malformed returns
  // null with a readable reason in `error`; it never reads past the buffer.
  static AudioClipPtr FromWav(std::span<const uint8_t> bytes, std::string name, std::string* error,
                              std::string* warning = nullptr);
  // Loads a .wav file or a .json synth recipe by extension. Logs and returns null on failure.
  static AudioClipPtr Load(const std::string& path);

 private:
  struct Pending {
    SampleSource make;  // may run on two threads at once: generators read only what they hold
    std::mutex mutex;   // guards the hand-over into data_
    std::atomic<bool> done{false};
  };
  void Make() const;

  std::string name_;
  int channels_;
  int64_t frames_;
  mutable std::vector<float> data_;  // written once, under the pending mutex, for deferred clips
  std::unique_ptr<Pending> pending_;
};

// A 16-bit PCM WAV image of the clip (samples clamped to [-1, 1]); soundgen and tests use it.
std::vector<uint8_t> EncodeWav16(const AudioClip& clip);

// Reads a whole file; false (and `error`) when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error);
// The file name without folders and extension ("assets/sounds/pop.json" -> "pop").
std::string ClipNameFromPath(const std::string& path);

}  // namespace tf
