// The engine's log: info, warning, error and exception lines, written to stderr and kept in
// an in-memory sink that tests read. Game code logs through the free functions below.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  // The in-memory sink holds every line since the last Clear (capped, oldest dropped).
  static const std::vector<LogLine>& Lines();
  static void Clear();
  // True when some line of that level (any level when omitted) contains the text.
  static bool Contains(std::string_view text);
  static bool Contains(LogLevel level, std::string_view text);
  static int Count(std::string_view text);

  // Tests switch stderr off to keep their output readable; the sink always records.
  static void SetEchoToStderr(bool echo);
};

inline void LogInfo(std::string_view text) { Log::Write(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log::Write(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log::Write(LogLevel::Error, text); }
inline void LogException(std::string_view text) { Log::Write(LogLevel::Exception, text); }

template <typename... Args>
void LogInfoF(fmt::format_string<Args...> f, Args&&... args) {
  Log::Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarningF(fmt::format_string<Args...> f, Args&&... args) {
  Log::Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogErrorF(fmt::format_string<Args...> f, Args&&... args) {
  Log::Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace tf
