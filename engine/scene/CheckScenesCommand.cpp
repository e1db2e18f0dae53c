// `twentyfold --check-scenes`: every scene file and every lookup the code lists, checked
// without running the game. Prints each issue on its own line; exit code 1 when any.
#include "engine/platform/App.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneChecks.h"

#include <cstdio>

namespace tf {
namespace {

int RunSceneCheck() {
  auto issues = CheckAllScenes(Assets::Root());
  for (const auto& issue : issues) std::printf("%s\n", issue.ToString().c_str());
  std::printf("scene check: %zu issue%s\n", issues.size(), issues.size() == 1 ? "" : "s");
  return issues.empty() ? 0 : 1;
}

const bool registered = RegisterAppCommand("check-scenes", RunSceneCheck);

}  // namespace
}  // namespace tf
