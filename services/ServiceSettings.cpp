/*
 * Resolves a setting by key, with a non-empty command-line value going before the JSON settings
 * file. On the first lookup that needs the file, Get passes FilePath through ReadText and
 * ParseText and keeps the resulting map; later lookups search that map. The map and the override
 * path share one process-wide state, and clearing the map is what makes the next lookup read
 * again. Read and parse failures end in a warning and an empty map.
 */
#include "services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

namespace tf {

namespace {

struct FileSettings {
  // An empty optional means "not read yet", while a present but empty map means the file gave
  // nothing. Get relies on the difference, so a missing file is not opened again at each lookup.
  std::optional<std::map<std::string, std::string, std::less<>>> values;  // empty until read
  std::string overridePath;
};

FileSettings& State() {
  static FileSettings state;
  return state;
}

// The file's text, or nullopt after a warning. Opened without blocking and checked on the open
// descriptor, so a pipe or a device never gets read.
std::optional<std::string> ReadText(const std::string& path) {
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before fstat could
  // reject it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      LogWarning("settings: cannot read " + path + " (" + std::strerror(errno) + "); no service addresses are set from it");
    }
    return std::nullopt;
  }
  struct stat st {};
  std::string text;
  std::string problem;
  if (::fstat(fd, &st) != 0) {
    problem = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    problem = "is not a regular file";
  } else if (static_cast<std::uint64_t>(st.st_size) > ServiceSettings::kMaxFileBytes) {
    problem = fmt::format("is larger than {} bytes", ServiceSettings::kMaxFileBytes);
  } else {
    // Never more than the cap, should the file grow while it is read.
    text.resize(ServiceSettings::kMaxFileBytes + 1);
    // The buffer is one byte longer than the cap so that growth shows: 1048576 bytes read is still
    // accepted, 1048577 is too large. read may return less than asked, hence the loop; zero marks
    // the end of the file.
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) problem = std::string("cannot be read (") + std::strerror(errno) + ")";
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got > ServiceSettings::kMaxFileBytes) problem = fmt::format("is larger than {} bytes", ServiceSettings::kMaxFileBytes);
    // Cuts off the unread, zero-filled tail so that the text ends at the last byte read.
    text.resize(got);
  }
  ::close(fd);
  if (!problem.empty()) {
    LogWarning("settings: " + path + " " + problem + "; no service addresses are set from it");
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::map<std::string, std::string, std::less<>> ServiceSettings::ParseText(std::string_view text,
                                                                          const std::string& path) {
  std::map<std::string, std::string, std::less<>> out;
  // The arguments mean no callback, no exceptions and comments allowed: a syntax error gives a
  // discarded value, tested below.
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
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

std::string ServiceSettings::FilePath() {
  if (!State().overridePath.empty()) return State().overridePath;
  const std::string& dir = App::options().saveDir;
  return (std::filesystem::path(dir.empty() ? DefaultSaveDir() : dir) / "settings.json").string();
}

std::string ServiceSettings::Get(std::string_view key) {
  std::string fromCommandLine = App::Setting(key);
  // An empty command-line value counts as unset, so it cannot blank out a value from the file.
  if (!fromCommandLine.empty()) return fromCommandLine;
  FileSettings& state = State();
  if (!state.values) {
    const std::string path = FilePath();
    const std::optional<std::string> text = ReadText(path);
    state.values = text ? ParseText(*text, path) : std::map<std::string, std::string, std::less<>>{};
  }
  auto it = state.values->find(key);
  return it == state.values->end() ? std::string() : it->second;
}

void ServiceSettings::Reload() { State().values.reset(); }

void ServiceSettings::SetFileForTesting(std::string path) {
  State().overridePath = std::move(path);
  State().values.reset();
}

}  // namespace tf
