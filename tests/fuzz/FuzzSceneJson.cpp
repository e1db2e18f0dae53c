// Scene files as text: JSON with comments, the file's shape, its includes (read from the
// game's scenes folder) and its templates. Nothing is built.
#include "FuzzTarget.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::fuzz::Quiet();
  std::vector<tf::SceneIssue> errors;
  tf::SceneLoader::ParseText(std::string(TF_ASSET_DIR) + "/scenes", "fuzz.json", tf::fuzz::Text(data, size), errors);
  for (const tf::SceneIssue& e : errors) (void)e.ToString();
  tf::Log::Clear();
  return 0;
}
