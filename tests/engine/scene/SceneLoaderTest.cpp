// Scene files into objects: every field kind, references resolved before Awake, includes,
// templates with overrides, repeats, errors with their lines, and the dump round trip.
#include "engine/core/Log.h"
#include "engine/scene/SceneDump.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneValues.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

using scenetest::Jumper;
using scenetest::Mode;
using scenetest::Mover;
using scenetest::Probe;

// Scenes from fixture files under this root, or from text written in the test, go through the
// loader, and the objects, issues and world state that come out are compared with expected values.
// Load takes a root and a path below it, while inline text goes through ParseText first and then
// Build. Cases that must fail get a World of their own, so that what a failed load leaves behind
// can be counted. The expected names, numbers and lines mirror the fixtures, so the two have to
// change together.
const std::string kRoot = std::string(TF_SOURCE_DIR) + "/tests/fixtures/scenes";

// Parses a scene written inline and builds it into w; a text that does not parse fails the
// test and gives a result that is not ok.
SceneLoadResult BuildInline(World& w, const std::string& text) {
  // Holds the errors of parsing alone; those of building come back in the result's own errors.
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::ParseText(kRoot, "inline.json", text, errors);
  if (!parsed) {
    // ADD_FAILURE records the failure and carries on, which a function returning a value needs:
    // the ASSERT macros return nothing and compile only in void functions.
    ADD_FAILURE() << "does not parse: " << FormatIssues(errors);
    return {};
  }
  return SceneLoader::Build(w, *parsed);
}

// Compares with a tolerance because byte colours such as 128/255 have no exact float value; the
// index in the message tells which component differs.
void ExpectVec(const Vector4& a, const Vector4& b) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << i;
}

// The echo switch is static and so outlives a test. TearDown runs even after a failed ASSERT, so
// the echo comes back on for the tests that follow. GoogleTest creates the fixture anew for each
// test, which gives each its own world.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override { Log::SetEchoToStderr(true); }
  World world;
};

// References are compared by address with objects looked up by path in the same result, so a
// reference to some other object with equal contents would fail.
TEST_F(SceneLoaderTest, EveryFieldKindIsRead) {
  SceneLoadResult r = SceneLoader::Load(world, kRoot, "fields.json");
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  EXPECT_EQ(r.name, "Fields");
  GameObject* target = r.Find("Target");
  GameObject* holder = r.Find("Holder");
  GameObject* other = r.Find("Other");
  ASSERT_TRUE(target && holder && other);

  EXPECT_EQ(target->tag(), "Goal");
  EXPECT_EQ(target->layer(), 9);
  EXPECT_EQ(world.LayerName(9), "Balls");
  EXPECT_EQ(target->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(target->transform().localScale(), Vector3(2, 2, 2));
  // The angle is compared loosely because it has been through a rotation and back to degrees.
  EXPECT_NEAR(target->transform().localEulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(other->layer(), 3);
  EXPECT_FALSE(other->activeSelf());

  auto* p = holder->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->b);
  EXPECT_EQ(p->i, 42);
  EXPECT_EQ(p->f, 2.5f);
  EXPECT_EQ(p->s, "hello");
  EXPECT_EQ(p->v2, Vector2(1, 2));
  EXPECT_EQ(p->v3, Vector3(1, 2, 3));
  ExpectVec(p->v4, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  ExpectVec(p->color, Vector4(1, 128 / 255.0f, 0, 64 / 255.0f));
  EXPECT_NEAR(ToEuler(p->q).y, 90, 1e-3f);
  EXPECT_EQ(p->mode, Mode::PingPong);
  EXPECT_EQ(p->modes, (std::vector<Mode>{Mode::Loop, Mode::Once}));
  EXPECT_EQ(p->target.Get(), target);
  auto otherProbes = other->GetComponents<Probe>();
  ASSERT_EQ(otherProbes.size(), 2u);
  EXPECT_EQ(p->partner.Get(), otherProbes[0]);
  EXPECT_EQ(p->anchor.Get(), &target->transform());
  ASSERT_NE(p->gem, nullptr);
  EXPECT_EQ(p->gem->name, "Ruby");
  // The list keeps three entries although the second is null: a null holds its place, so later
  // entries keep their index. The targets list below does the same with its last entry.
  ASSERT_EQ(p->gems.size(), 3u);
  EXPECT_EQ(p->gems[0]->name, "Emerald");
  EXPECT_EQ(p->gems[1], nullptr);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[1].Get(), other);
  EXPECT_EQ(p->targets[2].Get(), nullptr);
  EXPECT_EQ(p->info.label, "main");
  EXPECT_EQ(p->info.speed, 3);
  ExpectVec(p->info.tint, Color32(68, 96, 143));
  EXPECT_EQ(p->info.spawn.Get(), other);
  ASSERT_EQ(p->balls.size(), 2u);
  EXPECT_EQ(p->balls[0].speed, 1);  // left at the record's default
  ExpectVec(p->balls[1].tint, Vector4(1, 0, 0, 1));
  EXPECT_EQ(p->balls[1].spawn.Get(), target);
  EXPECT_EQ(p->hidden, 9);

  // List form: order kept, "enabled" honoured, "#1" picks the first of a repeated type.
  EXPECT_FALSE(otherProbes[0]->enabled());
  EXPECT_EQ(otherProbes[0]->partner.Get(), p);  // "@Holder": the first Probe there
  EXPECT_EQ(otherProbes[1]->partner.Get(), otherProbes[0]);
  ExpectVec(otherProbes[1]->color, Vector4(1, 0, 0, 128 / 255.0f));
  auto* j = other->GetComponent<Jumper>();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->speed, 4);  // a field of the base type
  EXPECT_EQ(j->height, 1);
  EXPECT_EQ(j->goal.Get(), target);
  EXPECT_EQ(p->mover.Get(), j);  // "@Other:Mover" names the field's base type
}

TEST_F(SceneLoaderTest, AwakeSeesFieldsAndReferences) {
  SceneLoadResult r = SceneLoader::Load(world, kRoot, "fields.json");
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  auto* p = r.Find("Holder")->GetComponent<Probe>();
  // Looking at the fields after the load would not show when they were set. The values kept from
  // Awake do: awakeF equals the 2.5 that the file gives f, so the field was filled before the
  // call.
  EXPECT_EQ(p->awakeCalls, 1);
  EXPECT_TRUE(p->awakeSawTarget);
  EXPECT_TRUE(p->awakeSawPartner);
  EXPECT_EQ(p->awakeF, 2.5f);
  // Other is inactive: nothing on it woke.
  EXPECT_EQ(r.Find("Other")->GetComponent<Probe>()->awakeCalls, 0);
}

TEST_F(SceneLoaderTest, IncludesRepeatsTemplatesAndOverrides) {
  SceneLoadResult r = SceneLoader::Load(world, kRoot, "main.json");
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  // Included files' objects come first, deepest include first.
  std::vector<std::string> roots;
  for (GameObject* g : r.roots) roots.push_back(g->name());
  // The template "Ball" is missing from this list because it is kept in r.templates. A repeat on a
  // top-level object adds one root per index, here Ball0 and Ball1.
  EXPECT_EQ(roots, (std::vector<std::string>{"Common", "Arena", "Lamps", "RedBall", "Ball0", "Ball1"}));
  EXPECT_EQ(r.Find("Common")->layer(), 10);
  EXPECT_TRUE(r.hasSettings);
  EXPECT_EQ(r.settings.gravity, Vector3(0, -20, 0));
  EXPECT_TRUE(r.settings.fogEnabled);
  ExpectVec(r.settings.ambientColor, Color32(0x33, 0x66, 0x99));

  // Repeat: positions stepped, {i} in names, strings and references.
  for (int i = 0; i < 3; ++i) {
    GameObject* lamp = r.Find("Lamps/Lamp" + std::to_string(i));
    ASSERT_NE(lamp, nullptr) << i;
    // The step is multiplied by the index, so Lamp0 is at x = 0, Lamp1 at 2 and Lamp2 at 4,
    // relative to the parent Lamps.
    EXPECT_EQ(lamp->transform().localPosition(), Vector3(2.0f * i, 5, 0));
    auto* p = lamp->GetComponent<Probe>();
    EXPECT_EQ(p->s, "lamp " + std::to_string(i));
    // Goal objects come from an included file and the lamps from another, so the path is looked up
    // across the whole scene after {i} has been replaced.
    EXPECT_EQ(p->target.Get(), r.Find("Arena/Goal" + std::to_string(i)));
  }
  // An included file refers to an object of the including file.
  EXPECT_EQ(r.Find("Arena")->GetComponent<Probe>()->target.Get(), r.Find("Lamps/Lamp2"));

  // Template instance: template content, instance values merged over it, overrides inside.
  GameObject* red = r.Find("RedBall");
  GameObject* redMesh = r.Find("RedBall/Mesh");
  ASSERT_TRUE(red && redMesh);
  EXPECT_EQ(red->tag(), "Ball");
  EXPECT_EQ(red->transform().localPosition(), Vector3(0, 1, 0));
  // One Mover, not two: the instance's values are merged into the template's component of the same
  // type. Speed becomes 7 where the template has 2, and goal, which comes with the template, still
  // has its target.
  ASSERT_EQ(red->GetComponents<Mover>().size(), 1u);
  EXPECT_EQ(red->GetComponent<Mover>()->speed, 7);
  EXPECT_EQ(red->GetComponent<Mover>()->goal.Get(), redMesh);  // self-reference points into the instance
  EXPECT_EQ(red->GetComponent<Probe>()->s, "added");
  EXPECT_FALSE(redMesh->activeSelf());
  auto* meshProbe = redMesh->GetComponent<Probe>();
  EXPECT_EQ(meshProbe->i, 3);
  EXPECT_EQ(meshProbe->target.Get(), red);
  EXPECT_EQ(meshProbe->partner.Get(), meshProbe);
  EXPECT_EQ(meshProbe->s, "mesh{i}");  // no repeat around it
  // Ball1 is made by a repeat, so the index reaches strings deep inside the template's content:
  // "mesh{i}" becomes "mesh1".
  EXPECT_EQ(r.Find("Ball1/Mesh")->GetComponent<Probe>()->s, "mesh1");
  EXPECT_EQ(r.Find("Ball1")->transform().localPosition(), Vector3(0, 0, 1));
  EXPECT_EQ(r.Find("Ball1")->GetComponent<Mover>()->goal.Get(), r.Find("Ball1/Mesh"));

  // The template itself stays out of the live scene.
  ASSERT_EQ(r.templates.size(), 1u);
  // The result still reaches the template, here and by path with r.Find("Ball"), while the world's
  // own search by name below finds nothing.
  GameObject* tmpl = r.templates[0];
  EXPECT_TRUE(tmpl->isTemplate());
  EXPECT_FALSE(tmpl->activeInHierarchy());
  EXPECT_EQ(world.Find("Ball"), nullptr);
  EXPECT_EQ(world.FindWithTag("Ball"), red);
  // Still 2 after RedBall was given 7, so overrides go into the instance and not into the
  // template.
  EXPECT_EQ(tmpl->GetComponent<Mover>()->speed, 2);
  EXPECT_EQ(r.Find("Ball/Mesh")->GetComponent<Probe>()->awakeCalls, 0);
}

TEST_F(SceneLoaderTest, ReferencesInTemplatesAreRemappedOnInstantiate) {
  SceneLoadResult r = SceneLoader::Load(world, kRoot, "main.json");
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  GameObject* tmpl = r.Find("Ball");
  GameObject* tmplMesh = r.Find("Ball/Mesh");
  // Checked before the copy is made: the template's reference stays inside the template, which is
  // what gives the remapping below something to change.
  EXPECT_EQ(tmpl->GetComponent<Mover>()->goal.Get(), tmplMesh);

  GameObject* copy = world.Instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_TRUE(copy->activeInHierarchy());
  // The mesh is reached from the copy's own transform, so it is the copy's child and not the
  // template's. References copied as they stand would still lead to tmplMesh and tmpl.
  GameObject* copyMesh = &copy->transform().Find("Mesh")->gameObject();
  EXPECT_EQ(copy->GetComponent<Mover>()->goal.Get(), copyMesh);
  auto* probe = copyMesh->GetComponent<Probe>();
  EXPECT_EQ(probe->target.Get(), copy);
  EXPECT_EQ(probe->partner.Get(), probe);
  // Awake ran once on the copy, although the Mesh inside the template stays at zero calls after
  // loading.
  EXPECT_EQ(probe->awakeCalls, 1);
  EXPECT_TRUE(probe->awakeSawTarget);
  // The template is untouched.
  EXPECT_EQ(tmplMesh->GetComponent<Probe>()->target.Get(), tmpl);
}

// One row for each broken file and the single issue it must give. An empty objectPath is compared
// as it stands, so the issue must name no object, while an empty field means that the field is not
// checked.
struct BadCase {
  const char* file;
  SceneError id;
  const char* errorFile;  // null: the same file
  int line;
  const char* objectPath;
  const char* field;
};

TEST_F(SceneLoaderTest, MalformedScenesReportIdAndLineAndLoadNothing) {
  const BadCase cases[] = {
      {"bad/nope.json", SceneError::MissingFile, nullptr, 0, "", ""},
      {"bad/missing_include.json", SceneError::MissingFile, nullptr, 4, "", ""},
      {"bad/bad_json.json", SceneError::BadJson, nullptr, 5, "", ""},
      {"bad/no_format.json", SceneError::BadFormat, nullptr, 2, "", ""},
      {"bad/cycle_a.json", SceneError::IncludeCycle, "bad/cycle_b.json", 4, "", ""},
      {"bad/unknown_type.json", SceneError::UnknownComponentType, nullptr, 7, "A/B", ""},
      {"bad/unknown_field.json", SceneError::UnknownField, nullptr, 6, "A", "Probe.info.colour"},
      {"bad/unknown_object_key.json", SceneError::UnknownField, nullptr, 5, "A", ""},
      {"bad/wrong_type.json", SceneError::WrongValueType, nullptr, 7, "A", "Probe.balls[1].speed"},
      {"bad/unknown_enum.json", SceneError::UnknownEnumName, nullptr, 5, "A", "Probe.mode"},
      {"bad/unknown_asset.json", SceneError::UnknownAsset, nullptr, 6, "A", "Probe.gems[1]"},
      {"bad/dangling.json", SceneError::DanglingReference, nullptr, 7, "B", "Probe.targets[1]"},
      {"bad/missing_component.json", SceneError::DanglingReference, nullptr, 5, "B", "Probe.partner"},
      {"bad/ref_wrong_type.json", SceneError::WrongValueType, nullptr, 6, "B", "Probe.partner"},
      {"bad/duplicate.json", SceneError::DuplicatePath, nullptr, 6, "Root/Twin", ""},
      {"bad/unknown_template.json", SceneError::UnknownTemplate, nullptr, 5, "", ""},
      {"bad/template_cycle.json", SceneError::TemplateCycle, nullptr, 6, "Egg/Chicken", ""},
      {"bad/bad_layer.json", SceneError::BadLayer, nullptr, 6, "B", "layer"},
      // 100,000 rows of 100,000 cells: refused before the first row's cells are built.
      {"bad/nested_repeat.json", SceneError::TooManyObjects, nullptr, 5, "Row0", ""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.file);
    World w;
    size_t before = w.ObjectCount();
    SceneLoadResult r = SceneLoader::Load(w, kRoot, c.file);
    EXPECT_FALSE(r.ok);
    // Exactly one issue: a single mistake must not set off further reports. It stops the test here
    // because errors[0] is read next.
    ASSERT_EQ(r.errors.size(), 1u) << FormatIssues(r.errors);
    const SceneIssue& e = r.errors[0];
    EXPECT_EQ(e.id, c.id) << e.ToString();
    EXPECT_EQ(e.file, c.errorFile ? c.errorFile : c.file);
    EXPECT_EQ(e.line, c.line) << e.ToString();
    EXPECT_EQ(e.objectPath, c.objectPath) << e.ToString();
    if (*c.field) {
      EXPECT_EQ(e.field, c.field) << e.ToString();
    }
    EXPECT_FALSE(e.message.empty());
    EXPECT_TRUE(r.roots.empty());
    // Flushed before counting, so that objects already destroyed but still waiting for removal do
    // not count as left behind.
    w.FlushDestroyed();
    EXPECT_EQ(w.ObjectCount(), before) << "a failed load leaves nothing behind";
    EXPECT_EQ(w.LayerName(9), "") << "layer names are restored";
  }
}

// Every object a scene builds counts: templates, the content of each instance, repeats.
TEST_F(SceneLoaderTest, TheObjectLimitCountsEveryObjectTheSceneBuilds) {
  // Three objects: Tree, Leaf and Root. They count once as the template and again for each
  // instance.
  const char* kTemplate = R"("templates": [{"name": "Tree", "children": [{"name": "Leaf"}, {"name": "Root"}]}])";
  struct Case {
    const char* objects;
    size_t built;  // objects the scene builds (templates included)
  };
  // The second row gives 3 template objects, 3 rows and 3 x 3 cells, 15 in all. The third gives 3
  // template objects, the Grove, and 4 instances of 3 objects each, 16 in all.
  const Case cases[] = {
      {R"({"name": "Lamp{i}", "repeat": 12})", 3 + 12},
      {R"({"name": "Row{i}", "repeat": 3, "children": [{"name": "Cell{i}", "repeat": 3}]})", 3 + 3 + 9},
      {R"({"name": "Grove", "children": [{"template": "Tree", "name": "T{i}", "repeat": 4}]})", 3 + 1 + 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    const std::string text = std::string("{\"format\": 1, ") + kTemplate + ", \"objects\": [" + c.objects + "]}";
    std::vector<SceneIssue> errors;
    auto parsed = SceneLoader::ParseText(kRoot, "inline.json", text, errors);
    ASSERT_TRUE(parsed) << FormatIssues(errors);
    // The limit is inclusive. With 15 objects, a limit of 15 loads and 14 fails. Both builds use
    // the same parsed scene, so Build has to leave it fit for another run.
    for (const size_t limit : {c.built, c.built - 1}) {
      World w;
      SceneLoadOptions options;
      options.maxObjects = limit;
      SceneLoadResult r = SceneLoader::Build(w, *parsed, options);
      EXPECT_EQ(r.ok, limit == c.built) << "limit " << limit << ": " << FormatIssues(r.errors);
      if (!r.ok) {
        ASSERT_EQ(r.errors.size(), 1u) << FormatIssues(r.errors);
        EXPECT_EQ(r.errors[0].id, SceneError::TooManyObjects);
        EXPECT_EQ(r.errors[0].line, 1);
        w.FlushDestroyed();
        EXPECT_EQ(w.ObjectCount(), 0u);
      }
    }
  }
}

TEST_F(SceneLoaderTest, EveryErrorIsCollectedWithoutStoppingAtTheFirst) {
  const char* text = R"({
  "format": 1,
  "objects": [
    {"name": "A", "components": {"Nope": {}, "Probe": {"i": "x", "mode": "Up", "target": "@Gone"}}}
  ]
})";
  SceneLoadResult r = BuildInline(world, text);
  ASSERT_EQ(r.errors.size(), 4u) << FormatIssues(r.errors);
  EXPECT_EQ(r.errors[0].id, SceneError::UnknownComponentType);
  EXPECT_EQ(r.errors[1].id, SceneError::WrongValueType);
  EXPECT_EQ(r.errors[2].id, SceneError::UnknownEnumName);
  EXPECT_EQ(r.errors[3].id, SceneError::DanglingReference);
  for (auto& e : r.errors) EXPECT_EQ(e.line, 4);
  // Pins the printed form: file, line, id and object path, in that order and separated by colons.
  EXPECT_NE(r.errors[0].ToString().find("inline.json:4: UnknownComponentType: A"), std::string::npos)
      << r.errors[0].ToString();
}

TEST_F(SceneLoaderTest, IgnoredLayerPairsAreReadAndBadOnesReported) {
  // The pairs text is set into a scene that names layer 9 "Balls". Valid layers run from 0 to 31,
  // so 32 and -1 are refused, and the field path tells which pair and which side of it is wrong.
  struct Case {
    const char* pairs;
    SceneError id;  // BadFormat here stands for "loads"
    const char* field;
  } cases[] = {
      {R"([["Balls", 3], [3, "Balls"], [31, 0], [4, 4]])", SceneError::BadFormat, ""},
      {R"([])", SceneError::BadFormat, ""},
      {R"([[3, 32]])", SceneError::BadLayer, "settings.ignoreLayerCollisions[0][1]"},
      {R"([[0, 1], [-1, 2]])", SceneError::BadLayer, "settings.ignoreLayerCollisions[1][0]"},
      {R"([["Balls", "Nope"]])", SceneError::BadLayer, "settings.ignoreLayerCollisions[0][1]"},
      {R"([[1, 2, 3]])", SceneError::WrongValueType, "settings.ignoreLayerCollisions[0]"},
      {R"([[1]])", SceneError::WrongValueType, "settings.ignoreLayerCollisions[0]"},
      {R"([7, 8])", SceneError::WrongValueType, "settings.ignoreLayerCollisions[0]"},
      {R"([[1.5, 2]])", SceneError::WrongValueType, "settings.ignoreLayerCollisions[0][0]"},
      {R"({"8": 9})", SceneError::WrongValueType, "settings.ignoreLayerCollisions"},
  };
  for (const Case& c : cases) {
    std::string text = std::string("{\"format\": 1, \"layers\": {\"9\": \"Balls\"},\n") +
                       "\"settings\": {\"gravity\": [0, -1, 0],\n\"ignoreLayerCollisions\": " + c.pairs + "}}";
    SCOPED_TRACE(text);
    World w;
    SceneLoadResult r = BuildInline(w, text);
    if (c.id == SceneError::BadFormat) {
      ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
      EXPECT_EQ(r.settings.gravity, Vector3(0, -1, 0));
      continue;
    }
    EXPECT_FALSE(r.ok);
    // "[7, 8]" holds two entries that are not pairs, and each is reported. The string_view makes
    // == compare the characters; two char pointers would be compared by address.
    ASSERT_EQ(r.errors.size(), std::string_view(c.pairs) == "[7, 8]" ? 2u : 1u) << FormatIssues(r.errors);
    EXPECT_EQ(r.errors[0].id, c.id) << r.errors[0].ToString();
    EXPECT_EQ(r.errors[0].line, 3) << r.errors[0].ToString();
    EXPECT_EQ(r.errors[0].field, c.field) << r.errors[0].ToString();
    // The text names layer 9, so an empty name here means that the failed load put the layer names
    // back.
    EXPECT_EQ(w.LayerName(9), "");
  }

  // Names, numbers and either order name the same pair; each pair is kept once.
  SceneLoadResult r = BuildInline(world, std::string("{\"format\": 1, \"layers\": {\"9\": \"Balls\"},") +
                                              "\"settings\": {\"ignoreLayerCollisions\": " + cases[0].pairs + "}}");
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  // The smaller layer comes first in a pair, and pairs stay in order of first appearance:
  // ["Balls", 3] and [3, "Balls"] both become {3, 9}, and [31, 0] becomes {0, 31}. A layer paired
  // with itself is allowed.
  EXPECT_EQ(r.ignoredLayerPairs, (std::vector<std::pair<int, int>>{{3, 9}, {0, 31}, {4, 4}}));

  // An unknown settings key is still refused.
  r = BuildInline(world, R"({"format": 1, "settings": {"ignoreLayerCollision": []}})");
  // The key differs from the real one by a missing final s; it must be an error, or the pairs
  // would be dropped without notice.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].id, SceneError::UnknownField);
}

TEST_F(SceneLoaderTest, ValueShapesAndTheirRejections) {
  // Whole numbers are judged by value for an int field: 3.0 loads, 3.5 does not, and 4294967296 is
  // 2^32, too large for 32 bits. Colours go by spelling: [255, 0, 0] is bytes, but [255.0, 0, 0]
  // counts as 0-1 and is out of range. The v4 field follows the colour rule, while rect and area
  // take any four numbers.
  struct Case {
    const char* field;
    const char* value;
    bool ok;
  } cases[] = {
      {"color", "[0.5, 0.5, 0.5]", true},   {"color", "\"#12345\"", false},  {"color", "\"#GG0000\"", false},
      {"color", "{\"rgb255\": [1, 2]}", false}, {"color", "[1, 2]", false}, {"v3", "[1, 2]", false},
      {"v3", "[1, \"2\", 3]", false},       {"i", "3.0", true},             {"i", "3.5", false},
      {"i", "4294967296", false},           {"f", "1", true},               {"b", "1", false},
      {"s", "7", false},                    {"q", "[0, 0, 0, 1]", false},   {"target", "\"Target\"", false},
      {"target", "null", true},             {"gem", "null", true},          {"numbers", "{}", false},
      {"info", "[]", false},                {"hidden", "\"x\"", false},
      // Colour lists: whole numbers with one above 1 are 0-255, otherwise 0-1.
      {"color", "[255, 128, 0]", true},     {"color", "[255, 128, 0, 64]", true}, {"color", "[1, 0, 1]", true},
      {"color", "[256, 0, 0]", false},      {"color", "[1.5, 0, 0]", false},     {"color", "[2, 0.5, 0]", false},
      {"color", "[255.0, 0, 0]", false},    {"color", "[-0.1, 0, 0]", false},    {"color", "[255, -1, 0]", false},
      {"color", "[0, 0, 0, -1]", false},    {"v4", "[0, 1, 2.5, 0]", false},      {"rect", "[0, 326, 540, 50]", true},
      {"rect", "[-10, 0, 1.5, 300]", true}, {"rect", "[1, 2, 3]", false},        {"area", "[-1, 2.5, 640, 0]", true},
      {"area", "\"#ffffff\"", false},
  };
  for (const Case& c : cases) {
    // An object named Target is in the scene, so a bare "Target" is refused for lacking the @ and
    // not because the name is unknown.
    std::string text = std::string("{\"format\": 1, \"objects\": [{\"name\": \"Target\"}, {\"name\": \"A\", ") +
                       "\"components\": {\"Probe\": {\"" + c.field + "\": " + c.value + "}}}]}";
    SCOPED_TRACE(text);
    World w;
    SceneLoadResult r = BuildInline(w, text);
    EXPECT_EQ(r.ok, c.ok) << FormatIssues(r.errors);
    // The check of ok above does not stop the test, so the list may be empty here and is tested
    // before errors[0] is read.
    if (!c.ok && !r.errors.empty()) {
      EXPECT_EQ(r.errors[0].id, SceneError::WrongValueType);
    }
  }

  // The same list can mean two things. As a colour, [1, 1, 1, 2] is whole with one part above 1,
  // so it is divided by 255 and gives about 0.0039 and 0.0078; as an area it stays 1, 1, 1, 2. [1,
  // 0, 1] has nothing above 1, so it is taken as 0-1, and alpha, being left out, becomes 1.
  struct Read {
    const char* field;
    const char* value;
    Vector4 expected;
  } reads[] = {
      {"color", "[255, 128, 0]", Vector4(1, 128 / 255.0f, 0, 1)},
      {"color", "[255, 128, 0, 64]", Vector4(1, 128 / 255.0f, 0, 64 / 255.0f)},
      {"color", "[0, 0, 0, 255]", Vector4(0, 0, 0, 1)},
      {"color", "[1, 1, 1, 2]", Vector4(1, 1, 1, 2) / 255.0f},
      {"color", "[1, 0, 1]", Vector4(1, 0, 1, 1)},
      {"color", "[1.0, 0.5, 0]", Vector4(1, 0.5f, 0, 1)},
      {"color", "[0, 0, 0, 0]", Vector4(0, 0, 0, 0)},
      {"v4", "[128, 0, 0, 255]", Vector4(128 / 255.0f, 0, 0, 1)},
      {"rect", "[0, 326, 540, 50]", Vector4(0, 326, 540, 50)},
      {"area", "[1, 1, 1, 2]", Vector4(1, 1, 1, 2)},
  };
  for (const Read& c : reads) {
    std::string text = std::string("{\"format\": 1, \"objects\": [{\"name\": \"A\", \"components\": {\"Probe\": {\"") +
                       c.field + "\": " + c.value + "}}}]}";
    SCOPED_TRACE(text);
    World w;
    SceneLoadResult r = BuildInline(w, text);
    ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
    auto* p = r.Find("A")->GetComponent<Probe>();
    const std::string field = c.field;
    // Names other than color, v4 and rect fall through to area, so a row for a new field needs its
    // own branch here.
    ExpectVec(field == "color" ? p->color : field == "v4" ? p->v4 : field == "rect" ? p->rect : p->area, c.expected);
  }

  // Written out, a rectangle keeps its numbers and a colour with a whole component above 1 is
  // refused on reading rather than taken as 0-255.
  const FieldTableBase& table = FieldTableOf<Probe>();
  const Vector4 rect(0, 326, 540, 50), bright(2, 0, 0, 1), plain(1, 0.5f, 0, 1);
  Vector4 back;
  std::string message;
  // Both fields are held in a Vector4, so the field's type from the table, not the C++ type,
  // decides how the numbers are written and read.
  EXPECT_EQ(WriteValue(*table.FindField("rect")->type, &rect).dump(), "[0,326,540,50]");
  // Read back as a scene file would be: through the written text.
  auto reread = [&](const Vector4& colour) {
    JsonDoc::ParseError error;
    // The trip through text matters because the reader tells bytes from 0-1 by how a number is
    // spelled, and that is settled in parsing.
    auto doc = JsonDoc::Parse(WriteValue(*table.FindField("color")->type, &colour).dump(), "colour.json", error);
    EXPECT_NE(doc, nullptr) << error.message;
    // The document is returned, not its root, because the node belongs to it. The temporary lives
    // to the end of the calling statement, long enough for ParseColor to read the node.
    return doc;
  };
  // Written as [2, 0, 0, 1] this colour would pass as bytes and come back nearly black, with 2/255
  // for red. The refusal shows that the writer keeps the two forms apart.
  EXPECT_FALSE(ParseColor(reread(bright)->root, back, message));
  ASSERT_TRUE(ParseColor(reread(plain)->root, back, message)) << message;
  ExpectVec(back, plain);
}

TEST_F(SceneLoaderTest, DumpLoadsBackToTheSameScene) {
  SceneLoadResult first = SceneLoader::Load(world, kRoot, "fields.json");
  ASSERT_TRUE(first.ok) << FormatIssues(first.errors);
  SceneLoadResult templated = SceneLoader::Load(world, kRoot, "main.json");
  ASSERT_TRUE(templated.ok) << FormatIssues(templated.errors);
  // Both files were loaded into the same world and share its active scene, so a single dump holds
  // them together; Holder and RedBall are both found again below.
  std::string dumped = DumpSceneText(world, world.ActiveScene().handle);

  World again;
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::ParseText(kRoot, "dump.json", dumped, errors);
  ASSERT_NE(parsed, nullptr) << FormatIssues(errors) << dumped;
  SceneLoadResult second = SceneLoader::Build(again, *parsed);
  ASSERT_TRUE(second.ok) << FormatIssues(second.errors) << dumped;
  // Dumping the rebuilt scene must give the same text. A value that both dumps leave out would
  // pass this, so the checks below look at single dumped values and at the rebuilt objects.
  EXPECT_EQ(DumpSceneText(again, again.ActiveScene().handle), dumped);

  // Defaults are left out; set values are kept.
  Json holder = DumpObject(*first.Find("Holder"));
  const Json& probe = holder["components"]["Probe"];
  // contains() goes first, so that the lookup on this const value happens only for a key that is
  // there.
  EXPECT_FALSE(probe.contains("mode") && probe["mode"] == "Once");
  EXPECT_EQ(probe["mode"], "PingPong");
  EXPECT_EQ(probe["partner"], "@Other:Probe");
  EXPECT_EQ(probe["anchor"], "@Target:Transform");
  EXPECT_EQ(probe["gems"][1], nullptr);
  EXPECT_EQ(probe["hidden"], 9);
  Json other = DumpObject(*first.Find("Other"));
  ASSERT_TRUE(other["components"].is_array());  // a repeated type keeps its order in list form
  EXPECT_EQ(other["components"][0]["enabled"], false);
  // Index 2 is the second Probe, so another component stands between the two, an order that keys
  // by type could not hold. Its partner is the first Probe on Other, which the plain type name
  // already picks.
  EXPECT_EQ(other["components"][2]["partner"], "@Other:Probe");
  // The exact text fixes the order of the keys and shows what is left out: Target has no entry for
  // being active and no components list. The rotation is written as a clean 90, although the
  // loading test allows a small difference.
  EXPECT_EQ(DumpObject(*first.Find("Target")).dump(),
            R"({"name":"Target","tag":"Goal","layer":9,"position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2]})");
  // Read-back values match the originals.
  auto* p = second.Find("Holder")->GetComponent<Probe>();
  // References in the second world must lead to its own objects, so both sides of these
  // comparisons come from the second result.
  EXPECT_EQ(p->partner.Get(), second.Find("Other")->GetComponent<Probe>());
  EXPECT_EQ(p->info.spawn.Get(), second.Find("Other"));
  EXPECT_EQ(second.Find("RedBall")->GetComponent<Mover>()->goal.Get(), second.Find("RedBall/Mesh"));
  EXPECT_TRUE(second.Find("Ball")->isTemplate());
}

}  // namespace
}  // namespace tf
