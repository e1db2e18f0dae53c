// The one folder every asset is read from (scenes, materials, clips, sounds, skins, text
// resources). The executable sets it at start from FindAssetRoot; programs that never set it
// (tests, benchmarks, tools) read the build's source tree. Safe to read from any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace tf {

std::filesystem::path AssetRoot();
void SetAssetRoot(std::filesystem::path root);

// Where the game's assets are: `explicitDir` when given (--assets DIR); else the folder
// installed beside the executable (../share/twentyfold from its folder) when it holds scenes/;
// else the build's source tree. So an installed game runs from any working folder, and a
// game run from its build folder reads the checkout.
std::filesystem::path FindAssetRoot(std::string_view explicitDir, const std::filesystem::path& executableDir);

// The folder of the running executable (empty when the system does not say).
std::filesystem::path ExecutableDir();

}  // namespace tf
