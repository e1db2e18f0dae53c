// The layer registry (assets/scenes/main/layers.json): every layer named once, the names
// resolving to their numbers in the launched "Main" and in the duel scene, the game files'
// own layer names agreeing with it, and the one list of ignored layer pairs kept there alone.
#include "engine/scene/JsonDoc.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/MainSceneWorld.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tf::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScenes = "assets/scenes";
constexpr const char* kRegistry = "main/layers.json";

std::unique_ptr<JsonDoc> ReadDoc(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  JsonDoc::ParseError error;
  auto doc = JsonDoc::Parse(ss.str(), path.string(), error);
  EXPECT_TRUE(doc) << path << ":" << error.line << ": " << error.message;
  return doc;
}

// (number, name) of every layer the registry names.
std::vector<std::pair<int, std::string>> RegistryLayers() {
  std::vector<std::pair<int, std::string>> out;
  auto doc = ReadDoc(kScenes / kRegistry);
  if (!doc) return out;
  for (auto it = doc->root["layers"].begin(); it != doc->root["layers"].end(); ++it)
    out.emplace_back(std::stoi(std::string(it.key())), it.value().get<std::string>());
  return out;
}

TEST(LayerRegistry, NamesEveryLayerOnceAndHoldsTheIgnoredPairsAndNoObjects) {
  auto layers = RegistryLayers();
  ASSERT_EQ(layers.size(), 32u);
  std::set<int> numbers;
  std::set<std::string> names;
  for (auto& [n, name] : layers) {
    numbers.insert(n);
    names.insert(name);
  }
  EXPECT_EQ(numbers.size(), 32u);
  EXPECT_EQ(*numbers.begin(), 0);
  EXPECT_EQ(*numbers.rbegin(), 31);
  EXPECT_EQ(names.size(), 32u) << "World::NameToLayer needs every name once";
  // The numbers the engine and the landed games rely on.
  const std::pair<int, const char*> fixed[] = {{0, "Default"}, {1, "Goalbrawl"}, {2, "Ignore Raycast"},
                                               {5, "UI"},      {11, "Quicksum"}, {13, "Floor"},
                                               {20, "MainMenu"}, {21, "Overlay"}, {26, "Sumduel"}};
  for (auto [n, name] : fixed) EXPECT_EQ(layers[static_cast<size_t>(n)].second, name) << n;

  auto doc = ReadDoc(kScenes / kRegistry);
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->root.contains("objects"));
  EXPECT_FALSE(doc->root.contains("templates"));
  ASSERT_TRUE(doc->root.contains("settings"));
  EXPECT_TRUE(doc->root["settings"].contains("ignoreLayerCollisions"));
}

TEST(LayerRegistry, NoOtherSceneFileSetsTheIgnoredLayerPairs) {
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(kScenes)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    ++files;
    std::string rel = fs::relative(e.path(), kScenes).generic_string();
    if (rel == kRegistry) continue;
    auto doc = ReadDoc(e.path());
    if (!doc || !doc->root.is_object()) continue;
    auto settings = doc->root.find("settings");
    if (settings == doc->root.end() || !settings->is_object()) continue;
    EXPECT_FALSE(settings->contains("ignoreLayerCollisions"))
        << rel << ":" << doc->LineOf(*settings) << ": sets \"ignoreLayerCollisions\", which would replace the list in "
        << kRegistry << "; add the pairs there instead";
  }
  EXPECT_GT(files, 10);
}

// Every top-level scene that includes the registry names its layers as the registry does: a
// game file naming a layer otherwise is a load error (BadLayer) and shows up here.
TEST(LayerRegistry, EveryTopLevelSceneLoadsWithoutALayerConflict) {
  Log::SetEchoToStderr(false);
  const auto layers = RegistryLayers();
  for (const char* scene : {"Main.json", "Gearduel.json"}) {
    SCOPED_TRACE(scene);
    if (!fs::exists(kScenes / scene)) continue;  // the duel scene lands with its game
    std::vector<SceneIssue> errors;
    auto parsed = SceneLoader::Parse(kScenes.string(), scene, errors);
    ASSERT_TRUE(parsed) << FormatIssues(errors);
    ASSERT_GE(parsed->docs.size(), 2u);
    EXPECT_EQ(parsed->docs.front()->file, kRegistry) << "the registry is included first";
    World world;
    world.BeginActivationBatch();  // never ended: no game code runs
    SceneLoadOptions options;
    options.activate = false;
    SceneLoadResult r = SceneLoader::Build(world, *parsed, options);
    ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
    for (auto& [n, name] : layers) {
      EXPECT_EQ(world.NameToLayer(name), n) << name;
      EXPECT_EQ(world.LayerName(n), name);
    }
  }
}

class LayerRegistryLaunch : public GameSceneWorld {
 protected:
  LayerRegistryLaunch() : GameSceneWorld(7) {}
};

TEST_F(LayerRegistryLaunch, TheLaunchedMainKnowsEveryLayerByItsName) {
  ASSERT_FALSE(HasFatalFailure());
  for (auto& [n, name] : RegistryLayers()) EXPECT_EQ(world.NameToLayer(name), n) << name;
}

}  // namespace
}  // namespace tf::test
