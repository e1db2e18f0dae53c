/*
 * Fills a map from clip name to clip out of one folder and answers lookups from it. LoadFolder
 * relies on its sort order, because a later clip overwrites an earlier one of the same name.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tf {

int ClipLibrary::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  // With an error code passed, these filesystem calls report failure through their result instead
  // of throwing.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    LogErrorF("audio: sound folder '{}' not found", folder);
    return 0;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  // Recipes first, so a .wav of the same name replaces its recipe.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    const bool aw = a.extension() == ".wav", bw = b.extension() == ".wav";
    // When only one is a WAV, a goes first if b is the WAV: "zap.json" sorts before "pop.wav".
    // Otherwise path order decides, which keeps loading repeatable.
    return aw != bw ? bw : a < b;
  });
  int loaded = 0;
  for (const fs::path& f : files) {
    if (f.extension() != ".json" && f.extension() != ".wav") continue;
    AudioClipPtr clip = AudioClip::Load(f.string());
    if (!clip) continue;
    if (clips_.count(clip->name()) && f.extension() == ".wav")
      LogWarningF("audio: '{}' exists as recipe and WAV; using the WAV", clip->name());
    clips_[clip->name()] = clip;
    // Counts loads, not distinct names: "pop.json" plus "pop.wav" adds 2 here but one map entry.
    ++loaded;
  }
  return loaded;
}

void ClipLibrary::Add(AudioClipPtr clip) {
  if (clip) clips_[clip->name()] = std::move(clip);
}

AudioClipPtr ClipLibrary::Get(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  if (reportedMissing_.insert(name).second) LogErrorF("audio: no clip named '{}'", name);
  return nullptr;
}

}  // namespace tf
