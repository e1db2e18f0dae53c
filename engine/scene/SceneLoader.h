// Builds World objects from scene files (assets/scenes/<Name>.json). The scene manager calls
// it for LoadScene; the scene checks and tests call it directly. File format (JSON, comments
// allowed):
//   {"format": 1, "name": "Main",
//    "includes": ["main/goalbrawl.json"],        // relative to the scenes folder, built first
//    "layers": {"8": "Balls"},                   // layer names (world-wide)
//    "settings": {"ambientColor": ..., "ambientIntensity": 1, "fog": false, "fogColor": ...,
//                 "fogDensity": 0.01, "gravity": [0,-9.81,0],
//                 "ignoreLayerCollisions": [[8, 9], ["Balls", "Balls"]]},
//    "objects": [ object, ... ],                 // root objects
//    "templates": [ object, ... ]}               // kept out of the live scene
// Settings: a later file's value replaces an included file's, key by key.
//   "ignoreLayerCollisions" lists layer pairs that do not collide, each a number 0-31 or a layer
//   name (this scene's "layers" included); a bad layer is BadLayer, an entry that is not a pair
//   WrongValueType. The scene manager gives the physics world this matrix whenever the scene
//   becomes the active scene (see SceneManager.h).
// An object: {"name", "tag", "layer" (0-31 or a layer name), "active", "position",
//   "rotation" (Euler degrees), "scale" (list or one number), "components", "children": [...]}.
//   "components": {"Type": {fields}} with a list of field objects when a type repeats, or a
//   list [{"type": "Type", fields...}] ("type" there names the type). "enabled": false in a component's fields disables it
//   (unless the type has its own "enabled" field).
// Instances: {"template": "Ball", "name", "position", ...} builds the template's content in
//   place. Its "components" merge into the template's ("Type" is the first of that type,
//   "Type#2" the second; a type the template lacks is added); "children" are added after the
//   template's; "overrides": {"Child/Path": {object keys and "components" to merge}} changes
//   objects inside. References inside a template to its own objects ("@Ball/Mesh") point into
//   each instance; World::Instantiate remaps the template object's references the same way.
// Repeats: {"repeat": 9, "name": "Lamp{i}", "position": p, "step": d} builds 9 objects at
//   p + i*d; "{i}" is replaced in every string inside (the innermost repeat wins).
// Size: one scene (its includes, templates, instances and repeats counted) builds at most
//   kMaxSceneObjects objects (100,000; the game's "Main" builds about 2,200). A repeat that
//   would pass the limit, or the object that does, is a TooManyObjects error at its file:line,
//   so nested repeats cannot run the machine out of memory.
// References: "@Root/Child" (object) or "@Root/Child:Type" / "@Root/Child:Type#2" (component)
//   from the scene root, across every included file; template roots are roots too. Objects
//   outside the scene (other loaded scenes, persistent objects) are found when the scene has
//   no such path. "@Path" alone in a component reference field takes the first component of
//   the field's type; "@Path:Base" with the field's own (base) type name takes the first
//   component of a derived type. They are written after the whole scene is built.
// Errors: every error is collected with file:line; with any error nothing stays in the world
//   (built objects are destroyed, layer names restored, the activation batch closed).
//   Code that throws while the scene is built (a field setter, an asset loader, a component's
//   constructor) stops the build with one BuildException error naming the object and field it
//   was reading. Awake and OnEnable run after the build, when the batch ends; the world logs
//   what they throw and the scene stays.
// Includes: each file is read once per scene; a repeated include is skipped, a cycle is an error.
#pragma once

#include "engine/core/World.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/JsonDoc.h"
#include "engine/scene/SceneError.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tf {

// A scene file with its includes, read and checked for shape but not built.
struct ParsedScene {
  std::string scenesRoot;
  std::string file;  // the top file, relative to scenesRoot
  std::string name;  // "name" of the top file, else the file's stem
  // Build order: a file's includes come before it; the top file is last.
  std::vector<std::unique_ptr<JsonDoc>> docs;
  struct Template {
    const JsonNode* node = nullptr;
    const JsonDoc* doc = nullptr;
  };
  std::map<std::string, Template, std::less<>> templates;
};

inline constexpr size_t kMaxSceneObjects = 100000;

struct SceneLoadOptions {
  // False leaves the built objects waiting in the world's activation batch (the caller ends
  // it); used by checks that must not run game code.
  bool activate = true;
  // The most objects the scene may build (tests and the fuzz targets use less).
  size_t maxObjects = kMaxSceneObjects;
};

struct SceneLoadResult {
  bool ok = false;
  std::vector<SceneIssue> errors;
  // Of a scene that loaded: fields left empty because their asset is broken (BrokenAsset).
  std::vector<SceneIssue> warnings;
  std::string name;
  std::vector<GameObject*> roots;      // live root objects in file order
  std::vector<GameObject*> templates;  // template roots
  // Every built object by its path (templates included).
  std::unordered_map<std::string, GameObject*> objects;
  SceneSettings settings;
  bool hasSettings = false;
  // "ignoreLayerCollisions": each pair once, lower layer first, in file order.
  std::vector<std::pair<int, int>> ignoredLayerPairs;

  GameObject* Find(const std::string& path) const;
};

// The "settings" section's fields.
const FieldTable<SceneSettings>& SceneSettingsTable();

class SceneLoader {
 public:
  // Assets::Root() + "/scenes".
  static std::string DefaultScenesRoot();

  // Reads `file` (relative to scenesRoot) and its includes. Null when anything is wrong.
  static std::shared_ptr<ParsedScene> Parse(const std::string& scenesRoot, const std::string& file,
                                            std::vector<SceneIssue>& errors);
  // The same from text; `file` names it in messages, includes still come from scenesRoot.
  static std::shared_ptr<ParsedScene> ParseText(const std::string& scenesRoot, const std::string& file,
                                                std::string_view text, std::vector<SceneIssue>& errors);

  // Builds into the world's active scene, inside an activation batch.
  static SceneLoadResult Build(World& world, const ParsedScene& scene, const SceneLoadOptions& options = {});

  // Parse + Build.
  static SceneLoadResult Load(World& world, const std::string& scenesRoot, const std::string& file,
                              const SceneLoadOptions& options = {});
};

}  // namespace tf
