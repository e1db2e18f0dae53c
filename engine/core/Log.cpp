/*
 * Keeps log lines in one process-wide list and answers text searches by scanning it from the
 * oldest line. Each write stores the line first and then, if echo is on, prints it to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace tf {
namespace {

constexpr size_t kMaxLines = 10000;

std::vector<LogLine>& Sink() {
  static std::vector<LogLine> lines;
  return lines;
}

bool& Echo() {
  static bool echo = true;
  return echo;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& lines = Sink();
  // At 10000 lines the oldest 1000 go in one batch, so the cost of shifting the rest is paid once
  // per 1000 writes.
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 10);
  lines.push_back({level, std::string(text)});
  // The length is passed explicitly because a string_view need not end in a null character.
  if (Echo()) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

const std::vector<LogLine>& Log::Lines() { return Sink(); }
void Log::Clear() { Sink().clear(); }

bool Log::Contains(std::string_view text) {
  for (const auto& l : Sink())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool Log::Contains(LogLevel level, std::string_view text) {
  for (const auto& l : Sink())
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

int Log::Count(std::string_view text) {
  int n = 0;
  for (const auto& l : Sink())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

void Log::SetEchoToStderr(bool echo) { Echo() = echo; }

}  // namespace tf
