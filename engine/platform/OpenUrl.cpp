/*
 * Checks a URL by hand and starts a separate program to show it. OpenUrl refuses what IsSafeUrl
 * rejects; then, under a mutex, it collects finished children and either logs the URL or spawns
 * the opener and notes its pid. The settings and the pid list sit in one process-wide OpenerState,
 * which the setters and ReapOpenUrlChildren lock too, so calls may come from several threads.
 */
#include "engine/platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

// Handed to the opener so that it inherits this process's environment; POSIX leaves this
// declaration to the program.
extern char** environ;

namespace tf {
namespace {

struct OpenerState {
  std::mutex mutex;
  bool headless = false;
  std::string program = "xdg-open";
  std::vector<pid_t> running;
};

OpenerState& State() {
  static OpenerState state;
  return state;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps a hostile URL from writing control sequences into the log.
std::string Printable(std::string_view text) {
  constexpr size_t kMaxShown = 200;
  std::string out;
  for (char c : text.substr(0, kMaxShown)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  if (text.size() > kMaxShown) out += "...";
  return out;
}

// The caller must hold state.mutex. waitpid gives 0 for a child that is still running, which keeps
// its pid in the list.
int ReapLocked(OpenerState& state) {
  std::erase_if(state.running, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // ECHILD: someone else reaped it already; nothing left to wait for either way.
    return done == pid || (done < 0 && errno == ECHILD);
  });
  return static_cast<int>(state.running.size());
}

}  // namespace

bool IsSafeUrl(std::string_view text) {
  for (char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative without the cast and be
    // refused as a control character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  size_t schemeLength = 0;
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (text.size() < scheme.size()) continue;
    bool match = true;
    for (size_t i = 0; i < scheme.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) match = false;
    }
    if (match) schemeLength = scheme.size();
  }
  if (schemeLength == 0) return false;

  std::string_view authority = text.substr(schemeLength);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // The last '@' ends the user part. The authority user@host:80 becomes host:80, which is split
  // below into host and :80.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  std::string_view host;
  std::string_view rest;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    rest = authority.substr(close + 1);
  } else {
    const size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
  }
  if (host.empty()) return false;
  if (!rest.empty()) {
    // Nothing but a port may follow the host; a colon without digits passes too.
    if (rest.front() != ':') return false;
    for (char c : rest.substr(1)) {
      if (!IsDigit(c)) return false;
    }
  }
  return true;
}

bool OpenUrl(std::string_view url) {
  if (!IsSafeUrl(url)) {
    LogWarningF("OpenURL refused an unsafe URL: \"{}\"", Printable(url));
    return false;
  }
  OpenerState& state = State();
  std::lock_guard lock(state.mutex);
  ReapLocked(state);
  if (state.headless) {
    LogInfoF("OpenURL: {}", url);
    return true;
  }
  // argv needs writable strings ending in a null, so both texts are copied into locals that
  // outlive the spawn call.
  std::string program = state.program;
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not in errno. Success means the opener was started;
  // its exit status is not examined.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    LogWarningF("OpenURL could not start {}: {}", program, std::strerror(error));
    return false;
  }
  state.running.push_back(pid);
  return true;
}

void SetOpenUrlHeadless(bool headless) {
  OpenerState& state = State();
  std::lock_guard lock(state.mutex);
  state.headless = headless;
}

void SetOpenUrlProgram(std::string program) {
  OpenerState& state = State();
  std::lock_guard lock(state.mutex);
  state.program = std::move(program);
}

int ReapOpenUrlChildren() {
  OpenerState& state = State();
  std::lock_guard lock(state.mutex);
  return ReapLocked(state);
}

}  // namespace tf
