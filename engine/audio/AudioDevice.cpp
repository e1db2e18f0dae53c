#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace tf {

// [SECTION] null device

NullAudioDevice::NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

void NullAudioDevice::Update(float deltaSeconds) {
  if (paused_ || !(deltaSeconds > 0)) return;
  carry_ += static_cast<double>(deltaSeconds) * AudioMixer::kSampleRate;
  int64_t frames = static_cast<int64_t>(std::floor(carry_));
  carry_ -= static_cast<double>(frames);
  // Nobody hears this output: time moves on in the same buffer steps, but no sample is read.
  while (frames > 0) {
    const int n = static_cast<int>(std::min(frames, kChunkFrames));
    mixer_.Advance(n);
    frames -= n;
  }
}

// [SECTION] SDL device

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, uint32_t id, std::string driver)
    : mixer_(mixer), id_(id), driver_(std::move(driver)) {}

// Runs on SDL's audio thread: no logging (the log is not thread-safe), no allocation.
void SdlAudioDevice::Callback(void* user, uint8_t* stream, int len) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  const int frames = len / static_cast<int>(2 * sizeof(float));
  self->mixer_.Render(reinterpret_cast<float*>(stream), frames);
  const int used = frames * static_cast<int>(2 * sizeof(float));
  if (used < len) std::memset(stream + used, 0, static_cast<size_t>(len - used));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, const char* driver, std::string* error) {
  // Override, since SDL_AUDIODRIVER in the environment would otherwise win over the hint.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const bool initialized = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!initialized) {
    if (error) *error = std::string("SDL audio init failed: ") + SDL_GetError();
    return nullptr;
  }
  // The subsystem may already have been running with another driver.
  const char* current = SDL_GetCurrentAudioDriver();
  if (driver && (!current || std::strcmp(current, driver) != 0) && SDL_AudioInit(driver) != 0) {
    if (error) *error = std::string("SDL audio driver '") + driver + "' failed: " + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  current = SDL_GetCurrentAudioDriver();

  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  // The callback reads the device object, so it exists before SDL opens (paused) the output.
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(mixer, 0, current ? current : "?"));
  want.userdata = device.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    if (error) *error = std::string("no output device: ") + SDL_GetError();
    device->id_ = 0;
    return nullptr;  // the destructor releases the subsystem
  }
  device->id_ = id;
  mixer.SetPrepareOnPlay(true);  // the callback must never be the one to synthesize
  SDL_PauseAudioDevice(id, 0);
  LogInfoF("audio: output '{}' at {} Hz, {} frames per buffer", device->driver_, have.freq, have.samples);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);  // waits for a running callback to return
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool paused) { SDL_PauseAudioDevice(id_, paused ? 1 : 0); }

// [SECTION] choosing a device

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, AudioOutput output) {
  if (output == AudioOutput::Null) return std::make_unique<NullAudioDevice>(mixer);
  std::string error;
  if (auto device = SdlAudioDevice::Open(mixer, nullptr, &error)) return device;
  std::string dummyError;
  if (auto device = SdlAudioDevice::Open(mixer, "dummy", &dummyError)) {
    LogWarningF("audio: {}; playing through SDL's dummy driver", error);
    return device;
  }
  LogWarningF("audio: {}; SDL's dummy driver failed too ({}); audio is silent", error, dummyError);
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace tf
