/*
 * Builds audio clips from sample vectors, deferred generators, WAV bytes or files, and encodes
 * them back to WAV. Load picks the path by extension: WAV bytes are decoded and resampled at once,
 * while recipes yield a clip whose samples are queued for a Prefetch worker. Deferred samples are
 * made through Make, which may run on several threads but publishes a single result.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/ReadFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tf {

// Any channel count but 2 is treated as mono. Five stereo samples make 2 frames, and the fifth is
// cut off.
AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), data_(std::move(samples)) {
  frames_ = static_cast<int64_t>(data_.size()) / channels_;
  data_.resize(static_cast<size_t>(frames_ * channels_));
}

AudioClip::AudioClip(std::string name, int channels, int64_t frames, SampleSource make)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), frames_(std::max<int64_t>(0, frames)),
      pending_(std::make_unique<Pending>()) {
  pending_->make = std::move(make);
}

// Generates without holding the lock, so a thread that needs samples never waits for another's
// generator. The mutex covers only the hand-over.
void AudioClip::Make() const {
  Pending& p = *pending_;
  if (p.done) return;
  std::vector<float> samples = p.make ? p.make() : std::vector<float>();
  // The length was announced before the samples existed, so the result is forced to match it.
  samples.resize(static_cast<size_t>(frames_ * channels_), 0.0f);
  std::lock_guard lock(p.mutex);
  if (p.done) return;  // made beside us and handed over first
  data_ = std::move(samples);
  // Set after data_ is filled: a reader that sees done may use data_ without the lock.
  p.done = true;
}

namespace {

// Assembled byte by byte, so the little-endian file reads the same on any host and needs no
// alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) { return std::equal(p, p + 4, reinterpret_cast<const uint8_t*>(tag)); }

AudioClipPtr Fail(std::string* error, const std::string& name, const std::string& why) {
  if (error) *error = "WAV '" + name + "': " + why;
  return nullptr;
}

// Linear resampling to the engine rate; good enough for short effects recorded at 22/48 kHz.
std::vector<float> Resample(const std::vector<float>& in, int channels, uint32_t fromRate) {
  const int64_t inFrames = static_cast<int64_t>(in.size()) / channels;
  const double step = static_cast<double>(fromRate) / AudioClip::kSampleRate;
  const int64_t outFrames = std::max<int64_t>(1, static_cast<int64_t>(std::floor((inFrames - 1) / step)) + 1);
  std::vector<float> out(static_cast<size_t>(outFrames * channels));
  for (int64_t f = 0; f < outFrames; ++f) {
    double pos = f * step;
    int64_t i = static_cast<int64_t>(pos);
    double t = pos - i;
    // The last input frame has no successor, so it is blended with itself.
    int64_t j = std::min(i + 1, inFrames - 1);
    for (int c = 0; c < channels; ++c) {
      float a = in[i * channels + c], b = in[j * channels + c];
      out[f * channels + c] = static_cast<float>(a + (b - a) * t);
    }
  }
  return out;
}

}  // namespace

// Walks the chunks in file order and returns at the first data chunk, so the fmt chunk must come
// before it.
AudioClipPtr AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name, std::string* error,
                                std::string* warning) {
  const size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  if (n < 12) return Fail(error, name, "file too short for a RIFF header");
  if (!Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) return Fail(error, name, "not a RIFF/WAVE file");

  bool haveFmt = false;
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* chunk = b + pos;
    const uint32_t size = U32(chunk + 4);
    const size_t body = pos + 8;
    // Cannot wrap below zero, since the loop condition guarantees that the 8-byte header fits.
    const size_t available = n - body;
    if (Tag(chunk, "fmt ")) {
      // Bounding the size by what is available makes the fixed offsets below readable, including
      // the extensible field at 24 once the size is known to be 40 or more.
      if (size < 16 || size > available) return Fail(error, name, "fmt chunk is truncated");
      const uint8_t* f = b + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real format is the subformat GUID's first word
        if (size < 40) return Fail(error, name, "extensible fmt chunk is truncated");
        format = U16(f + 24);
      }
      haveFmt = true;
    } else if (Tag(chunk, "data")) {
      if (!haveFmt) return Fail(error, name, "data chunk comes before the fmt chunk");
      if (format != 1) return Fail(error, name, "unsupported encoding " + std::to_string(format) + " (only PCM)");
      if (bits != 16) return Fail(error, name, std::to_string(bits) + "-bit samples (only 16-bit)");
      if (channels != 1 && channels != 2)
        return Fail(error, name, std::to_string(channels) + " channels (only mono or stereo)");
      // This also rules out a zero block align before it is used as a divisor below.
      if (blockAlign != channels * 2) return Fail(error, name, "block align does not match the channel count");
      if (rate < 1000 || rate > 384000) return Fail(error, name, "implausible sample rate " + std::to_string(rate));
      size_t bytesUsed = size;
      if (size > available) {
        bytesUsed = available;
        if (warning)
          *warning = "WAV '" + name + "': data chunk claims " + std::to_string(size) + " bytes, file holds " +
                     std::to_string(available) + "; using what is there";
      }
      // Whole frames only: 10 bytes of 16-bit stereo hold 2 frames of 4 bytes, and the last 2
      // bytes are ignored.
      const size_t frames = bytesUsed / blockAlign;
      if (frames == 0) return Fail(error, name, "no samples");
      std::vector<float> data(frames * channels);
      const uint8_t* s = b + body;
      // The cast to int16_t restores the sign: 0x8000 becomes -32768 and so -1.0, while 0x7FFF
      // stays just under 1.0.
      for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<float>(static_cast<int16_t>(U16(s + 2 * i))) / 32768.0f;
      if (rate != kSampleRate) data = Resample(data, channels, rate);
      if (error) error->clear();
      return std::make_shared<AudioClip>(std::move(name), channels, std::move(data));
    }
    // Chunks are word aligned: an odd size is followed by a pad byte.
    const size_t next = body + static_cast<size_t>(size) + (size & 1u);
    // Where size_t is 32 bits wide, a huge chunk size could wrap around and send the walk
    // backwards.
    if (next < body) break;  // overflow guard
    pos = next;
  }
  return Fail(error, name, haveFmt ? "no data chunk" : "no fmt chunk");
}

std::vector<uint8_t> EncodeWav16(const AudioClip& clip) {
  const uint32_t channels = static_cast<uint32_t>(clip.channels());
  // Asking for data() makes a deferred clip's samples now, if they aren't ready yet.
  const uint32_t dataBytes = static_cast<uint32_t>(clip.data().size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the fmt chunk and 8
  // for the data header make 36.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(channels));
  put32(AudioClip::kSampleRate);
  // Bytes per second: 176,400 for stereo.
  put32(AudioClip::kSampleRate * channels * 2);
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  tag("data");
  put32(dataBytes);
  for (float v : clip.data()) {
    float c = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 keeps +1.0 inside int16_t. FromWav divides by 32768, so a full-scale sample
    // comes back slightly quieter.
    put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  return out;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
  if (!ReadWholeFile(path, out)) {
    if (error) *error = "cannot open '" + path + "'";
    return false;
  }
  return true;
}

std::string ClipNameFromPath(const std::string& path) { return std::filesystem::path(path).stem().string(); }

AudioClipPtr AudioClip::Load(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // tolower needs a value in unsigned char range; a plain char could be negative for non-ASCII
  // bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string name = ClipNameFromPath(path);
  std::vector<uint8_t> bytes;
  std::string error, warning;
  if (!ReadFileBytes(path, bytes, &error)) {
    LogErrorF("audio: {}", error);
    return nullptr;
  }
  AudioClipPtr clip;
  if (ext == ".wav") {
    clip = FromWav(bytes, name, &error, &warning);
  } else if (ext == ".json") {
    clip = DeferredRecipeText(std::string(bytes.begin(), bytes.end()), name, &error);
    // The queued job holds only a weak pointer, so a clip dropped before its turn is freed and its
    // samples are not made there.
    if (clip)
      Prefetch::Queue([weak = std::weak_ptr<const AudioClip>(clip)] {
        if (AudioClipPtr c = weak.lock()) c->PrepareSamples();
      });
  } else {
    error = "'" + path + "' is neither .wav nor .json";
  }
  // A warning can accompany a usable clip, as with a truncated data chunk, so it is logged
  // separately from failure.
  if (!warning.empty()) LogWarningF("audio: {}", warning);
  if (!clip) LogErrorF("audio: {} ({})", error, path);
  return clip;
}

}  // namespace tf
