/*
 * One table, built on first use and indexed by the enum's value, serves both directions: key to
 * name by index, name to key by a linear search.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace tf {
namespace {

const std::array<std::string, kKeyCodeCount>& Names() {
  static const std::array<std::string, kKeyCodeCount> names = [] {
    std::array<std::string, kKeyCodeCount> n;
    n[int(KeyCode::None)] = "None";
    n[int(KeyCode::Escape)] = "Escape";
    n[int(KeyCode::Return)] = "Return";
    n[int(KeyCode::Space)] = "Space";
    n[int(KeyCode::Backspace)] = "Backspace";
    n[int(KeyCode::Tab)] = "Tab";
    n[int(KeyCode::LeftArrow)] = "LeftArrow";
    n[int(KeyCode::RightArrow)] = "RightArrow";
    n[int(KeyCode::UpArrow)] = "UpArrow";
    n[int(KeyCode::DownArrow)] = "DownArrow";
    // Letters and digits are filled by offset, so A to Z and Alpha0 to Alpha9 must stay contiguous
    // and in order in the enum.
    for (int i = 0; i < 26; ++i) n[int(KeyCode::A) + i] = std::string(1, char('A' + i));
    for (int i = 0; i < 10; ++i) n[int(KeyCode::Alpha0) + i] = "Alpha" + std::to_string(i);
    n[int(KeyCode::LeftShift)] = "LeftShift";
    n[int(KeyCode::RightShift)] = "RightShift";
    return n;
  }();
  return names;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  if (i < 0 || i >= kKeyCodeCount) return "None";
  // The view points into the static table, so callers may keep it.
  return Names()[i];
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  const auto& names = Names();
  // Starting at 1 leaves out None.
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (names[i] == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace tf
