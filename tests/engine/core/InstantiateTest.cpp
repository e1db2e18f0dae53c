/*
 * Checks what a copy made by World::Instantiate shares with its source and what it gets of its
 * own. Linker holds one field for each way a value can be carried over, and the first test
 * compares them after copying. The others follow the callbacks through the shared Calls() list,
 * the position with and without a parent, and the number of live objects once copies are
 * destroyed.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

namespace tf::test {
namespace {

// Covers single references, references in a list, a reference to itself, a plain value and a
// transient one.
class Linker : public Component {
  TF_COMPONENT(Linker)
 public:
  Ref<GameObject> target;         // inside the hierarchy: remapped
  Ref<GameObject> outside;        // outside: kept
  std::vector<Ref<Transform>> list;
  Ref<Linker> self;
  int value = 0;
  // Not carried over: the source holds 42 and the copy starts from 0.
  Transient<int> cache;
};

TEST(InstantiateTest, CopiesHierarchyAndRemapsReferencesIntoTheCopy) {
  World world;
  GameObject* other = world.CreateObject("Other");
  GameObject* tmpl = world.CreateObject("Ball");
  tmpl->SetTemplate(true);
  tmpl->SetTag("Ball");
  tmpl->SetLayer(8);
  GameObject* child = world.CreateObject("Body", &tmpl->transform());
  child->transform().SetLocalPosition({0, 1, 0});
  auto* l = tmpl->AddComponent<Linker>();
  l->target = child;
  l->outside = other;
  // One entry points to a child and one to the root, so remapping has to reach list elements and
  // cover the whole copied hierarchy.
  l->list = {&child->transform(), &tmpl->transform()};
  l->self = l;
  l->value = 7;
  *l->cache = 42;

  GameObject* copy = world.Instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Ball(Clone)");
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->tag(), "Ball");
  EXPECT_EQ(copy->layer(), 8);
  auto* cl = copy->GetComponent<Linker>();
  ASSERT_NE(cl, nullptr);
  Transform* copyChild = copy->transform().Find("Body");
  ASSERT_NE(copyChild, nullptr);
  EXPECT_EQ(cl->target.Get(), &copyChild->gameObject());
  EXPECT_EQ(cl->outside.Get(), other);
  ASSERT_EQ(cl->list.size(), 2u);
  EXPECT_EQ(cl->list[0].Get(), copyChild);
  EXPECT_EQ(cl->list[1].Get(), &copy->transform());
  EXPECT_EQ(cl->self.Get(), cl);
  EXPECT_EQ(cl->value, 7);
  EXPECT_EQ(*cl->cache, 0);
  // Source and copy carry the same tag and the source was created first. The copy is found because
  // templates are left out of searches.
  EXPECT_EQ(world.FindWithTag("Ball"), copy);
  // The template is untouched.
  EXPECT_EQ(l->target.Get(), child);
}

TEST(InstantiateTest, AwakeRunsInsideInstantiateWhenActiveElseOnFirstActivation) {
  World world;
  Calls().clear();
  GameObject* tmpl = world.CreateObject("T");
  tmpl->SetTemplate(true);
  // Nothing is recorded here, since a template isn't active. The calls checked below are therefore
  // the copy's alone.
  AddRecorder(tmpl, "t");
  world.Instantiate(*tmpl);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"t.awake", "t.enable"}));

  Calls().clear();
  GameObject* inactive = world.CreateObject("I");
  AddRecorder(inactive, "i");
  inactive->SetActive(false);
  // The recorder joined an active object, so its own awake, enable and disable are in the list by
  // now and must be dropped. The copy takes over the inactive state and stays silent until it is
  // activated.
  Calls().clear();
  GameObject* copy = world.Instantiate(*inactive);
  EXPECT_TRUE(Calls().empty());
  copy->SetActive(true);
  // The copy is a new component: it awakes of its own.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"i.awake", "i.enable"}));
}

TEST(InstantiateTest, PlacementUnderParentKeepsLocalValuesAndAtRootKeepsWorld) {
  World world;
  GameObject* holder = world.CreateObject("Holder");
  holder->transform().SetPosition({10, 0, 0});
  GameObject* tmpl = world.CreateObject("T", &holder->transform());
  tmpl->transform().SetLocalPosition({1, 2, 3});
  GameObject* parent = world.CreateObject("P");
  parent->transform().SetPosition({0, 5, 0});

  // The local position (1, 2, 3) is kept and the parent at (0, 5, 0) is added, giving (1, 7, 3).
  // The source's holder no longer counts.
  GameObject* under = world.Instantiate(*tmpl, &parent->transform());
  EXPECT_EQ(under->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(under->transform().position(), Vector3(1, 7, 3));

  // With no parent the world position is kept instead: holder (10, 0, 0) plus local (1, 2, 3).
  GameObject* atRoot = world.Instantiate(*tmpl);
  EXPECT_EQ(atRoot->transform().position(), Vector3(11, 2, 3));

  GameObject* placed = world.Instantiate(*tmpl, Vector3(4, 4, 4), IdentityQuat());
  EXPECT_EQ(placed->transform().position(), Vector3(4, 4, 4));
}

TEST(InstantiateTest, InstantiateAndDestroyLeaveNoIdsBehind) {
  // Taken before the world exists and compared after its block ends, so the world's own objects
  // are gone by then too.
  size_t before = Object::LiveCount();
  {
    World world;
    GameObject* tmpl = world.CreateObject("T");
    for (int i = 0; i < 5; ++i) world.CreateObject("c" + std::to_string(i), &tmpl->transform());
    tmpl->AddComponent<Linker>();
    for (int i = 0; i < 10; ++i) world.Destroy(world.Instantiate(*tmpl));
    // Destroy only marks objects; the step frees the ten copies of six objects each. The source
    // and its five children remain.
    world.Step(1.0f / 60);
    EXPECT_EQ(world.ObjectCount(), 6u);
  }
  EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
}  // namespace tf::test
