// Reads small text assets (shader sources, word lists, JSON tables) by a name relative to the
// asset root (AssetRoot.h). Loaders of every module call it; tests point the root at a
// temporary folder.
//
// Rules: a name is a relative path with "/" separators. Empty names, absolute paths, names
// holding a NUL or a ".." component (with "/" or "\" as separator) are refused with a
// warning and nullopt, as are missing or unreadable files and directories. Bytes are
// returned unchanged (no newline translation).
#pragma once

#include "engine/platform/AssetRoot.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

std::optional<std::string> LoadTextResource(std::string_view name);

}  // namespace tf
