#include "AudioTestUtil.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tf::test {
namespace {

TEST(NullDeviceTest, VoicesFinishByElapsedTime) {
  AudioMixer mixer;
  NullAudioDevice device(mixer);
  VoiceDesc d;
  d.clip = ConstantClip(AudioClip::kSampleRate / 2);  // half a second
  VoiceHandle h = mixer.Play(d);
  d.delaySamples = AudioClip::kSampleRate;  // starts after one second
  VoiceHandle late = mixer.Play(d);
  for (int i = 0; i < 29; ++i) device.Update(1.0f / 60);
  EXPECT_TRUE(mixer.IsPlaying(h));
  device.Update(1.0f / 60);
  device.Update(1.0f / 60);
  EXPECT_FALSE(mixer.IsPlaying(h));
  EXPECT_TRUE(mixer.IsPlaying(late));
  device.Update(1.0f);
  EXPECT_FALSE(mixer.IsPlaying(late));
}

// Nobody hears the null device: a recipe clip plays its whole length through it and is never
// synthesized. A real output's Play makes the samples first, so its thread never has to.
TEST(NullDeviceTest, RecipeClipsPlayOutWithoutBeingSynthesized) {
  const std::string recipe = R"({"parts": [{"type": "tone", "freq": 440, "duration": 0.5}]})";
  std::string error;
  AudioMixer mixer;
  NullAudioDevice device(mixer);
  VoiceDesc d;
  d.clip = DeferredRecipeText(recipe, "tone", &error);
  ASSERT_TRUE(d.clip) << error;
  VoiceHandle h = mixer.Play(d);
  for (int i = 0; i < 29; ++i) device.Update(1.0f / 60);
  EXPECT_TRUE(mixer.IsPlaying(h));
  for (int i = 0; i < 2; ++i) device.Update(1.0f / 60);
  EXPECT_FALSE(mixer.IsPlaying(h));
  EXPECT_FALSE(d.clip->samplesReady());

  AudioMixer heard;
  heard.SetPrepareOnPlay(true);
  d.clip = DeferredRecipeText(recipe, "tone", &error);
  heard.Play(d);
  EXPECT_TRUE(d.clip->samplesReady());
}

TEST(NullDeviceTest, FractionalFramesCarryOverAndPauseStopsTheClock) {
  AudioMixer mixer;
  NullAudioDevice device(mixer);
  for (int i = 0; i < 60; ++i) device.Update(1.0f / 60);
  EXPECT_NEAR(mixer.dspTime(), AudioClip::kSampleRate, 1);
  device.SetPaused(true);
  device.Update(1.0f);
  EXPECT_NEAR(mixer.dspTime(), AudioClip::kSampleRate, 1);
  device.Update(-5.0f);  // nonsense deltas are ignored
  device.SetPaused(false);
  device.Update(0.5f);
  EXPECT_NEAR(mixer.dspTime(), AudioClip::kSampleRate * 3 / 2, 1);
}

TEST(DeviceChoiceTest, NullOutputIsChosenOnRequest) {
  AudioMixer mixer;
  auto device = OpenAudioDevice(mixer, AudioOutput::Null);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->Name(), "null");
  EXPECT_FALSE(device->realtime());
}

// The tests run with SDL_AUDIODRIVER=dummy, so SDL opens its dummy output, which pulls audio
// from the mixer on its own thread.
TEST(DeviceChoiceTest, SdlDeviceRendersOnItsOwnThread) {
  Log::SetEchoToStderr(false);
  AudioMixer mixer;
  auto device = OpenAudioDevice(mixer);
  ASSERT_TRUE(device);
  if (!device->realtime()) GTEST_SKIP() << "SDL could not open even its dummy driver here";
  VoiceDesc d;
  d.clip = ConstantClip(256);
  VoiceHandle h = mixer.Play(d);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.IsActive(h) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(mixer.IsActive(h));
  EXPECT_GT(mixer.dspTime(), 0);
  device->SetPaused(true);
  device.reset();  // closing waits for the callback; the mixer outlives it
}

TEST(DeviceChoiceTest, UnusableDriverFallsBackToSdlDummyWithOneWarning) {
  Log::SetEchoToStderr(false);
  Log::Clear();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioMixer mixer;
  auto device = OpenAudioDevice(mixer);
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->Name(), "sdl:dummy");
  int warnings = 0;
  for (const LogLine& line : Log::Lines()) warnings += line.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "dummy driver"));
}

}  // namespace
}  // namespace tf::test
