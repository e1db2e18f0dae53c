// Mixing cost of a busy scene: 32 voices into one 1,024-frame stereo buffer, the size the SDL
// callback asks for at most.
#include "engine/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// In stereo the sine runs on through the interleaved samples, so left and right differ slightly.
tf::AudioClipPtr Clip(int channels) {
  std::vector<float> s(static_cast<size_t>(tf::AudioClip::kSampleRate) * channels);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
  return std::make_shared<tf::AudioClip>("bench", channels, std::move(s));
}

void BM_Mix32Voices(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const bool pitched = state.range(1) != 0;
  tf::AudioMixer mixer;
  tf::AudioClipPtr clip = Clip(channels);
  // Looping keeps all 32 voices sounding however many iterations run. Pan cycles from -0.5 to 0.5,
  // pitch climbs from 0.75 to 1.37 when asked for, and start frames spread from 0 to 30,907.
  for (int i = 0; i < 32; ++i) {
    tf::VoiceDesc d;
    d.clip = clip;
    d.loop = true;
    d.volume = 0.5f;
    d.pan = (i % 5 - 2) * 0.25f;
    d.pitch = pitched ? 0.75f + 0.02f * i : 1.0f;
    d.startFrame = i * 997;
    mixer.Play(d);
  }
  // Two floats a frame, whereas Render is given the count in frames.
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    mixer.Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // An item is one frame of one voice: 32,768 an iteration.
  state.SetItemsProcessed(state.iterations() * 32 * 1024);
  state.SetLabel(std::string(channels == 1 ? "mono" : "stereo") + (pitched ? ", pitched" : ""));
}
BENCHMARK(BM_Mix32Voices)->Args({1, 0})->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
