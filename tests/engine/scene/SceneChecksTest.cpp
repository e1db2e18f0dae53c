// The project-wide scene check: every top-level scene and every listed lookup.
#include "engine/core/Log.h"
#include "engine/scene/SceneChecks.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

// A folder of scenes with known mistakes goes through CheckAllScenes, and the issues it returns
// are compared with a table, entry by entry and in order. Another World is alive during the call,
// which shows that the check leaves it current and empty afterwards.
TEST(SceneChecks, ReportsSceneErrorsAndMissingLookups) {
  Log::SetEchoToStderr(false);
  World outer;
  auto issues = CheckAllScenes(std::string(TF_SOURCE_DIR) + "/tests/fixtures/scenes/checkroot");
  Log::SetEchoToStderr(true);
  EXPECT_EQ(World::CurrentOrNull(), &outer) << "the caller's world stays current";
  EXPECT_EQ(outer.ObjectCount(), 0u);

  // Rows follow the order in which the check reports, since issues[i] is compared with
  // expected[i].
  struct Expected {
    SceneError id;
    const char* file;
    int line;
    const char* mentions;
  } expected[] = {
      {SceneError::DanglingReference, "Broken.json", 4, "@Nowhere"},
      {SceneError::LookupFailed, "checks/main.json", 4, "Stage/Plates"},
      {SceneError::LookupFailed, "checks/main.json", 5, "Nobody"},
      {SceneError::UnknownAsset, "checks/main.json", 6, "Diamond"},
      {SceneError::LookupFailed, "checks/main.json", 6, "Sprocket"},
      {SceneError::LookupFailed, "checks/main.json", 7, "outro"},
      {SceneError::LookupFailed, "checks/main.json", 7, "no state query is registered for Probe"},
      {SceneError::MissingFile, "checks/main.json", 9, "Missing"},
  };
  // The sizes must match before the loop, which runs to issues.size() and would read past the
  // table if there were extra issues.
  ASSERT_EQ(issues.size(), std::size(expected)) << FormatIssues(issues);
  for (size_t i = 0; i < issues.size(); ++i) {
    SCOPED_TRACE(issues[i].ToString());
    EXPECT_EQ(issues[i].id, expected[i].id);
    EXPECT_EQ(issues[i].file, expected[i].file);
    EXPECT_EQ(issues[i].line, expected[i].line);
    EXPECT_NE(issues[i].ToString().find(expected[i].mentions), std::string::npos);
  }
}

// A folder that does not exist gives an empty list, not a MissingFile issue.
TEST(SceneChecks, AProjectWithoutScenesIsClean) {
  EXPECT_TRUE(CheckAllScenes(std::string(TF_SOURCE_DIR) + "/tests/fixtures/scenes/no-such-folder").empty());
}

}  // namespace
}  // namespace tf
