// soundgen: renders synth recipes to 16-bit WAV files so they can be listened to and measured
// outside the game. Usage: soundgen [-o outdir] recipe.json...
#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Gathers the arguments first, then takes each recipe through reading, rendering, measuring,
// encoding and writing. A recipe that fails to read or render is reported on stderr and skipped,
// so the rest still run. The exit code is then 1, or 2 when no recipe was given.
int main(int argc, char** argv) {
  std::string outDir = ".";
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A trailing -o with no value is taken as a recipe path.
    if (a == "-o" && i + 1 < argc) outDir = argv[++i];
    else inputs.push_back(a);
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: soundgen [-o outdir] recipe.json...\n");
    return 2;
  }
  std::filesystem::create_directories(outDir);
  int failures = 0;
  for (const std::string& in : inputs) {
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string name = tf::ClipNameFromPath(in);
    tf::AudioClipPtr clip;
    // Either step failing leaves clip null, so one check below covers both.
    if (tf::ReadFileBytes(in, bytes, &error)) clip = tf::RenderRecipeText(std::string(bytes.begin(), bytes.end()), name, &error);
    if (!clip) {
      std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
      ++failures;
      continue;
    }
    float peak = 0;
    double sum = 0;
    for (float v : clip->data()) {
      peak = std::max(peak, std::abs(v));
      sum += static_cast<double>(v) * v;
    }
    // Channels are pooled. Samples 0.5 and -0.5 sum to 0.5, giving sqrt(0.5 / 2) = 0.5; the
    // minimum of 1 avoids 0 / 0 on an empty clip.
    const double rms = std::sqrt(sum / std::max<size_t>(1, clip->data().size()));
    // Recipes yielding the same clip name share one output file, and the last one wins.
    const std::string out = (std::filesystem::path(outDir) / (name + ".wav")).string();
    std::vector<uint8_t> wav = tf::EncodeWav16(*clip);
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::printf("%-18s %6.3f s  %d ch  peak %5.3f  rms %5.3f  -> %s\n", name.c_str(), clip->length(), clip->channels(),
                peak, rms, out.c_str());
  }
  return failures == 0 ? 0 : 1;
}
