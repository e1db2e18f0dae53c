// The one place that names the game's font files: the DejaVu family, which the Debian package
// fonts-dejavu-core installs (scripts/setup-deps). Fonts are not copied into the game's
// assets; a font of the same name under assets/fonts/ is found first (Font::FindFontFile).
#pragma once

#include <string>
#include <string_view>

namespace tf::FontFiles {

inline constexpr std::string_view kSystemFolder = "/usr/share/fonts/truetype/dejavu/";
inline constexpr std::string_view kRegular = "DejaVuSans";
inline constexpr std::string_view kBold = "DejaVuSans-Bold";

// The system file of the regular or the bold face.
inline std::string SystemFile(bool bold) {
  return std::string(kSystemFolder) + std::string(bold ? kBold : kRegular) + ".ttf";
}

}  // namespace tf::FontFiles
