#include "services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace tf {

namespace {

struct FileSettings {
  std::optional<std::map<std::string, std::string, std::less<>>> values;  // empty until read
  std::string overridePath;
};

FileSettings& State() {
  static FileSettings state;
  return state;
}

std::map<std::string, std::string, std::less<>> ReadFile(const std::string& path) {
  std::map<std::string, std::string, std::less<>> out;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return out;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogWarning("settings: cannot read " + path + "; no service addresses are set from it");
    return out;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    LogWarning("settings: " + path + " is not a JSON object; no service addresses are set from it");
    return out;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it.value().is_string()) {
      LogWarning("settings: \"" + it.key() + "\" in " + path + " is not a string; left out");
      continue;
    }
    out[it.key()] = it.value().get<std::string>();
  }
  return out;
}

}  // namespace

std::string ServiceSettings::FilePath() {
  if (!State().overridePath.empty()) return State().overridePath;
  const std::string& dir = App::options().saveDir;
  return (std::filesystem::path(dir.empty() ? DefaultSaveDir() : dir) / "settings.json").string();
}

std::string ServiceSettings::Get(std::string_view key) {
  std::string fromCommandLine = App::Setting(key);
  if (!fromCommandLine.empty()) return fromCommandLine;
  FileSettings& state = State();
  if (!state.values) state.values = ReadFile(FilePath());
  auto it = state.values->find(key);
  return it == state.values->end() ? std::string() : it->second;
}

void ServiceSettings::Reload() { State().values.reset(); }

void ServiceSettings::SetFileForTesting(std::string path) {
  State().overridePath = std::move(path);
  State().values.reset();
}

}  // namespace tf
