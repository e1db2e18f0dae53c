// A sound held in memory as float samples at 44,100 Hz, mono or stereo (interleaved). Clips are
// immutable once made and shared by pointer, so the mixer thread can keep playing one that game
// code has dropped. Made from 16-bit PCM WAV files or from synth recipes (AudioSynth.h).
#pragma once

#include <cstdint>
#include <memory>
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

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return kSampleRate; }
  // Length in sample frames (one frame holds a sample per channel).
  int64_t samples() const { return frames_; }
  double length() const { return static_cast<double>(frames_) / kSampleRate; }
  const std::vector<float>& data() const { return data_; }
  float Sample(int64_t frame, int channel) const { return data_[frame * channels_ + channel]; }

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
  std::string name_;
  int channels_;
  int64_t frames_;
  std::vector<float> data_;
};

// A 16-bit PCM WAV image of the clip (samples clamped to [-1, 1]); soundgen and tests use it.
std::vector<uint8_t> EncodeWav16(const AudioClip& clip);

// Reads a whole file; false (and `error`) when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error);
// The file name without folders and extension ("assets/sounds/pop.json" -> "pop").
std::string ClipNameFromPath(const std::string& path);

}  // namespace tf
