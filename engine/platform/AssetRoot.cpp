/*
 * Guards one process-wide path with a mutex and picks a folder by explicit choice, executable
 * location or build tree. Finding a folder stores nothing; a caller must pass the result to
 * SetAssetRoot.
 */
#include "engine/platform/AssetRoot.h"

#include <mutex>
#include <system_error>

#ifndef TF_INSTALLED_ASSETS
#define TF_INSTALLED_ASSETS "../share/twentyfold"
#endif

namespace tf {
namespace {

struct RootState {
  std::mutex mutex;
  std::filesystem::path root = TF_ASSET_DIR;
};

RootState& State() {
  // Built on first use, so code running during static initialisation can already ask for the root.
  static RootState state;
  return state;
}

}  // namespace

std::filesystem::path AssetRoot() {
  RootState& state = State();
  std::lock_guard lock(state.mutex);
  return state.root;
}

void SetAssetRoot(std::filesystem::path root) {
  RootState& state = State();
  std::lock_guard lock(state.mutex);
  state.root = std::move(root);
}

std::filesystem::path FindAssetRoot(std::string_view explicitDir, const std::filesystem::path& executableDir) {
  if (!explicitDir.empty()) return std::filesystem::path(explicitDir);
  std::error_code ec;
  if (!executableDir.empty()) {
    const std::filesystem::path installed = (executableDir / TF_INSTALLED_ASSETS).lexically_normal();
    // With the error_code overload a missing or unreadable folder gives false instead of throwing.
    if (std::filesystem::is_directory(installed / "scenes", ec)) return installed;
  }
  return TF_ASSET_DIR;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace tf
