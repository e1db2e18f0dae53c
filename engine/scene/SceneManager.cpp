/*
 * Turns load and unload requests into changes to the world's scenes. Direct loads parse the file
 * and run Finish at once; queued requests wait in queue_ until FrameBegin has Advance move the
 * front one a step, and a queued load ends in the same Finish. Per-scene data, the ignored layer
 * pairs and the template roots, is kept by scene handle, so code that removes a scene has to drop
 * its entries too. Failures go through Report, which logs them and replaces lastErrors_.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Asset.h"

#include <algorithm>

namespace tf {

TF_REGISTER_MODULE(SceneManager, 50, [](World& w, const ModuleContext&) { w.AddModule<SceneManager>(w); });

SceneManager& SceneManager::Current() {
  SceneManager* m = CurrentOrNull();
  if (!m) throw NullRefError("SceneManager (the current world has no scene manager module)");
  return *m;
}

SceneManager* SceneManager::CurrentOrNull() {
  World* w = World::CurrentOrNull();
  return w ? w->GetModule<SceneManager>() : nullptr;
}

// Evaluated at every parse, so a load still waiting in the queue uses the root set when its turn
// comes.
std::string SceneManager::scenesRoot() const {
  return scenesRoot_.empty() ? SceneLoader::DefaultScenesRoot() : scenesRoot_;
}

void SceneManager::Report(const std::string& what, std::vector<SceneIssue> errors) {
  for (const SceneIssue& e : errors) LogError(what + ": " + e.ToString());
  lastErrors_ = std::move(errors);
}

// Builds the parsed scene into a fresh world scene, then either swaps out the old scenes or hands
// the active role back. A null return from the duplicate check or the build leaves the reasons in
// errors.
SceneInfo* SceneManager::Finish(const ParsedScene& parsed, bool additive, std::vector<SceneIssue>& errors) {
  // Compares the scene's own name from the parsed file, which can differ from the requested file
  // name. A single load skips the check, so reloading the current scene works: old and new share a
  // name briefly and are told apart by handle.
  if (additive && world_.GetSceneByName(parsed.name)) {
    SceneIssue i;
    i.id = SceneError::DuplicatePath;
    i.file = parsed.file;
    i.message = "scene \"" + parsed.name + "\" is loaded already";
    errors.push_back(std::move(i));
    return nullptr;
  }
  int previousActive = world_.ActiveScene().handle;
  int handle = world_.CreateScene(parsed.name);
  // Roots belong to the active scene when created.
  world_.SetActiveScene(handle);
  SceneLoadOptions options;
  // Keeps the activation batch open past the build, so the old scenes, layer matrix and template
  // list are settled before EndActivationBatch below lets the new objects wake.
  options.activate = false;
  SceneLoadResult result = SceneLoader::Build(world_, parsed, options);
  if (!result.ok) {
    // The previous scene is made active again before the half-made one is removed.
    world_.SetActiveScene(previousActive);
    world_.RemoveScene(handle);
    errors = std::move(result.errors);
    return nullptr;
  }
  for (const SceneIssue& w : result.warnings) LogWarning("scene " + parsed.name + ": " + w.ToString());
  SceneInfo* scene = world_.GetScene(handle);
  scene->settings = result.settings;
  // Stored even when the list is empty: having an entry is what marks a scene as loaded here, and
  // it lets a scene without pairs still reset the matrix.
  ignoredLayerPairs_[handle] = std::move(result.ignoredLayerPairs);
  if (additive) {
    world_.SetActiveScene(previousActive);
  } else {
    // Handles are gathered first because RemoveScene changes the list being walked.
    std::vector<int> old;
    for (const SceneInfo& s : world_.Scenes())
      if (s.handle != handle) old.push_back(s.handle);
    for (int h : old) {
      world_.DestroySceneObjects(h);
      world_.RemoveScene(h);
      ignoredLayerPairs_.erase(h);
    }
    templates_.clear();
    world_.SetActiveScene(handle);
    ApplyLayerCollisions(handle);
    scene = world_.GetScene(handle);
  }
  TemplateSet set{handle, {}};
  for (GameObject* t : result.templates) set.roots.emplace_back(t);
  templates_.push_back(std::move(set));
  // The old scenes are gone by now, so what throws from here on is logged, not undone.
  try {
    world_.EndActivationBatch();
  } catch (...) {
    LogException("LoadScene " + parsed.name + ": activating the new objects threw");
  }
  // Looked up again by handle, here and after each listener, because game code run by activation
  // or a listener may have unloaded the scene; the remaining listeners are then skipped.
  scene = world_.GetScene(handle);
  if (scene) {
    for (auto& listener : loadedListeners_) {
      try {
        listener(*scene, additive);
      } catch (const std::exception& e) {
        LogException("LoadScene " + parsed.name + ": a scene-loaded listener threw: " + e.what());
      }
      scene = world_.GetScene(handle);
      if (!scene) break;
    }
  }
  return world_.GetScene(handle);
}

SceneInfo* SceneManager::LoadScene(const std::string& name) {
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::Parse(scenesRoot(), name + ".json", errors);
  SceneInfo* scene = parsed ? Finish(*parsed, false, errors) : nullptr;
  if (!scene) Report("LoadScene " + name, std::move(errors));
  return scene;
}

SceneInfo* SceneManager::LoadSceneAdditive(const std::string& name) {
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::Parse(scenesRoot(), name + ".json", errors);
  SceneInfo* scene = parsed ? Finish(*parsed, true, errors) : nullptr;
  if (!scene) Report("LoadSceneAdditive " + name, std::move(errors));
  return scene;
}

SceneOperationHandle SceneManager::LoadSceneAsync(const std::string& name, bool additive) {
  auto op = std::make_shared<SceneOperation>();
  op->kind_ = SceneOperation::Kind::Load;
  op->additive_ = additive;
  op->name_ = name;
  queue_.push_back(op);
  return op;
}

SceneOperationHandle SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneOperation>();
  op->kind_ = SceneOperation::Kind::Unload;
  op->name_ = name;
  queue_.push_back(op);
  return op;
}

// The name is taken now, for messages; the handle decides which scene goes. Setting it after
// queueing is fine because the queue shares the operation and is only read in FrameBegin.
SceneOperationHandle SceneManager::UnloadSceneAsync(int handle) {
  SceneInfo* s = world_.GetScene(handle);
  auto op = UnloadSceneAsync(s ? s->name : std::string());
  op->handle_ = handle;
  return op;
}

bool SceneManager::SetActiveScene(std::string_view name) {
  SceneInfo* s = world_.GetSceneByName(name);
  if (!s) return false;
  world_.SetActiveScene(s->handle);
  if (ignoredLayerPairs_.count(s->handle)) ApplyLayerCollisions(s->handle);
  return true;
}

// Resets before applying, so pairs from the previous scene don't linger. With pairs (8,9) and
// (8,8), everything collides again except those two. The handle is recorded even without a physics
// world, so FrameBegin doesn't retry every frame.
void SceneManager::ApplyLayerCollisions(int handle) {
  layerMatrixScene_ = handle;
  PhysicsWorld* physics = world_.GetModule<PhysicsWorld>();
  if (!physics) return;
  physics->ResetLayerCollisions();
  auto it = ignoredLayerPairs_.find(handle);
  if (it == ignoredLayerPairs_.end()) return;
  for (auto [a, b] : it->second) physics->SetLayerCollision(a, b, false);
}

GameObject* SceneManager::FindTemplate(std::string_view sceneName, std::string_view templateName) const {
  for (const TemplateSet& set : templates_) {
    SceneInfo* s = world_.GetScene(set.handle);
    if (!s || s->name != sceneName) continue;
    // A root whose object is gone yields null and is passed over.
    for (const Ref<GameObject>& r : set.roots)
      if (GameObject* g = r.Get(); g && g->name() == templateName) return g;
  }
  return nullptr;
}

void SceneManager::UnloadUnusedAssets() { Assets::FreeUnused(); }

// Moves at most one operation one step per frame. A load held by allowSceneActivation stays at the
// front and blocks those behind it.
void SceneManager::FrameBegin(World&) {
  // The world may have made another scene active (an unload, game code calling the world).
  auto follow = [this] {
    int active = world_.ActiveScene().handle;
    if (active != layerMatrixScene_ && ignoredLayerPairs_.count(active)) ApplyLayerCollisions(active);
  };
  follow();
  if (queue_.empty()) return;
  // A copy of the shared pointer keeps the operation alive after pop_front. Requests queued by
  // game code during Advance go to the back, so the front is still this one.
  SceneOperationHandle op = queue_.front();
  Advance(*op);
  if (op->done_) queue_.pop_front();
  // Checked again because the step may have changed the active scene, for example by unloading it.
  follow();
}

// A load takes at least two calls: the first parses and moves Queued to Parsed, a later one
// builds. An unload or a failure finishes in the call that meets it.
void SceneManager::Advance(SceneOperation& op) {
  auto finish = [&](bool ok) {
    op.ok_ = ok;
    op.done_ = true;
    op.progress_ = 1;
    // Report gets a copy, so the caller can still read the errors from the operation.
    if (!ok) Report(std::string(op.kind_ == SceneOperation::Kind::Load ? "LoadSceneAsync " : "UnloadSceneAsync ") + op.name_,
                    op.errors_);
  };
  if (op.kind_ == SceneOperation::Kind::Unload) {
    SceneInfo* s = op.handle_ ? world_.GetScene(op.handle_) : world_.GetSceneByName(op.name_);
    if (!s) {
      SceneIssue i;
      i.id = SceneError::MissingFile;
      i.message = "no loaded scene \"" + op.name_ + "\"";
      op.errors_.push_back(std::move(i));
      return finish(false);
    }
    if (world_.Scenes().size() <= 1) {
      SceneIssue i;
      i.id = SceneError::BadFormat;
      i.message = "the last loaded scene cannot be unloaded";
      op.errors_.push_back(std::move(i));
      return finish(false);
    }
    // Saved before removal, since the cleanup below needs the handle once the scene record is
    // gone.
    op.handle_ = s->handle;
    world_.DestroySceneObjects(s->handle);
    world_.RemoveScene(s->handle);
    ignoredLayerPairs_.erase(op.handle_);
    templates_.erase(std::remove_if(templates_.begin(), templates_.end(),
                                    [&](const TemplateSet& t) { return t.handle == op.handle_; }),
                     templates_.end());
    return finish(true);
  }
  if (op.stage_ == SceneOperation::Stage::Queued) {
    op.parsed_ = SceneLoader::Parse(scenesRoot(), op.name_ + ".json", op.errors_);
    if (!op.parsed_) return finish(false);
    op.stage_ = SceneOperation::Stage::Parsed;
    op.progress_ = op.allowSceneActivation ? 0.5f : 0.9f;
    return;
  }
  // Read every frame, so clearing the flag after parsing still holds the load, moving progress
  // from 0.5 to 0.9.
  if (!op.allowSceneActivation) {
    op.progress_ = 0.9f;
    return;
  }
  SceneInfo* scene = Finish(*op.parsed_, op.additive_, op.errors_);
  // Releases the parsed documents whether or not the build worked, as callers may keep the
  // operation for long.
  op.parsed_.reset();
  if (!scene) return finish(false);
  op.handle_ = scene->handle;
  finish(true);
}

}  // namespace tf
