// Loads and unloads scenes by name (assets/scenes/<Name>.json) into the World, as game code
// and the app ask: the engine module at order 50, reached from game code through
// SceneManager::Current(). Rules:
// - LoadScene (single): builds the new scene, then destroys the objects of every loaded scene
//   except persistent (DontDestroyOnLoad) ones, removes those scene records, and makes the
//   new scene active with its settings. New objects get Awake/OnEnable at once; the old ones
//   get their OnDisable/OnDestroy at the end of the frame. On any scene error nothing changes
//   (errors are logged and kept in lastErrors()) and null is returned; that includes code
//   that throws while the scene is built (see SceneLoader.h). Once the new scene has replaced
//   the old ones, a throw from activation or a scene-loaded listener is logged and the load
//   stands.
// - Additive loads add a scene and leave the active scene as it is. Loading a scene that is
//   already loaded additively is refused.
// - Async operations run one at a time in call order, in the module's FrameBegin: the first
//   frame reads and checks the files (progress 0.5), a later frame builds and activates
//   (progress 1, isDone). With allowSceneActivation false a load waits at progress 0.9.
//   Unloads take one frame. Unloading the last loaded scene is refused.
// - Layer collisions: when a scene loaded here becomes the active scene (a single load,
//   SetActiveScene, or the world picking another scene after an unload or a direct
//   World::SetActiveScene, seen in FrameBegin), the physics world's layer matrix is reset so
//   every pair collides, then the scene's "ignoreLayerCollisions" pairs are switched off. A
//   single load does this before the new objects' Awake, so code there (or any later
//   Physics::IgnoreLayerCollision) changes the matrix until the next activation. Additive
//   loads leave the matrix alone. Scenes this manager did not load (the world's first scene)
//   never touch it.
#pragma once

#include "engine/core/World.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

class SceneOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // True when the load or unload happened.
  bool succeeded() const { return ok_; }
  const std::vector<SceneIssue>& errors() const { return errors_; }
  const std::string& sceneName() const { return name_; }
  // The scene's handle once loaded (loads) or the unloaded handle (unloads); 0 before.
  int sceneHandle() const { return handle_; }
  // False holds a load at progress 0.9 until set back to true.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  enum class Kind { Load, Unload };
  enum class Stage { Queued, Parsed };
  Kind kind_ = Kind::Load;
  Stage stage_ = Stage::Queued;
  bool additive_ = false;
  bool done_ = false;
  bool ok_ = false;
  float progress_ = 0;
  std::string name_;
  int handle_ = 0;
  std::vector<SceneIssue> errors_;
  std::shared_ptr<ParsedScene> parsed_;
};

using SceneOperationHandle = std::shared_ptr<SceneOperation>;

class SceneManager : public WorldModule {
 public:
  explicit SceneManager(World& world) : world_(world) {}
  int ModuleOrder() const override { return 50; }

  // The scene manager of World::Current(); throws NullRefError when that world has none.
  static SceneManager& Current();
  static SceneManager* CurrentOrNull();

  // Where scene files live; default SceneLoader::DefaultScenesRoot() (read at each load).
  void SetScenesRoot(std::string root) { scenesRoot_ = std::move(root); }
  std::string scenesRoot() const;

  SceneInfo* LoadScene(const std::string& name);
  SceneInfo* LoadSceneAdditive(const std::string& name);
  SceneOperationHandle LoadSceneAsync(const std::string& name, bool additive = false);
  SceneOperationHandle UnloadSceneAsync(const std::string& name);
  SceneOperationHandle UnloadSceneAsync(int handle);

  SceneInfo* GetSceneByName(std::string_view name) { return world_.GetSceneByName(name); }
  SceneInfo& GetActiveScene() { return world_.ActiveScene(); }
  bool SetActiveScene(std::string_view name);
  int sceneCount() const { return static_cast<int>(world_.Scenes().size()); }
  // Templates of a loaded scene by name (null when unknown).
  GameObject* FindTemplate(std::string_view sceneName, std::string_view templateName) const;

  // Lets assets nothing uses drop what can be rebuilt.
  void UnloadUnusedAssets();

  const std::vector<SceneIssue>& lastErrors() const { return lastErrors_; }

  // Called after a scene is built and its objects activated.
  void AddSceneLoadedListener(std::function<void(SceneInfo& scene, bool additive)> listener) {
    loadedListeners_.push_back(std::move(listener));
  }

  void FrameBegin(World& world) override;

 private:
  SceneInfo* Finish(const ParsedScene& parsed, bool additive, std::vector<SceneIssue>& errors);
  void Report(const std::string& what, std::vector<SceneIssue> errors);
  void Advance(SceneOperation& op);
  void ApplyLayerCollisions(int handle);

  World& world_;
  std::string scenesRoot_;
  std::deque<SceneOperationHandle> queue_;
  std::vector<SceneIssue> lastErrors_;
  std::vector<std::function<void(SceneInfo&, bool)>> loadedListeners_;
  struct TemplateSet {
    int handle;
    std::vector<Ref<GameObject>> roots;
  };
  std::vector<TemplateSet> templates_;
  // Each loaded scene's ignored layer pairs, and the scene whose pairs the physics world has.
  std::map<int, std::vector<std::pair<int, int>>> ignoredLayerPairs_;
  int layerMatrixScene_ = 0;
};

}  // namespace tf
