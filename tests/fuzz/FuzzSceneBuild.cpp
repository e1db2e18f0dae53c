// A scene file parsed and built into a world of its own with every component type the game
// registers, as --check-scenes builds it: field readers, asset loaders, references, templates,
// repeats and the object limit. No game code runs (the objects are never awoken).
#include "FuzzTarget.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::fuzz::Quiet();
  std::vector<tf::SceneIssue> errors;
  auto parsed =
      tf::SceneLoader::ParseText(std::string(TF_ASSET_DIR) + "/scenes", "fuzz.json", tf::fuzz::Text(data, size), errors);
  if (parsed) {
    tf::World world;
    world.BeginActivationBatch();  // never ended: nothing is awoken
    tf::SceneLoadOptions options;
    options.activate = false;
    options.maxObjects = 5000;  // the real scenes build about 2,200; more only slows the search
    tf::SceneLoadResult result = tf::SceneLoader::Build(world, *parsed, options);
    if (!result.ok && result.errors.empty()) tf::fuzz::Broken();  // a failure must say why
  }
  tf::Log::Clear();
  return 0;
}
