// Field tables and the component registry: kinds deduced from member types, base fields,
// enums, nested records, and lookups by name.
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"

#include <gtest/gtest.h>

namespace fieldtest {

enum class Wrap { Once, Loop, PingPong };

// Empty on purpose: only its type name matters, for the asset kind of the gem field.
struct Gem : tf::Asset {};

// A record rather than a component: it has no component base, but describes its members through
// the same kind of static Fields function.
struct Slot {
  std::string label;
  int count = 0;
  static void Fields(tf::FieldTable<Slot>& t) {
    t.Add("label", &Slot::label);
    t.Add("count", &Slot::count);
  }
};

class BaseThing : public tf::Component {
  TF_COMPONENT(BaseThing)
 public:
  float speed = 1;
  bool flag = false;
  static void Fields(tf::FieldTable<BaseThing>& t) {
    t.Add("speed", &BaseThing::speed);
    t.Add("flag", &BaseThing::flag);
  }
};

// Has members of many kinds, so that one table can exercise scalars, enums, lists, records,
// references and assets, along with two inherited fields.
class DerivedThing : public BaseThing {
  TF_COMPONENT(DerivedThing)
 public:
  Wrap wrap = Wrap::Once;
  std::vector<Wrap> wraps;
  std::vector<Slot> slots;
  Slot main;
  tf::Ref<tf::GameObject> target;
  tf::Ref<BaseThing> other;
  std::shared_ptr<Gem> gem;
  std::vector<tf::Vector3> points;
  tf::Quaternion turn{1, 0, 0, 0};
  static void Fields(tf::FieldTable<DerivedThing>& t) {
    // Called first so that the inherited fields take the first positions in the table.
    t.Base<BaseThing>();
    // The member is declared in BaseThing, so this pointer has the type float BaseThing::*, and
    // Add has to accept that for a derived table.
    t.Add("speed", &DerivedThing::speed);  // re-declared: replaces, keeps position
    // C++ can't list an enum's names at run time, so each name is given with its value.
    t.AddEnum("wrap", &DerivedThing::wrap, {{"Once", Wrap::Once}, {"Loop", Wrap::Loop}, {"PingPong", Wrap::PingPong}});
    t.AddEnum("wraps", &DerivedThing::wraps, {{"Once", Wrap::Once}, {"Loop", Wrap::Loop}});
    t.Add("slots", &DerivedThing::slots);
    t.Add("main", &DerivedThing::main);
    t.Add("target", &DerivedThing::target);
    t.Add("other", &DerivedThing::other);
    t.Add("gem", &DerivedThing::gem);
    t.Add("points", &DerivedThing::points);
    t.Add("turn", &DerivedThing::turn);
  }
};

TF_REGISTER_COMPONENT(BaseThing);
// Written with its namespace, yet registered under the bare name, which is how the tests look it
// up.
TF_REGISTER_COMPONENT(fieldtest::DerivedThing);
// Records are looked up through FindRecord, apart from the components.
TF_REGISTER_RECORD(Slot);

}  // namespace fieldtest

namespace tf {
namespace {

using fieldtest::DerivedThing;

TEST(FieldTable, KindsAreDeducedFromMemberTypes) {
  const FieldTableBase* t = ComponentRegistry::FindFields("DerivedThing");
  ASSERT_NE(t, nullptr);
  struct Case {
    const char* field;
    FieldKind kind;
  } cases[] = {
      {"speed", FieldKind::Float},        {"flag", FieldKind::Bool},           {"wrap", FieldKind::Enum},
      {"wraps", FieldKind::List},         {"slots", FieldKind::List},          {"main", FieldKind::Record},
      {"target", FieldKind::ObjectRef},   {"other", FieldKind::ComponentRef},  {"gem", FieldKind::Asset},
      {"points", FieldKind::List},        {"turn", FieldKind::Quaternion},
  };
  for (const Case& c : cases) {
    const FieldInfo* f = t->FindField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    EXPECT_EQ(f->type->kind, c.kind) << c.field;
  }
  // A list describes its items through element, which has a kind of its own, so the nested type
  // has to be checked separately.
  EXPECT_EQ(t->FindField("wraps")->type->element->kind, FieldKind::Enum);
  EXPECT_EQ(t->FindField("slots")->type->element->kind, FieldKind::Record);
  // Type names are kept without their namespace, the same form the registry uses.
  EXPECT_EQ(t->FindField("other")->type->refTarget, "BaseThing");
  EXPECT_EQ(t->FindField("gem")->type->assetTypeName, "Gem");
  // Base fields come first; the re-declared one keeps its place.
  EXPECT_EQ(t->fields()[0].name, "speed");
  EXPECT_EQ(t->fields()[1].name, "flag");
  EXPECT_EQ(t->FindField("missing"), nullptr);
}

TEST(FieldTable, AccessorsReachMembersThroughBaseFields) {
  World world;
  GameObject* g = world.CreateObject("G");
  const ComponentTypeInfo* info = ComponentRegistry::Find("DerivedThing");
  ASSERT_NE(info, nullptr);
  Component* c = g->AddComponentInstance(info->create());
  // Field addresses are computed from this pointer. Converting through the type's own function,
  // rather than casting c straight to void*, keeps them right even if the Component base doesn't
  // start at the same address as the object.
  void* self = info->toObject(c);
  const FieldTableBase& t = info->fields();
  *static_cast<bool*>(t.FindField("flag")->address(self)) = true;
  *static_cast<float*>(t.FindField("speed")->address(self)) = 4;
  const ValueType* wrap = t.FindField("wrap")->type;
  // The value 2 is Wrap::PingPong, the third enumerator counting from 0.
  wrap->setEnum(t.FindField("wrap")->address(self), 2);
  const ValueType* list = t.FindField("slots")->type;
  void* slots = t.FindField("slots")->address(self);
  // Has to come before at(), because the vector starts empty. A later resize could move the items
  // and leave the pointer below stale.
  list->resize(slots, 2);
  void* second = list->at(slots, 1);
  *static_cast<int*>(list->element->record().FindField("count")->address(second)) = 7;
  const ValueType* ref = t.FindField("target")->type;
  // The field other holds a BaseThing reference: a GameObject is refused, while c is accepted
  // because DerivedThing derives from it.
  EXPECT_FALSE(t.FindField("other")->type->acceptsRef(g));
  EXPECT_TRUE(t.FindField("other")->type->acceptsRef(c));
  ref->setRef(t.FindField("target")->address(self), g);

  // Reads the members through the real type, to confirm that the untyped writes above landed in
  // them.
  auto* d = static_cast<DerivedThing*>(c);
  EXPECT_TRUE(d->flag);
  EXPECT_EQ(d->speed, 4);
  EXPECT_EQ(d->wrap, fieldtest::Wrap::PingPong);
  ASSERT_EQ(d->slots.size(), 2u);
  EXPECT_EQ(d->slots[1].count, 7);
  EXPECT_EQ(d->target.Get(), g);
}

TEST(ComponentRegistry, NamesDropNamespacesAndListTypes) {
  EXPECT_EQ(StripNamespace("game::inner::Ball"), "Ball");
  // Only the qualifier in front of the template is dropped; those inside the angle brackets stay.
  EXPECT_EQ(StripNamespace("std::vector<a::B>"), "vector<a::B>");
  EXPECT_NE(ComponentRegistry::Find("BaseThing"), nullptr);
  // Lookups take the bare name only, so the qualified one finds nothing although the type is
  // registered.
  EXPECT_EQ(ComponentRegistry::Find("fieldtest::DerivedThing"), nullptr);
  EXPECT_EQ(ComponentRegistry::Create("NoSuchType"), nullptr);
  auto names = ComponentRegistry::TypeNames();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "DerivedThing"), names.end());
  EXPECT_NE(ComponentRegistry::FindRecord("Slot"), nullptr);
  // A taken name is refused.
  EXPECT_FALSE(RegisterComponentType<fieldtest::BaseThing>("BaseThing"));
  World world;
  auto c = ComponentRegistry::Create("DerivedThing");
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->TypeName(), "DerivedThing");
  // The static type here is only Component, so the entry has to be found from the object's actual
  // type.
  EXPECT_EQ(ComponentRegistry::FindFor(*c)->name, "DerivedThing");
}

}  // namespace
}  // namespace tf
