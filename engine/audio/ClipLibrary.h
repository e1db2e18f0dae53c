// Named clips loaded once at start: every .json recipe and .wav file of a folder (by default
// assets/sounds), found by file stem ("pop"). Game code and AudioSource fields ask it by name.
// A name in both forms keeps the .wav (recorded sound wins over its synth sketch), with a
// warning. Asking for an unknown name logs one error per name and returns null.
#pragma once

#include "engine/audio/AudioClip.h"

#include <map>
#include <set>
#include <string>

namespace tf {

class ClipLibrary {
 public:
  // Returns how many clips loaded; bad files are logged and skipped.
  int LoadFolder(const std::string& folder);
  void Add(AudioClipPtr clip);
  AudioClipPtr Get(const std::string& name);
  bool Contains(const std::string& name) const { return clips_.count(name) != 0; }
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, AudioClipPtr> clips_;
  std::set<std::string> reportedMissing_;
};

}  // namespace tf
