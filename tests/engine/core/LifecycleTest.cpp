/*
 * Drives a World by hand, one Step at a time, and checks which component callbacks run and in what
 * order. Recorder components append "id.callback" entries to the shared Calls() list, so most
 * tests compare whole sequences. Within a frame these show start, fixed steps, update and late
 * update, with marked objects destroyed at the end. Other tests check tag and path searches
 * against the same activity rules, and the hooks group uses its own list to show that a hook is
 * called on the types that override it.
 */
#include "Recorder.h"

#include "engine/core/Log.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tf::test {
namespace {

using Strings = std::vector<std::string>;

// Each test gets a fresh World because the fixture is built anew, but the call list and the log
// outlive it and have to be cleared here.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    Log::SetEchoToStderr(false);
    Log::Clear();
  }
  World world;
};

TEST_F(LifecycleTest, AddingToActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
  GameObject* g = world.CreateObject("a");
  AddRecorder(g, "a");
  EXPECT_EQ(Calls(), (Strings{"a.awake", "a.enable"}));
  world.Step(1.0f / 60);
  // There is no fixed step: 1/60 s is about 0.0167, less than the 0.02 one step needs.
  EXPECT_EQ(Calls(), (Strings{"a.awake", "a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, FixedStepsRunAsTheAccumulatorHolds) {
  GameObject* g = world.CreateObject("a");
  AddRecorder(g, "a");
  Calls().clear();
  world.Step(0.05f);  // 2 fixed steps of 0.02, 0.01 carried
  // Start comes before the first fixed step, not just before the first update, and the next frame
  // doesn't repeat it.
  EXPECT_EQ(Calls(), (Strings{"a.start", "a.fixed", "a.fixed", "a.update", "a.late"}));
  Calls().clear();
  world.Step(0.01f);  // carried 0.01 + 0.01 = one more step
  EXPECT_EQ(Calls(), (Strings{"a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeUntilActivationAndEnableRunsOnEveryActivation) {
  GameObject* parent = world.CreateObject("p");
  parent->SetActive(false);
  // The child itself is active; only its parent holds it back.
  GameObject* child = world.CreateObject("c", &parent->transform());
  AddRecorder(child, "c");
  world.Step(1.0f / 60);
  EXPECT_TRUE(Calls().empty());
  parent->SetActive(true);
  EXPECT_EQ(Calls(), (Strings{"c.awake", "c.enable"}));
  parent->SetActive(false);
  // Switched off and on before a frame has run. Awake isn't repeated, enable is, and the start
  // still pending must run just once.
  parent->SetActive(true);
  EXPECT_EQ(Calls(), (Strings{"c.awake", "c.enable", "c.disable", "c.enable"}));
  world.Step(1.0f / 60);
  EXPECT_EQ(Calls().back(), "c.late");
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "c.start"), 1);
}

TEST_F(LifecycleTest, ComponentEnabledFlagIsSeparateFromObjectActivity) {
  GameObject* g = world.CreateObject("a");
  Recorder* r = AddRecorder(g, "a");
  r->SetEnabled(false);
  world.Step(1.0f / 60);
  // Adding the recorder already ran awake and enable. It was disabled before the first frame, so
  // start has not run and must wait until it is enabled again.
  EXPECT_EQ(Calls(), (Strings{"a.awake", "a.enable", "a.disable"}));
  g->SetActive(false);
  g->SetActive(true);  // still disabled: no enable
  EXPECT_EQ(Calls().size(), 3u);
  r->SetEnabled(true);
  world.Step(1.0f / 60);
  // One fixed step appears although the component has been enabled for one frame only. The world
  // collected time while it was off: 2/60 is about 0.033, enough for one step of 0.02.
  EXPECT_EQ(Calls(), (Strings{"a.awake", "a.enable", "a.disable", "a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
  // Added after "first" but with a lower order, so it must run ahead of it. The two recorders with
  // the default order keep the order in which they were created.
  struct Early : Recorder {
    TF_COMPONENT(Early)
   public:
    int ExecutionOrder() const override { return -10; }
  };
  GameObject* g = world.CreateObject("a");
  AddRecorder(g, "first");
  // Must be set before AddComponent, as the new component takes its id from this static. It is
  // changed again afterwards so that "early" doesn't stay behind.
  Recorder::nextId = "early";
  g->AddComponent<Early>();
  Recorder::nextId = "r";
  AddRecorder(world.CreateObject("b"), "second");
  Calls().clear();
  world.Step(1.0f / 60);
  Strings updates;
  for (auto& c : Calls())
    if (c.ends_with(".update")) updates.push_back(c);
  EXPECT_EQ(updates, (Strings{"early.update", "first.update", "second.update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefsReadNullAfter) {
  GameObject* g = world.CreateObject("a");
  g->SetTag("Ball");
  Recorder* r = AddRecorder(g, "a");
  Ref<GameObject> ref = g;
  Ref<Recorder> rref = r;
  world.Step(1.0f / 60);
  Calls().clear();
  world.Destroy(g);
  world.Destroy(g);  // twice is safe
  EXPECT_TRUE(ref);  // still there this frame
  EXPECT_EQ(world.FindWithTag("Ball"), nullptr);  // but already left out of searches
  world.Step(1.0f / 60);
  EXPECT_EQ(Calls(), (Strings{"a.disable", "a.destroy"}));  // no update once marked
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  // The Ref notices that its target is gone and throws. The raw pointers g and r dangle by now and
  // must not be used.
  EXPECT_THROW(rref->id, NullRefError);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  GameObject* g = world.CreateObject("a");
  Ref<GameObject> ref = g;
  // Half a second is 30 frames of 1/60 s. The object must still be there after 29 and be gone
  // after 31, which leaves a frame for rounding in the summed time.
  world.Destroy(g, 0.5f);
  world.StepFrames(29);
  EXPECT_TRUE(ref);
  world.StepFrames(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyInsideUpdateStopsLaterCallbacksThatFrame) {
  struct Killer : Component {
    TF_COMPONENT(Killer)
   public:
    GameObject* victim = nullptr;
    void Update() override { World::Current().Destroy(victim); }
  };
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b");
  // Killer's object is created first, so its update comes before b's. By then b has had its start
  // this frame, but it gets neither update nor late update, and its disable and destroy wait for
  // the end of the frame.
  a->AddComponent<Killer>()->victim = b;
  AddRecorder(b, "b");
  Calls().clear();
  world.Step(1.0f / 60);
  EXPECT_EQ(Calls(), (Strings{"b.start", "b.disable", "b.destroy"}));
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndFrameGoesOn) {
  struct Thrower : Component {
    TF_COMPONENT(Thrower)
   public:
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Created before the recorder, so the exception is thrown ahead of the recorder's update in the
  // same pass. Ending with "a.late" shows that the frame went on to its later phases.
  world.CreateObject("t")->AddComponent<Thrower>();
  AddRecorder(world.CreateObject("a"), "a");
  Calls().clear();
  world.Step(1.0f / 60);
  EXPECT_TRUE(Log::Contains(LogLevel::Exception, "boom"));
  EXPECT_EQ(Calls().back(), "a.late");
}

TEST_F(LifecycleTest, TemplatesAreNeverActiveFoundOrUpdated) {
  GameObject* t = world.CreateObject("tmpl");
  // Set before the recorder is added; on an active object, adding it would run awake at once.
  t->SetTemplate(true);
  t->SetTag("Ball");
  AddRecorder(t, "t");
  world.Step(1.0f / 60);
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(t->activeInHierarchy());
  EXPECT_EQ(world.FindWithTag("Ball"), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ActivationBatchHoldsAwakeUntilClosed) {
  world.BeginActivationBatch();
  GameObject* p = world.CreateObject("p");
  Recorder* r = AddRecorder(p, "p");
  r->id = "p2";  // set after adding: Awake must see it
  GameObject* c = world.CreateObject("c", &p->transform());
  AddRecorder(c, "c");
  EXPECT_TRUE(Calls().empty());
  world.EndActivationBatch();
  // The parent comes before the child, and each component gets its enable right after its awake,
  // not after all the awakes.
  EXPECT_EQ(Calls(), (Strings{"p2.awake", "p2.enable", "c.awake", "c.enable"}));
}

TEST_F(LifecycleTest, FindByTagNameAndPath) {
  GameObject* root = world.CreateObject("Main");
  GameObject* child = world.CreateObject("Menu", &root->transform());
  GameObject* leaf = world.CreateObject("Tile", &child->transform());
  leaf->SetTag("MainController");
  EXPECT_EQ(world.FindWithTag("MainController"), leaf);
  // A search on the world starts with the name of a root object. On a transform, as below, the
  // path starts with a child and leaves out the object's own name.
  EXPECT_EQ(world.Find("Main/Menu/Tile"), leaf);
  EXPECT_EQ(root->transform().Find("Menu/Tile"), &leaf->transform());
  EXPECT_EQ(root->transform().Find("Menu/Nope"), nullptr);
  // Only the middle object is switched off, yet the tag search no longer finds the leaf below it.
  child->SetActive(false);
  EXPECT_EQ(world.FindWithTag("MainController"), nullptr);
  EXPECT_EQ(root->transform().Find("Menu/Tile"), &leaf->transform());  // paths include inactive
}

// Tag lists after churn: objects are created, destroyed (some with children), re-tagged and
// switched off in rounds; every search must agree with a plain model of who holds which tag,
// in the order they took it.
TEST_F(LifecycleTest, TagSearchesAgreeWithAModelThroughManyCreatesDestroysAndRetags) {
  const std::vector<std::string> tags = {"Ball", "Coin", "Untagged"};
  struct Entry {
    Ref<GameObject> object;
    std::string tag;
    uint64_t joined = 0;  // when it took its tag: searches list objects in that order
  };
  std::vector<Entry> model;
  // Raised before each use, so no two entries share a joined value and the sort below has no ties.
  uint64_t clock = 0;
  uint32_t seed = 12345;
  // A small generator with a fixed seed, so each run makes the same choices and a failure can be
  // repeated. The shift drops the lowest bits, which repeat with very short periods in this kind
  // of generator.
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 60; ++i) {
      Transform* parent = nullptr;
      if (!model.empty() && next(4) == 0)
        if (GameObject* p = model[next(static_cast<uint32_t>(model.size()))].object.Get()) parent = &p->transform();
      GameObject* g = world.CreateObject("o", parent);
      std::string tag = tags[next(3)];
      // Untagged objects are left as created: having no tag set must make them show up under
      // "Untagged" by itself.
      if (tag != "Untagged") g->SetTag(tag);
      model.push_back({g, tag, ++clock});
    }
    for (Entry& e : model)
      if (e.object && next(10) < 4) world.Destroy(e.object.Get());
    for (Entry& e : model)
      if (e.object && !e.object->isDestroyed() && next(10) == 0) {
        std::string tag = tags[next(3)];
        // Keeping the same tag must not count as joining again, so the object holds its place in
        // the order.
        if (tag == e.tag) continue;
        e.object->SetTag(tag);
        e.tag = tag;
        e.joined = ++clock;
      }
    // Flips the object's own flag only. The model stores no activity; the comparison asks
    // activeInHierarchy, so an object below an inactive parent is left out as well.
    for (Entry& e : model)
      if (e.object && !e.object->isDestroyed() && next(20) == 0) e.object->SetActive(!e.object->activeSelf());
    world.Step(1.0f / 60);  // frees what was destroyed (children go with their parents)
    // Has to follow the step, because a Ref stays valid until the end of the frame. It also drops
    // children that were destroyed with their parent without being picked themselves.
    std::erase_if(model, [](const Entry& e) { return !e.object; });
    // Re-tagged entries got a new joined value and are out of place until sorted.
    std::sort(model.begin(), model.end(), [](const Entry& a, const Entry& b) { return a.joined < b.joined; });
    for (const std::string& tag : tags) {
      std::vector<GameObject*> expected;
      for (const Entry& e : model)
        if (e.tag == tag && e.object->activeInHierarchy()) expected.push_back(e.object.Get());
      ASSERT_EQ(world.FindGameObjectsWithTag(tag), expected) << "tag " << tag << " after round " << round;
      EXPECT_EQ(world.FindWithTag(tag), expected.empty() ? nullptr : expected.front()) << "tag " << tag;
    }
  }
  // Inactive objects are missing from the searches but still exist, so the count is compared with
  // the whole model.
  EXPECT_EQ(world.ObjectCount(), model.size());
}

TEST_F(LifecycleTest, PauseAndQuitReachLiveComponents) {
  // Records 1 for pause, 0 for resume and 9 for quit. No frame is stepped in this test, so the
  // signals must arrive at once, even before start.
  struct Pauser : Component {
    TF_COMPONENT(Pauser)
   public:
    std::vector<int> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? 1 : 0); }
    void OnApplicationQuit() override { seen.push_back(9); }
  };
  auto* p = world.CreateObject("p")->AddComponent<Pauser>();
  world.SendApplicationPause(true);
  world.SendApplicationPause(false);
  world.SendApplicationQuit();
  EXPECT_EQ(p->seen, (std::vector<int>{1, 0, 9}));
}

// Each hook is called only on the types that override it; these are the ways a type can come by
// an override (or seem to) that must not lose a call.
namespace hooks {
std::vector<std::string>& Seen() {
  static std::vector<std::string> s;
  return s;
}
// Overrides nothing, so its mask must be empty.
struct Plain : Component {
  TF_COMPONENT(Plain)
};
struct LateOnly : Component {
  TF_COMPONENT(LateOnly)
 public:
  void LateUpdate() override { Seen().push_back("late.late"); }
};
// An abstract base overrides; the concrete type names none itself.
struct Base : Component {
  // TypeName() gives the concrete type, so one shared body leaves a different entry for FromBase
  // and for Hiding.
  void Update() override { Seen().push_back(TypeName() + std::string(".update")); }
  void OnGUI() override { Seen().push_back(TypeName() + std::string(".gui")); }
};
struct FromBase : Base {
  TF_COMPONENT(FromBase)
};
// Its own Update(int) hides the hook its base overrides.
struct Hiding : Base {
  TF_COMPONENT(Hiding)
 public:
  void Update(int) {}
};
// Keeps the hook visible beside an overload, as a component stepped by hand does.
struct Overloaded : Component {
  TF_COMPONENT(Overloaded)
 public:
  using Component::Update;
  // An overload, not an override. It must neither set the update bit nor be called by the frame.
  void Update(float) { Seen().push_back("overloaded.step"); }
};
// Derived from a component without a TF_COMPONENT of its own.
struct Unmarked : LateOnly {
  // The marker it inherits belongs to LateOnly, which has no update. The added override must still
  // be called, along with the inherited late update.
  void Update() override { Seen().push_back("unmarked.update"); }
};
// The override is private, which must not hide it from the detection.
struct Focused : Component {
  TF_COMPONENT(Focused)
 private:
  void OnApplicationFocus(bool f) override { Seen().push_back(f ? "focused.in" : "focused.out"); }
};
}  // namespace hooks

TEST_F(LifecycleTest, EachHookReachesEveryTypeThatOverridesItAndNoOther) {
  using namespace hooks;
  struct Case {
    unsigned mask;
    unsigned expected;
  };
  // The masks are read from temporaries that belong to no world, so they depend on the type alone.
  // Unmarked is not in this table; its calls are checked in the sequence below.
  const Case cases[] = {
      {Plain().FrameHooks(), 0u},
      {LateOnly().FrameHooks(), kHookLateUpdate},
      {FromBase().FrameHooks(), kHookUpdate | kHookOnGUI},
      {Hiding().FrameHooks(), kHookUpdate | kHookOnGUI},
      {Overloaded().FrameHooks(), 0u},
      {Focused().FrameHooks(), kHookApplicationFocus},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].mask, cases[i].expected) << "case " << i;

  Seen().clear();
  GameObject* g = world.CreateObject("g");
  g->AddComponent<Plain>();
  g->AddComponent<LateOnly>();
  g->AddComponent<FromBase>();
  g->AddComponent<Hiding>();
  g->AddComponent<Overloaded>();
  g->AddComponent<Focused>();
  g->AddComponent<Unmarked>();
  world.Step(1.0f / 60);
  world.SendApplicationFocus(false);
  // Calls are grouped by phase first and by order of adding within a phase. "late.late" appears
  // twice, once from LateOnly and once from Unmarked, which inherits it. The focus message was
  // sent after the step, so it comes last.
  EXPECT_EQ(Seen(), (Strings{"FromBase.update", "Hiding.update", "unmarked.update", "late.late", "late.late",
                             "FromBase.gui", "Hiding.gui", "focused.out"}));

  // Destroying a plain component and disabling one that is called leave the others in order.
  world.Destroy(g->GetComponent<Plain>());
  // Carries out the deferred destroy of Plain. Its calls are then cleared so that only the next
  // frame is compared.
  world.Step(1.0f / 60);
  Seen().clear();
  g->AddComponent<Plain>();
  g->GetComponent<FromBase>()->SetEnabled(false);
  world.Step(1.0f / 60);
  EXPECT_EQ(Seen(), (Strings{"Hiding.update", "unmarked.update", "late.late", "late.late", "Hiding.gui"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
  GameObject* g = world.CreateObject("a");
  AddRecorder(g, "a");
  world.Step(1.0f / 60);
  Time::SetTimeScale(0);
  Calls().clear();
  double t0 = world.time().time;
  world.StepFrames(10);
  // Compared exactly: at scale zero each frame adds nothing, so there is no rounding to allow for.
  EXPECT_EQ(world.time().time, t0);
  // The frame before the pause left 1/60 s waiting, less than a fixed step, and scaled time adds
  // no more to it.
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.fixed"), 0);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.update"), 10);
  EXPECT_GT(world.time().unscaledTime, 10.0 / 60 - 1e-6);
  // The scale is set through a static call, so it is put back to 1 for whatever runs next.
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace tf::test
