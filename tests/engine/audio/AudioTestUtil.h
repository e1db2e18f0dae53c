// Small builders shared by the audio tests: clips made from plain sample lists and a helper
// that renders a mixer into a vector.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <vector>

namespace tf::test {

inline AudioClipPtr MonoClip(std::vector<float> samples, const char* name = "test") {
  return std::make_shared<AudioClip>(name, 1, std::move(samples));
}

inline AudioClipPtr ConstantClip(int frames, float value = 0.5f) {
  return MonoClip(std::vector<float>(static_cast<size_t>(frames), value), "constant");
}

// Interleaved stereo output of `frames` frames.
inline std::vector<float> RenderFrames(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Render(out.data(), frames);
  return out;
}

// Index of the first frame whose left sample is not zero; -1 when silent.
inline int FirstSound(const std::vector<float>& stereo) {
  for (size_t i = 0; i < stereo.size(); i += 2)
    if (stereo[i] != 0.0f) return static_cast<int>(i / 2);
  return -1;
}

inline int CountSoundingFrames(const std::vector<float>& stereo) {
  int n = 0;
  for (size_t i = 0; i < stereo.size(); i += 2) n += stereo[i] != 0.0f || stereo[i + 1] != 0.0f;
  return n;
}

}  // namespace tf::test
