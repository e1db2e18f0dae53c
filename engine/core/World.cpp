// [SECTION] current world and construction
// [SECTION] frame loop
// [SECTION] objects, instantiate, destroy
// [SECTION] activation and pass lists
// [SECTION] tasks
// [SECTION] searches, layers, scenes, application events
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <typeinfo>

namespace tf {

// [SECTION] current world and construction

namespace {
// Not owned. Time and the free functions at the end act on this world, so methods that run
// callbacks point it here first and restore it afterwards.
World* gCurrent = nullptr;
}

// A new world has one active scene, so new objects have a scene to belong to, and becomes the
// current world at once.
World::World() {
  layerNames_[0] = "Default";
  layerNames_[1] = "TransparentFX";
  layerNames_[2] = "Ignore Raycast";
  layerNames_[4] = "Water";
  layerNames_[5] = "UI";
  SceneInfo s;
  s.handle = nextSceneHandle_++;
  s.name = "Untitled";
  scenes_.push_back(s);
  activeScene_ = s.handle;
  gCurrent = this;
}

World::~World() {
  // Callbacks during teardown must find this world as the current one.
  World* previous = gCurrent;
  gCurrent = this;
  // Tear down like a scene unload: disable and destroy callbacks, then free.
  for (auto& o : objects_)
    if (!o->transform_->parent() && !o->destroyed_) Destroy(o.get());
  // Invoke lets exceptions not derived from std::exception through, and one leaving a destructor
  // would end the program.
  try {
    FlushDestroyed();
  } catch (...) {
  }
  // Coroutine frames go first, while the objects they may refer to still exist; modules go last,
  // after the components.
  tasks_.clear();
  objects_.clear();
  modules_.clear();
  gCurrent = previous == this ? nullptr : previous;
}

World& World::Current() {
  if (!gCurrent) throw NullRefError("World (no current world)");
  return *gCurrent;
}
World* World::CurrentOrNull() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

// Rebuilds the call order from the owning list. Equal ModuleOrder values keep their order in
// modules_. The raw pointers here must be rebuilt whenever modules_ changes.
void World::SortModules() {
  moduleOrder_.clear();
  for (auto& m : modules_) moduleOrder_.push_back(m.get());
  std::stable_sort(moduleOrder_.begin(), moduleOrder_.end(),
                   [](WorldModule* a, WorldModule* b) { return a->ModuleOrder() < b->ModuleOrder(); });
}

// Logs a callback's std::exception with the component's type and path, so one failing component
// does not stop the others. Other exception types pass through to the caller.
void World::Invoke(Component* c, const char* what, const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogException(std::string(what) + " of " + c->TypeName() + " on " + c->transform().Path() + ": " + e.what());
  }
}

// [SECTION] frame loop

void World::Step(float realDelta) {
  // Runs one frame: clocks, fixed steps, Update, tasks, animation, LateUpdate, rendering, GUI, and
  // destruction last. Objects destroyed on the way stay allocated until the end, which keeps the
  // raw pointers in the pass lists valid during the passes.
  World* previous = gCurrent;
  gCurrent = this;
  if (realDelta < 0) realDelta = 0;
  TimeState& t = time_;
  ++t.frameCount;
  // A hitch of 0.5 s at time scale 0.5 gives an unscaled delta of about 0.333 and a scaled one of
  // about 0.167, while realtime advances by the full 0.5.
  t.unscaledDeltaTime = std::min(realDelta, t.maximumDeltaTime);
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += t.unscaledDeltaTime;
  t.realtime += realDelta;

  for (WorldModule* m : moduleOrder_) m->FrameBegin(*this);

  // Fixed steps.
  RunPendingStarts();
  // The accumulator carries the remainder over: from empty, a delta of 0.05 with a fixed step of
  // 0.02 runs two steps and leaves 0.01 for the next frame.
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  // Lets a step run when rounding left the accumulator a hair short. It can then end slightly
  // below zero, which is reset after the loop.
  const double eps = 1e-7;
  // The time scale is read again each turn, so a FixedUpdate that sets it to 0 ends the loop.
  while (t.fixedAccumulator + eps >= t.fixedDeltaTime && t.timeScale > 0) {
    // With the defaults, a frame of a third of a second owes 16 steps; eight run and the rest is
    // dropped, so fixedTime falls behind time.
    if (steps >= t.maxFixedStepsPerFrame) {
      t.fixedAccumulator = 0;  // drop the backlog rather than spiral
      break;
    }
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    // While set, Time::deltaTime() and Time::time() report the fixed clock to FixedUpdate and the
    // modules.
    t.inFixedStep = true;
    RunPass(&Component::FixedUpdate, kFixedUpdatePass);
    for (WorldModule* m : moduleOrder_) m->FixedStep(*this, t.fixedDeltaTime);
    t.inFixedStep = false;
    ++steps;
  }
  if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

  // Components that went live during the fixed steps get Start before their first Update.
  RunPendingStarts();
  RunPass(&Component::Update, kUpdatePass);
  // Tasks see what Update did this frame, and LateUpdate sees what the tasks and animation did.
  StepTasks();
  for (WorldModule* m : moduleOrder_) m->Animate(*this, t.deltaTime);
  RunPass(&Component::LateUpdate, kLateUpdatePass);
  for (WorldModule* m : moduleOrder_) m->Render(*this);
  for (WorldModule* m : moduleOrder_) m->GuiBegin(*this);
  RunPass(&Component::OnGUI, kOnGUIPass);
  for (WorldModule* m : moduleOrder_) m->GuiEnd(*this);

  RunDelayedDestroys();
  FlushDestroyed();
  for (WorldModule* m : moduleOrder_) m->FrameEnd(*this);
  // When no world was current before, this one stays current.
  gCurrent = previous ? previous : this;
}

void World::StepFrames(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Step(delta);
}

void World::RunPendingStarts() {
  // Start may bring further components live, which appends to this list; the index loop reaches
  // them in the same call.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    // A component switched off before its Start is dropped here; GoLive queues it again when it
    // comes back.
    if (!c || c->started_ || !c->live_ || c->destroyed_) continue;
    // Set before the call, so a second entry in the list or a throwing Start does not run it
    // again.
    c->started_ = true;
    Invoke(c, "Start", [c] { c->Start(); });
  }
  pendingStart_.clear();
}

void World::RunPass(Hook hook, PassList list) {
  RefreshPass();
  // Components that go live during the pass wait in added_ and join at the next RefreshPass.
  const std::vector<Component*>& pass = hookPass_[list];
  const char* what = hook == &Component::Update       ? "Update"
                     : hook == &Component::LateUpdate ? "LateUpdate"
                     : hook == &Component::FixedUpdate ? "FixedUpdate"
                                                       : "OnGUI";
  for (size_t i = 0; i < pass.size(); ++i) {
    Component* c = pass[i];
    // Checked right before each call, since an earlier callback in this pass may have disabled or
    // destroyed the component. One whose Start has not run yet is passed over.
    if (!c->live_ || c->destroyed_ || !c->started_) continue;
    try {
      (c->*hook)();
    } catch (const std::exception& e) {
      LogException(std::string(what) + " of " + c->TypeName() + " on " + c->transform().Path() + ": " + e.what());
    }
  }
}

// Brings pass_ up to date and splits it into one list per hook. pass_ stays sorted by execution
// order, then by creation sequence. listed_ means a component is in pass_ or added_, which keeps
// it from being entered twice.
void World::RefreshPass() {
  // Nothing left or joined since the last call, so the lists still hold.
  if (!passDirty_ && added_.empty()) return;
  auto dead = [](Component* c) { return !c->live_ || c->destroyed_; };
  // A component disabled and enabled again since the last refresh is live here and keeps its
  // place.
  for (Component* c : pass_)
    if (dead(c)) c->listed_ = false;
  pass_.erase(std::remove_if(pass_.begin(), pass_.end(), [](Component* c) { return !c->listed_; }), pass_.end());
  std::vector<Component*> add;
  for (Component* c : added_) {
    if (dead(c)) {
      // It died before it was ever merged; clearing the flag lets GoLive add it again later.
      c->listed_ = false;
      continue;
    }
    add.push_back(c);
  }
  added_.clear();
  auto order = [](Component* a, Component* b) {
    int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
  };
  if (!add.empty()) {
    // Only the newcomers are sorted, then merged into the sorted rest, so a few additions do not
    // cost a full sort.
    std::sort(add.begin(), add.end(), order);
    size_t mid = pass_.size();
    pass_.insert(pass_.end(), add.begin(), add.end());
    std::inplace_merge(pass_.begin(), pass_.begin() + static_cast<long>(mid), pass_.end(), order);
  }
  passDirty_ = false;
  // Entry l selects the components of hookPass_[l], so this order must match the numbering of the
  // pass constants.
  static constexpr unsigned kBits[kPassLists] = {kHookUpdate,           kHookLateUpdate,       kHookFixedUpdate,
                                                  kHookOnGUI,            kHookApplicationPause, kHookApplicationFocus,
                                                  kHookApplicationQuit};
  for (int l = 0; l < kPassLists; ++l) {
    std::vector<Component*>& list = hookPass_[l];
    list.clear();
    // Filtering in the order of pass_ leaves each hook list sorted as well.
    for (Component* c : pass_)
      if (c->hooks_ & kBits[l]) list.push_back(c);
  }
}

// [SECTION] objects, instantiate, destroy

GameObject* World::NewObject(const std::string& name) {
  auto o = std::unique_ptr<GameObject>(new GameObject(*this, name));
  GameObject* raw = o.get();
  auto t = std::make_unique<Transform>();
  t->owner_ = raw;
  t->sequence_ = nextSequence_++;
  // The transform is the first component; Instantiate counts on that when it starts copying at
  // index 1.
  raw->transform_ = t.get();
  raw->components_.push_back(std::move(t));
  raw->scene_ = activeScene_;
  // Remembers the slot in objects_, so DestroyNow can remove the object without a search.
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(o));
  AddToTagList(raw);
  return raw;
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
  GameObject* o = NewObject(name);
  if (parent) {
    // Linked directly rather than through SetParent: a new transform is dirty already and has no
    // world placement to keep.
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_);
    o->scene_ = parent->gameObject().scene_;
  }
  UpdateActivation(o);
  return o;
}

void World::AttachComponent(GameObject* object, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = object;
  raw->sequence_ = nextSequence_++;
  object->components_.push_back(std::move(c));
  ++object->componentsVersion_;
  // Inside a batch Awake is put off: the object is queued, and UpdateActivation catches up when
  // the outermost batch ends.
  if (batchDepth_ > 0) {
    batch_.push_back(object);
    return;
  }
  if (object->activeInHierarchy_) {
    raw->awoken_ = true;
    Invoke(raw, "Awake", [raw] { raw->Awake(); });
    // Awake may have disabled, destroyed or enabled the component or switched its object off, so
    // the state is read again. On an inactive object both callbacks wait for Activate.
    if (raw->enabled_ && object->activeInHierarchy_ && !raw->live_ && !raw->destroyed_) GoLive(raw);
  }
}

// Copies in phases: objects and transforms, then component ids, then the components, and
// activation last. Every id must be known before the first component is cloned, because a Ref in
// one may point to a component that is cloned later.
GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  // Collect the hierarchy parent-first.
  std::vector<const GameObject*> nodes;
  // Index of each node's parent in nodes, -1 for the root. A root with children A and B, and C
  // under A, gives nodes root, A, B, C and indices -1, 0, 0, 1, so a parent's copy exists before
  // its children's.
  std::vector<int> parentIndex;
  nodes.push_back(&original);
  parentIndex.push_back(-1);
  for (size_t i = 0; i < nodes.size(); ++i)
    for (Transform* c : nodes[i]->transform_->children_) {
      // Objects already marked for destruction are left out along with everything below them.
      if (c->gameObject().destroyed_) continue;
      nodes.push_back(&c->gameObject());
      parentIndex.push_back(static_cast<int>(i));
    }

  Object::RemapTable remap;
  std::vector<GameObject*> copies;
  copies.reserve(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const GameObject* src = nodes[i];
    GameObject* dst = NewObject(src->name_);
    dst->activeSelf_ = src->activeSelf_;
    dst->layer_ = src->layer_;
    // NewObject filed the copy under its initial tag, so a different tag has to move it to another
    // tag list.
    if (src->tag_ != dst->tag_) {
      std::string old = dst->tag_;
      dst->tag_ = src->tag_;
      OnTagChanged(dst, old);
    }
    Transform* t = dst->transform_;
    t->localPosition_ = src->transform_->localPosition_;
    t->localRotation_ = src->transform_->localRotation_;
    t->localScale_ = src->transform_->localScale_;
    if (parentIndex[i] >= 0) {
      Transform* pt = copies[static_cast<size_t>(parentIndex[i])]->transform_;
      t->parent_ = pt;
      pt->children_.push_back(t);
    }
    // Copying a Ref looks its id up through this table, so references within the hierarchy lead to
    // the copies. Ids of objects outside the hierarchy are not entered.
    remap[src->Id().Key()] = dst->Id();
    remap[src->transform_->Id().Key()] = t->Id();
    copies.push_back(dst);
  }
  // Reserve the components' ids first so references between them can be remapped.
  std::vector<std::vector<ObjectId>> reserved(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i)
    for (size_t k = 1; k < nodes[i]->components_.size(); ++k) {
      const Component* c = nodes[i]->components_[k].get();
      if (c->destroyed_) {
        // An empty entry keeps reserved[i][k - 1] in line with components_[k], as the transform at
        // index 0 has no entry.
        reserved[i].push_back({});
        continue;
      }
      ObjectId id = Object::ReserveId();
      reserved[i].push_back(id);
      remap[c->Id().Key()] = id;
    }
  Object::SetRemap(&remap);
  try {
    for (size_t i = 0; i < nodes.size(); ++i)
      for (size_t k = 1; k < nodes[i]->components_.size(); ++k) {
        const Component* src = nodes[i]->components_[k].get();
        if (src->destroyed_) continue;
        // The clone must carry the id already entered in the table, or remapped references would
        // miss it.
        Object::SetNextId(reserved[i][k - 1]);
        std::unique_ptr<Component> c = src->CloneComponent();
        if (typeid(*c) != typeid(*src))
          LogError(std::string("Instantiate: ") + src->TypeName() + " is missing TF_COMPONENT; copied as its base");
        c->owner_ = copies[i];
        c->sequence_ = nextSequence_++;
        copies[i]->components_.push_back(std::move(c));
        ++copies[i]->componentsVersion_;
      }
  } catch (...) {
    // The table is shared by all Ref copies and is a local of this call; left set, later copies
    // would use it after it is gone.
    Object::SetRemap(nullptr);
    Object::SetNextId({});
    throw;
  }
  Object::SetRemap(nullptr);
  Object::SetNextId({});

  GameObject* root = copies[0];
  root->name_ += "(Clone)";
  Transform* rt = root->transform_;
  if (parent) {
    rt->parent_ = parent;
    parent->children_.push_back(rt);
    root->scene_ = parent->gameObject().scene_;
    for (GameObject* g : copies) g->scene_ = root->scene_;
  } else {
    // Without a parent the copy takes the original's world position and rotation, so it appears in
    // the same place even when the original has a parent. The scale stays the local one.
    rt->localPosition_ = original.transform_->position();
    rt->localRotation_ = original.transform_->rotation();
  }
  rt->dirty_ = true;
  // Local values and links were written straight to the fields, past MarkDirty, so the caches are
  // invalidated by hand.
  for (GameObject* g : copies) g->transform_->dirty_ = true;
  // Callbacks start only now, when the whole hierarchy is linked and its references point to the
  // copies.
  UpdateActivation(root);
  return root;
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  // The batch holds callbacks back until the copy has been placed, so Awake and OnEnable see the
  // final position and rotation.
  BeginActivationBatch();
  GameObject* copy = nullptr;
  try {
    copy = Instantiate(original, parent);
    copy->transform_->SetPositionAndRotation(position, rotation);
  } catch (...) {
    // The batch must be closed on this path too; a depth left above zero would keep later objects
    // from activating.
    EndActivationBatch();
    throw;
  }
  EndActivationBatch();
  return copy;
}

// Marks the whole subtree destroyed at once, so passes and searches skip it, and leaves callbacks
// and freeing to FlushDestroyed. A positive delay only notes the due moment.
void World::Destroy(GameObject* object, float delay) {
  if (!object || object->destroyed_) return;
  if (delay > 0) {
    // Due in scaled time, so the wait stands still while the time scale is 0.
    delayed_.push_back({object, time_.time + delay});
    return;
  }
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyed_ = true;
    for (auto& c : g->components_) c->destroyed_ = true;
    for (Transform* ch : g->transform_->children_) stack.push_back(&ch->gameObject());
  }
  passDirty_ = true;
  // Only the top object is queued; its descendants are reached through it.
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // An object reaches its hierarchy through transform_, so a transform lives as long as its
  // object.
  if (dynamic_cast<Transform*>(component)) {
    LogError("Destroy: a Transform cannot be destroyed; destroy its object instead");
    return;
  }
  component->destroyed_ = true;
  passDirty_ = true;
  destroyComponentQueue_.push_back(component);
}

void World::RunDelayedDestroys() {
  if (delayed_.empty()) return;
  std::vector<DelayedDestroy> due;
  // Entries still waiting move to the front. Due ones, and those whose object is already gone,
  // land behind and leave the list; the Ref tells them apart below.
  auto it = std::partition(delayed_.begin(), delayed_.end(), [&](const DelayedDestroy& d) {
    return d.object && d.at > time_.time;
  });
  due.assign(it, delayed_.end());
  delayed_.erase(it, delayed_.end());
  for (auto& d : due)
    if (GameObject* g = d.object.Get()) Destroy(g);
}

void World::DestroyComponentNow(Component* c) {
  if (c->live_) {
    c->live_ = false;
    Invoke(c, "OnDisable", [c] { c->OnDisable(); });
  }
  // A component whose Awake never ran gets no OnDestroy.
  if (c->awoken_) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
  StopTasks(c);
}

// Runs the callbacks for all queued components and objects first and frees memory afterwards, so
// callbacks can still reach their neighbours. Whatever is left after 16 rounds stays queued for
// the next call.
void World::FlushDestroyed() {
  // Callbacks may destroy more; keep going until the queues stay empty.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
    // Moving the queue out sends destroys made by callbacks into a fresh one, which the next round
    // handles.
    auto components = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      DestroyComponentNow(c);
    }
    auto roots = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : roots) {
      GameObject* g = ref.Get();
      if (!g) continue;
      // Disable callbacks for the whole subtree, then destroy callbacks children first.
      std::vector<GameObject*> order{g};
      for (size_t i = 0; i < order.size(); ++i)
        for (Transform* ch : order[i]->transform_->children_) order.push_back(&ch->gameObject());
      for (GameObject* o : order) {
        o->activeInHierarchy_ = false;
        for (size_t k = 0; k < o->components_.size(); ++k) {
          Component* c = o->components_[k].get();
          if (c->live_) {
            // Cleared before the callback, so the component already counts as disabled if
            // OnDisable leads back here.
            c->live_ = false;
            Invoke(c, "OnDisable", [c] { c->OnDisable(); });
          }
        }
      }
      for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (size_t k = 0; k < (*it)->components_.size(); ++k) {
          Component* c = (*it)->components_[k].get();
          StopTasks(c);
          if (c->awoken_ && c != (*it)->transform_) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    // Everything below is free of callbacks: unlink and free.
    RefreshPass();
    // RefreshPass has just taken the dead components out of the pass lists, which hold raw
    // pointers; freeing may only follow that.
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject* o = c->owner_;
      auto& list = o->components_;
      for (size_t k = 0; k < list.size(); ++k)
        if (list[k].get() == c) {
          list.erase(list.begin() + static_cast<long>(k));
          ++o->componentsVersion_;
          break;
        }
    }
    for (auto& ref : roots) {
      // Resolved again because an earlier root may have freed it: when a parent and its child are
      // both queued, the first to go can take the other along.
      GameObject* g = ref.Get();
      if (g) DestroyNow(g, true);
    }
  }
}

void World::DestroyNow(GameObject* object, bool isRoot) {
  Transform* t = object->transform_;
  // Only the top object leaves its parent's child list; below it the parents are freed as well.
  if (isRoot && t->parent_) {
    auto& sib = t->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    t->parent_ = nullptr;
  }
  auto children = t->children_;
  for (Transform* ch : children) DestroyNow(&ch->gameObject(), false);
  RemoveFromTagList(object);
  // Read after the children are freed, because their removals can move this object to another
  // slot.
  size_t idx = object->worldIndex_;
  // The last object fills the gap: with five objects, freeing slot 1 moves slot 4 there. objects_
  // therefore does not keep creation order.
  if (idx != objects_.size() - 1) {
    std::swap(objects_[idx], objects_.back());
    objects_[idx]->worldIndex_ = idx;
  }
  objects_.pop_back();  // frees the object and its components
}

void World::BeginActivationBatch() { ++batchDepth_; }

void World::EndActivationBatch() {
  // Batches nest, and only the end of the outermost one activates anything.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  auto batch = std::move(batch_);
  batch_.clear();
  // An object may be queued several times; the awoken_ and live_ flags keep Activate from
  // repeating its callbacks.
  for (auto& ref : batch)
    if (GameObject* g = ref.Get()) UpdateActivation(g);
}

// [SECTION] activation and pass lists

void World::OnHierarchyChanged(GameObject* object) {
  UpdateActivation(object);
}

void World::UpdateActivation(GameObject* object) {
  if (batchDepth_ > 0) {
    batch_.push_back(object);
    return;
  }
  Transform* p = object->transform_->parent_;
  bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
  // Active in the hierarchy means switched on itself, under an active parent, and neither a
  // template nor marked destroyed.
  bool should = parentActive && object->activeSelf_ && !object->isTemplate_ && !object->destroyed_;
  if (should == object->activeInHierarchy_) {
    // Its own state holds, but components added inside a batch may still wait for Awake.
    if (should) Activate(object);
    return;
  }
  if (should)
    Activate(object);
  else
    Deactivate(object);
}

// Wakes an object before its children. Each component gets Awake and then OnEnable before the next
// component's turn; a disabled one gets Awake only.
void World::Activate(GameObject* object) {
  object->activeInHierarchy_ = true;
  // Callbacks may add components, which an index loop tolerates and iterators would not.
  for (size_t k = 0; k < object->components_.size(); ++k) {
    if (!object->activeInHierarchy_) return;  // a callback switched it off again
    Component* c = object->components_[k].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      if (c != object->transform_) Invoke(c, "Awake", [c] { c->Awake(); });
    }
    if (c->enabled_ && !c->live_ && object->activeInHierarchy_ && c != object->transform_) GoLive(c);
  }
  // Callbacks may add or move children, so the walk uses a copy and checks below that each child
  // still belongs to this object.
  auto children = object->transform_->children_;
  for (Transform* ch : children) {
    if (!object->activeInHierarchy_) return;
    GameObject& g = ch->gameObject();
    if (g.activeSelf_ && !g.isTemplate_ && !g.destroyed_ && ch->parent_ == object->transform_) Activate(&g);
  }
}

void World::Deactivate(GameObject* object) {
  object->activeInHierarchy_ = false;
  for (size_t k = 0; k < object->components_.size(); ++k) {
    Component* c = object->components_[k].get();
    if (c->live_) GoDead(c);
    // Tasks of disabled components stop too, since they run for as long as the object is active.
    StopTasks(c);
  }
  auto children = object->transform_->children_;
  for (Transform* ch : children) {
    GameObject& g = ch->gameObject();
    if (g.activeInHierarchy_) Deactivate(&g);
  }
}

void World::GoLive(Component* c) {
  // Set before OnEnable, so an enable change made inside the callback does not bring the component
  // live a second time.
  c->live_ = true;
  if (!c->listed_ && c->TakesFramePasses()) {
    // When the object's real class differs from the one its hook list was declared for, that list
    // may miss overrides, so it takes all the hooks. A component with no hooks stays out of the
    // passes.
    c->hooks_ = static_cast<uint8_t>(typeid(*c) == c->DeclaredType() ? c->FrameHooks() : kAllFrameHooks);
    if (c->hooks_) {
      c->listed_ = true;
      added_.push_back(c);
    }
  }
  // started_ stays set once Start has run, so enabling the component again does not queue another
  // Start.
  if (!c->started_) pendingStart_.push_back(c);
  Invoke(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::GoDead(Component* c) {
  c->live_ = false;
  // The component stays in the lists for now; the next RefreshPass removes it if it is still off.
  if (c->listed_) passDirty_ = true;
  Invoke(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::OnComponentEnabledChanged(Component* c) {
  GameObject* o = c->owner_;
  if (c == o->transform_ || c->destroyed_) return;
  // On an inactive object the change has no callback yet; Activate reads enabled_ when the object
  // comes on.
  if (!o->activeInHierarchy_) return;
  if (c->enabled_ && !c->live_) {
    if (!c->awoken_) {
      c->awoken_ = true;
      Invoke(c, "Awake", [c] { c->Awake(); });
    }
    // Awake may have switched the component off or brought it live already.
    if (c->enabled_ && !c->live_) GoLive(c);
  } else if (!c->enabled_ && c->live_) {
    GoDead(c);
  }
}

void World::OnTagChanged(GameObject* object, const std::string& /*oldTag*/) {
  RemoveFromTagList(object);  // the object still points at its old list
  AddToTagList(object);
}

void World::AddToTagList(GameObject* object) {
  auto it = tagIndex_.find(std::string_view(object->tag_));
  if (it == tagIndex_.end()) it = tagIndex_.emplace(object->tag_, WorldTagList{}).first;
  WorldTagList& list = it->second;
  // The object keeps a pointer into tagIndex_, so the map's elements must stay where they are when
  // it grows.
  object->tagList_ = &list;
  object->tagSlot_ = list.slots.size();
  list.slots.push_back(object);
}

void World::RemoveFromTagList(GameObject* object) {
  WorldTagList* list = object->tagList_;
  if (!list) return;
  object->tagList_ = nullptr;
  // Leaves a hole instead of erasing, so the slots stored in the other objects stay right.
  list->slots[object->tagSlot_] = nullptr;
  ++list->holes;
  // Squeezes once half the slots are holes: with ten slots, the fifth removal does it. That
  // spreads the cost of moving entries over many removals.
  if (list->holes * 2 < list->slots.size()) return;
  // Squeeze the holes out, keeping creation order.
  size_t n = 0;
  for (GameObject* g : list->slots)
    if (g) {
      g->tagSlot_ = n;
      list->slots[n++] = g;
    }
  list->slots.resize(n);
  list->holes = 0;
}

// [SECTION] tasks

void World::StartTask(Component* owner, Task task) {
  if (!owner || owner->destroyed_ || !owner->owner_->activeInHierarchy_) {
    LogWarning("StartCoroutine on an inactive or destroyed component is ignored");
    return;
  }
  // The task lives on the heap, so it stays put when tasks_ grows while it runs.
  auto t = std::make_unique<Task>(std::move(task));
  World* previous = gCurrent;
  gCurrent = this;
  try {
    // The task runs to its first wait inside this call, with this world current so that its waits
    // read the right clock. One that ends there is not stored.
    t->Begin();
  } catch (const std::exception& e) {
    LogException(std::string("task of ") + owner->TypeName() + ": " + e.what());
  }
  gCurrent = previous;
  if (!t->done()) tasks_.push_back({owner, std::move(t)});
}

void World::StopTasks(Component* owner) {
  // Entries are emptied, not erased, so the indices in StepTasks stay valid when a callback stops
  // tasks; the empty ones are removed at the end of StepTasks.
  for (auto& e : tasks_)
    if (e.owner.Get() == owner) e.task.reset();
}

void World::StepTasks() {
  size_t n = tasks_.size();  // tasks started now wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    auto& e = tasks_[i];
    if (!e.task) continue;
    Component* owner = e.owner.Get();
    if (!owner || owner->destroyed_ || !owner->owner_->activeInHierarchy_) {
      e.task.reset();
      continue;
    }
    try {
      // The entry is indexed afresh because the task may start others, and growth of tasks_ would
      // leave the reference e dangling.
      if (!tasks_[i].task->Step()) tasks_[i].task.reset();
    } catch (const std::exception& ex) {
      LogException(std::string("task of ") + owner->TypeName() + ": " + ex.what());
      tasks_[i].task.reset();
    }
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const TaskEntry& e) { return !e.task; }),
               tasks_.end());
}

// [SECTION] searches, layers, scenes, application events

GameObject* World::FindWithTag(std::string_view tag) const {
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return nullptr;
  // Slots are null where an object was removed or changed its tag.
  for (GameObject* g : it->second.slots)
    if (g && g->activeInHierarchy_ && !g->destroyed_) return g;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return out;
  for (GameObject* g : it->second.slots)
    if (g && g->activeInHierarchy_ && !g->destroyed_) out.push_back(g);
  return out;
}

// A name without an inner slash matches an active object at any depth, and a leading slash does
// not limit it to roots. A path starts at a root of that name; if nothing active is found below
// it, further roots of the same name are tried.
GameObject* World::Find(std::string_view nameOrPath) const {
  std::string_view path = nameOrPath;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (auto& o : objects_)
      if (o->activeInHierarchy_ && !o->destroyed_ && o->name_ == path) return o.get();
    return nullptr;
  }
  std::string_view rootName = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->transform_->parent_ || o->name_ != rootName || o->destroyed_) continue;
    Transform* t = o->transform_->Find(path.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
  }
  return nullptr;
}

// A negative handle takes roots from all scenes.
std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform_->parent_ && !o->destroyed_ && (sceneHandle < 0 || o->scene_ == sceneHandle))
      out.push_back(o.get());
  // Removals shuffle objects_, so sorting by id index gives an order that does not depend on them.
  std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->Id().index < b->Id().index; });
  return out;
}

void World::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& World::LayerName(int layer) const {
  // The function returns a reference, so an out-of-range layer needs a string that outlives the
  // call.
  static const std::string empty;
  return layer >= 0 && layer < 32 ? layerNames_[static_cast<size_t>(layer)] : empty;
}

int World::NameToLayer(std::string_view name) const {
  // Unnamed layers hold an empty string, so an empty name must not match; a name used twice gives
  // the lower layer.
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && layerNames_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

int World::CreateScene(const std::string& name) {
  SceneInfo s;
  s.handle = nextSceneHandle_++;
  s.name = name;
  scenes_.push_back(s);
  return s.handle;
}

// The pointer leads into scenes_ and holds only until a scene is added or removed.
SceneInfo* World::GetScene(int handle) {
  for (auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

SceneInfo* World::GetSceneByName(std::string_view name) {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

SceneInfo& World::ActiveScene() {
  SceneInfo* s = GetScene(activeScene_);
  // Falls back to the first scene when the active handle is gone, which needs at least one scene
  // to exist.
  return s ? *s : scenes_.front();
}

void World::SetActiveScene(int handle) {
  if (GetScene(handle)) activeScene_ = handle;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Moves the whole tree from its root, because unloading picks root objects by scene and takes
  // their children along; marking only a child would not keep it.
  Transform& root = object->transform_->root();
  std::vector<GameObject*> stack{&root.gameObject()};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = kDontDestroyOnLoadScene;
    for (Transform* c : g->transform_->children_) stack.push_back(&c->gameObject());
  }
}

void World::DestroySceneObjects(int handle) {
  // RootObjects returns its own list, and Destroy only marks and queues, so the objects are freed
  // at the next flush.
  for (GameObject* g : RootObjects(handle)) Destroy(g);
}

void World::RemoveScene(int handle) {
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.handle == handle; }),
                scenes_.end());
  // Removing the active scene makes the first remaining one active. The scene's objects are not
  // touched here.
  if (activeScene_ == handle && !scenes_.empty()) activeScene_ = scenes_.front().handle;
}

void World::SendApplicationPause(bool paused) {
  World* previous = gCurrent;
  gCurrent = this;
  RefreshPass();
  // Works on a copy, since a callback that leads to RefreshPass would rebuild the list. Unlike
  // RunPass, this also reaches components whose Start has not run yet.
  auto list = hookPass_[kPausePass];
  for (Component* c : list)
    if (c->live_ && !c->destroyed_) Invoke(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  for (WorldModule* m : moduleOrder_) m->AfterApplicationPause(*this, paused);
  gCurrent = previous ? previous : this;
}

void World::SendApplicationFocus(bool focused) {
  RefreshPass();
  auto list = hookPass_[kFocusPass];
  for (Component* c : list)
    if (c->live_ && !c->destroyed_) Invoke(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void World::SendApplicationQuit() {
  World* previous = gCurrent;
  gCurrent = this;
  RefreshPass();
  auto list = hookPass_[kQuitPass];
  for (Component* c : list)
    if (c->live_ && !c->destroyed_) Invoke(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  // Modules follow the components, so they see what the quit callbacks changed.
  for (WorldModule* m : moduleOrder_) m->AfterApplicationQuit(*this);
  gCurrent = previous ? previous : this;
}

// Short forms.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  // Like the other short forms, throws NullRefError when no world is current.
  return World::Current().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return World::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) { World::Current().Destroy(object, delay); }
void Destroy(Component* component) { World::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace tf
