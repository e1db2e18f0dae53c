// The World owns every object of a run and drives the frame loop:
//   [Frame]    input and app events (modules' FrameBegin)
//   [Fixed]    as many fixed steps as the accumulator holds, capped: FixedUpdate, then the
//              modules' FixedStep (one physics step with its trigger and contact callbacks)
//   [Update]   pending Start calls, Update in execution order, then frame-stepped tasks
//   [Animate]  modules' Animate (animator state enter/exit callbacks fire here)
//   [Late]     LateUpdate
//   [Render]   modules' Render (cameras by depth)
//   [GUI]      modules' GuiBegin, OnGUI of components, modules' GuiEnd
//   [End]      delayed destroys that are due, deferred destroys, modules' FrameEnd
// Rules kept by the loop:
// - Activation callbacks run at once (SetActive, AddComponent, SetEnabled), parent before
//   children, component by component (Awake then OnEnable). Pass lists are refreshed only at
//   the start of a pass, so a component enabled during a pass first runs in the next pass.
// - Destroy marks at once (left out of searches and passes) and frees at the end of the frame.
// - A callback that throws is logged as an exception; the frame goes on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tf {

class World;

// An engine subsystem hooked into the frame loop (physics, animation, rendering, input ...).
class WorldModule {
 public:
  virtual ~WorldModule() = default;
  // Lower runs first within each phase.
  virtual int ModuleOrder() const { return 0; }
  virtual void FrameBegin(World&) {}
  virtual void FixedStep(World&, float /*dt*/) {}
  virtual void Animate(World&, float /*dt*/) {}
  virtual void Render(World&) {}
  virtual void GuiBegin(World&) {}
  virtual void GuiEnd(World&) {}
  virtual void FrameEnd(World&) {}
  // After every component's pause or quit handler.
  virtual void AfterApplicationPause(World&, bool /*paused*/) {}
  virtual void AfterApplicationQuit(World&) {}
};

// Lighting and physics settings that belong to a scene; the active scene's apply.
struct SceneSettings {
  Color ambientColor{0.5f, 0.5f, 0.5f, 1};
  float ambientIntensity = 1;
  bool fogEnabled = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  Vector3 gravity{0, -9.81f, 0};
};

struct SceneInfo {
  int handle = 0;
  std::string name;
  bool loaded = true;
  SceneSettings settings;
};

// The objects of one tag in creation order. Each object knows its list and its slot, so a
// destroy or a tag change clears one slot instead of searching the list; freed slots are
// squeezed out once they are half the list, so searches never walk mostly holes.
struct WorldTagList {
  std::vector<GameObject*> slots;  // null: a freed slot
  size_t holes = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that static accessors (Time, GameObject::Find ...) read. The newest World
  // becomes current; destroying it clears the pointer.
  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  // --- frame loop
  // Runs one frame of `realDelta` seconds (clamped to maximumDeltaTime).
  void Step(float realDelta);
  void StepFrames(int frames, float delta = 1.0f / 60.0f);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  // --- objects
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  // Deep copy of a template or live object: hierarchy, components with their fields, tags,
  // layers. References inside the copied hierarchy point into the copy. The root is named
  // name + "(Clone)". Without a parent it keeps the original's world placement; with one it
  // keeps the original's local values under that parent.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  template <typename T>
  T* Instantiate(const T& component, Transform* parent = nullptr);

  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);
  // Frees everything marked (also done at the end of each frame).
  void FlushDestroyed();

  // While a batch is open, activation is held back; closing it activates every object made or
  // changed inside it, parents first (scene loads use this so Awake sees every field set).
  void BeginActivationBatch();
  void EndActivationBatch();

  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view nameOrPath) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Root objects of a scene (every scene when handle < 0), templates included.
  std::vector<GameObject*> RootObjects(int sceneHandle = -1) const;
  size_t ObjectCount() const { return objects_.size(); }

  // --- layers (0-31) and their names
  void SetLayerName(int layer, std::string name);
  const std::string& LayerName(int layer) const;
  int NameToLayer(std::string_view name) const;  // -1 when unknown

  // --- scenes (the scene manager fills these; objects belong to the active scene)
  int CreateScene(const std::string& name);
  SceneInfo* GetScene(int handle);
  SceneInfo* GetSceneByName(std::string_view name);
  const std::vector<SceneInfo>& Scenes() const { return scenes_; }
  SceneInfo& ActiveScene();
  void SetActiveScene(int handle);
  // Marked objects survive single-mode scene loads.
  void DontDestroyOnLoad(GameObject* object);
  static constexpr int kDontDestroyOnLoadScene = -1;
  void DestroySceneObjects(int handle);
  void RemoveScene(int handle);

  // --- application events
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- modules
  template <typename T, typename... Args>
  T* AddModule(Args&&... args);
  template <typename T>
  T* GetModule() const {
    auto it = moduleIndex_.find(std::type_index(typeid(T)));
    return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- internal, used by GameObject, Component and Transform
  void OnHierarchyChanged(GameObject* object);
  void OnComponentEnabledChanged(Component* c);
  void OnTagChanged(GameObject* object, const std::string& oldTag);
  void StartTask(Component* owner, Task task);
  void StopTasks(Component* owner);
  void AttachComponent(GameObject* object, std::unique_ptr<Component> c);

 private:
  using Hook = void (Component::*)();
  void UpdateActivation(GameObject* object);
  void Activate(GameObject* object);
  void Deactivate(GameObject* object);
  void GoLive(Component* c);
  void GoDead(Component* c);
  void RefreshPass();
  void RunPendingStarts();
  // The pass lists: every listed component (pass_) and, for each hook, those whose type overrides
  // it, in pass order.
  enum PassList { kUpdatePass, kLateUpdatePass, kFixedUpdatePass, kOnGUIPass, kPausePass, kFocusPass, kQuitPass,
                  kPassLists };
  void RunPass(Hook hook, PassList list);
  void StepTasks();
  void RunDelayedDestroys();
  void DestroyNow(GameObject* object, bool isRoot);
  void DestroyComponentNow(Component* c);
  void Invoke(Component* c, const char* what, const std::function<void()>& f);
  GameObject* NewObject(const std::string& name);
  void SortModules();

  TimeState time_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void AddToTagList(GameObject* object);
  void RemoveFromTagList(GameObject* object);
  std::unordered_map<std::string, WorldTagList, TagHash, std::equal_to<>> tagIndex_;
  std::array<std::string, 32> layerNames_;

  std::vector<Component*> pass_;
  std::array<std::vector<Component*>, kPassLists> hookPass_;
  std::vector<Component*> added_;
  bool passDirty_ = false;
  std::vector<Ref<Component>> pendingStart_;
  uint64_t nextSequence_ = 1;

  struct TaskEntry {
    Ref<Component> owner;
    std::unique_ptr<Task> task;
  };
  std::vector<TaskEntry> tasks_;

  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at;
  };
  std::vector<DelayedDestroy> delayed_;

  int batchDepth_ = 0;
  std::vector<Ref<GameObject>> batch_;

  std::vector<SceneInfo> scenes_;
  int activeScene_ = 0;
  int nextSceneHandle_ = 1;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<WorldModule>> modules_;
  std::vector<WorldModule*> moduleOrder_;
  std::unordered_map<std::type_index, WorldModule*> moduleIndex_;
};

template <typename T>
T* World::Instantiate(const T& component, Transform* parent) {
  GameObject* copy = Instantiate(component.gameObject(), parent);
  // Same position in the component list as the original.
  const auto& src = component.gameObject().components();
  for (size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == &component) return static_cast<T*>(copy->components()[i].get());
  return nullptr;
}

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (auto& o : objects_) {
    if (o->destroyed_ || o->isTemplate_) continue;
    if (!includeInactive && !o->activeInHierarchy_) continue;
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (o->destroyed_ || o->isTemplate_) continue;
    if (!includeInactive && !o->activeInHierarchy_) continue;
    for (auto& c : o->components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <typename T, typename... Args>
T* World::AddModule(Args&&... args) {
  auto m = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = m.get();
  moduleIndex_[std::type_index(typeid(T))] = raw;
  modules_.push_back(std::move(m));
  SortModules();
  return raw;
}

// Short forms for game code, on the current world.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace tf
