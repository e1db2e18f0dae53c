// Where the game reads its assets from: --assets when given, else the folder installed beside
// the executable, else the build's source tree.
#include "engine/platform/AssetRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace tf {
namespace {

namespace fs = std::filesystem;

TEST(AssetRootTest, ExplicitFolderThenInstalledBesideTheProgramThenTheSourceTree) {
  const fs::path base = fs::temp_directory_path() / ("tf_asset_root_" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "installed/bin");
  fs::create_directories(base / "installed/share/twentyfold/scenes");
  fs::create_directories(base / "bare/bin");
  fs::create_directories(base / "bare/share/twentyfold");  // no scenes/: not the game's assets

  struct Case {
    const char* what;
    std::string explicitDir;
    fs::path executableDir;
    fs::path expected;
  };
  const Case cases[] = {
      {"--assets wins", "/opt/assets", base / "installed/bin", "/opt/assets"},
      {"installed beside the program", "", base / "installed/bin", base / "installed/share/twentyfold"},
      {"a share folder without scenes", "", base / "bare/bin", TF_ASSET_DIR},
      {"a program whose folder is unknown", "", fs::path(), TF_ASSET_DIR},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAssetRoot(c.explicitDir, c.executableDir), c.expected) << c.what;
  fs::remove_all(base);
}

}  // namespace
}  // namespace tf
