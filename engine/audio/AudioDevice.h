// Audio outputs that pull from an AudioMixer. SdlAudioDevice opens SDL2's default output (44.1
// kHz float stereo) and renders on SDL's callback thread; NullAudioDevice has no thread and
// advances the mixer by the frame time it is given, so headless runs still finish their sounds.
// OpenAudioDevice picks one: the real device, else SDL's dummy driver (one warning line), else
// the null device. The World's AudioSystem owns the device; tests call AudioMixer::Render.
#pragma once

#include "engine/audio/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string Name() const = 0;
  // True when the device's own thread pulls audio; false when Update drives the mixer.
  virtual bool realtime() const = 0;
  // Called once a frame with unscaled real time.
  virtual void Update(float /*deltaSeconds*/) {}
  // A paused device renders nothing and leaves the mixer where it is.
  virtual void SetPaused(bool paused) = 0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer);
  std::string Name() const override { return "null"; }
  bool realtime() const override { return false; }
  // Advances the mixer by the frames that `deltaSeconds` covers (fractions carry over).
  void Update(float deltaSeconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

 private:
  static constexpr int64_t kChunkFrames = 1024;  // time moves in steps of a typical device buffer
  AudioMixer& mixer_;
  double carry_ = 0;
  bool paused_ = false;
};

class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kBufferFrames = 512;
  // `driver` forces an SDL audio driver ("dummy"); null uses SDL's choice. Null on failure.
  static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, const char* driver, std::string* error);
  ~SdlAudioDevice() override;
  std::string Name() const override { return "sdl:" + driver_; }
  bool realtime() const override { return true; }
  void SetPaused(bool paused) override;

 private:
  SdlAudioDevice(AudioMixer& mixer, uint32_t id, std::string driver);
  static void Callback(void* user, uint8_t* stream, int len);
  AudioMixer& mixer_;
  uint32_t id_;
  std::string driver_;
};

enum class AudioOutput { Auto, Null };
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, AudioOutput output = AudioOutput::Auto);

}  // namespace tf
