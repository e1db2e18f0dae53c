/*
 * Vets a resource name as plain text before any disk access, then joins it to the asset root and
 * reads the whole file.
 */
#include "engine/platform/TextResource.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace tf {
namespace {

bool IsAcceptableName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\' ||
      name.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // Whole components are compared: "a/../b" is refused, "a..b" passes. The bound includes size()
  // because a trailing separator leaves an empty last component.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Control bytes become '?', so a refused name cannot split the log line; UTF-8 bytes pass.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return out;
}

}  // namespace

std::optional<std::string> LoadTextResource(std::string_view name) {
  if (!IsAcceptableName(name)) {
    LogWarningF("Text resource refused: bad name \"{}\"", Printable(name));
    return std::nullopt;
  }
  const std::filesystem::path path = AssetRoot() / std::filesystem::path(std::string(name));
  std::error_code ec;
  // The error_code overload makes a failed lookup read as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    LogWarningF("Text resource not found: {}", path.string());
    return std::nullopt;
  }
  std::string text;
  if (!ReadWholeFile(path.string(), text)) {
    LogWarningF("Text resource unreadable: {}", path.string());
    return std::nullopt;
  }
  return text;
}

}  // namespace tf
