// The scene manager: single loads replace scenes but keep persistent objects, failed loads
// change nothing, async loads and unloads advance over frames.
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/SceneTestTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace tf {
namespace {

using scenetest::Brittle;
using scenetest::Probe;

// The path is built from the source directory fixed at compile time, so the tests find their
// fixtures from whatever working directory they run in.
const std::string kRoot = std::string(TF_SOURCE_DIR) + "/tests/fixtures/scenes/manager";
constexpr float kFrame = 1.0f / 60;

// Gives every test a new World with its own SceneManager, so scenes and objects cannot leak from
// one test into the next. The scenes pointer comes from the world and must not be used after it.
class SceneManagerTest : public ::testing::Test {
 protected:
  // Several tests provoke load errors on purpose, so the echo to stderr is turned off. The switch
  // is static to Log and outlives the fixture, which is why TearDown turns it back on.
  void SetUp() override {
    Log::SetEchoToStderr(false);
    scenes = world.AddModule<SceneManager>(world);
    scenes->SetScenesRoot(kRoot);
  }
  void TearDown() override { Log::SetEchoToStderr(true); }
  // Takes a name or a path such as "Keeper/Hat" and gives null when there is no match.
  GameObject* Live(const char* name) { return world.Find(name); }

  World world;
  SceneManager* scenes = nullptr;
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesAndAppliesSettings) {
  EXPECT_EQ(&SceneManager::Current(), scenes);
  SceneInfo* alpha = scenes->LoadScene("Alpha");
  ASSERT_NE(alpha, nullptr) << FormatIssues(scenes->lastErrors());
  EXPECT_EQ(scenes->sceneCount(), 1);  // the world's initial scene is gone
  EXPECT_EQ(scenes->GetActiveScene().name, "Alpha");
  EXPECT_EQ(world.ActiveScene().settings.gravity, Vector3(0, -1, 0));
  EXPECT_EQ(world.ActiveScene().settings.ambientIntensity, 0.25f);
  GameObject* root = Live("AlphaRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->sceneHandle(), alpha->handle);
  EXPECT_EQ(root->GetComponent<Probe>()->awakeCalls, 1);
  ASSERT_NE(scenes->FindTemplate("Alpha", "Spark"), nullptr);
  // The raw root pointer must not be read once AlphaRoot is freed, so a Ref is kept; it reads null
  // after the object is gone.
  Ref<GameObject> alphaRef = root;

  ASSERT_NE(scenes->LoadScene("Beta"), nullptr);
  EXPECT_EQ(scenes->sceneCount(), 1);
  EXPECT_EQ(scenes->GetActiveScene().name, "Beta");
  EXPECT_EQ(world.ActiveScene().settings.gravity, Vector3(0, -2, 0));
  EXPECT_EQ(world.ActiveScene().settings.ambientIntensity, 1.0f);  // a default again
  EXPECT_EQ(Live("AlphaRoot"), nullptr);
  EXPECT_EQ(scenes->FindTemplate("Alpha", "Spark"), nullptr);
  // The name lookup above already misses AlphaRoot, but the object is freed at the end of a frame,
  // so the Ref is checked after this Step.
  world.Step(kFrame);
  EXPECT_EQ(alphaRef.Get(), nullptr);
  EXPECT_NE(Live("BetaRoot"), nullptr);
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveASingleLoadAndCanBeReferenced) {
  ASSERT_NE(scenes->LoadScene("Alpha"), nullptr);
  GameObject* keeper = world.CreateObject("Keeper");
  // Only the parent is marked persistent below. Finding "Keeper/Hat" after the load shows that the
  // child went along with it.
  world.CreateObject("Hat", &keeper->transform());
  world.DontDestroyOnLoad(keeper);
  ASSERT_NE(scenes->LoadScene("Gamma"), nullptr) << FormatIssues(scenes->lastErrors());
  world.Step(kFrame);
  EXPECT_EQ(Live("Keeper"), keeper);
  EXPECT_NE(world.Find("Keeper/Hat"), nullptr);
  EXPECT_EQ(keeper->sceneHandle(), World::kDontDestroyOnLoadScene);
  EXPECT_EQ(Live("AlphaRoot"), nullptr);
  // A scene reference that names no object of the scene finds persistent ones.
  EXPECT_EQ(Live("GammaRoot")->GetComponent<Probe>()->target.Get(), keeper);
}

TEST_F(SceneManagerTest, AFailedLoadChangesNothing) {
  ASSERT_NE(scenes->LoadScene("Alpha"), nullptr);
  // The count is compared again after a Step, so objects a failed load had made or destroyed would
  // show up as a difference.
  size_t objects = world.ObjectCount();
  EXPECT_EQ(scenes->LoadScene("Broken"), nullptr);
  ASSERT_EQ(scenes->lastErrors().size(), 1u);
  EXPECT_EQ(scenes->lastErrors()[0].id, SceneError::WrongValueType);
  EXPECT_EQ(scenes->lastErrors()[0].line, 3);
  EXPECT_EQ(scenes->LoadScene("NoSuchScene"), nullptr);
  // The first entry is now the missing file and no longer the wrong value type, so lastErrors
  // describes the latest load instead of piling up.
  EXPECT_EQ(scenes->lastErrors()[0].id, SceneError::MissingFile);
  world.Step(kFrame);
  EXPECT_EQ(scenes->sceneCount(), 1);
  EXPECT_EQ(scenes->GetActiveScene().name, "Alpha");
  EXPECT_NE(Live("AlphaRoot"), nullptr);
  EXPECT_EQ(world.ObjectCount(), objects);
}

TEST_F(SceneManagerTest, AdditiveAsyncLoadAndUnloadAdvanceOverFrames) {
  ASSERT_NE(scenes->LoadScene("Alpha"), nullptr);
  SceneOperationHandle load = scenes->LoadSceneAsync("Beta", true);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(load->progress(), 0);
  // The first frame moves progress strictly between 0 and 1 while nothing of Beta can be found
  // yet; its objects appear in the second frame.
  world.Step(kFrame);
  EXPECT_FALSE(load->isDone());
  EXPECT_GT(load->progress(), 0);
  EXPECT_LT(load->progress(), 1);
  EXPECT_EQ(Live("BetaRoot"), nullptr);
  world.Step(kFrame);
  ASSERT_TRUE(load->isDone());
  EXPECT_TRUE(load->succeeded());
  EXPECT_EQ(load->progress(), 1);
  GameObject* beta = Live("BetaRoot");
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->sceneHandle(), load->sceneHandle());
  EXPECT_EQ(scenes->sceneCount(), 2);
  EXPECT_EQ(scenes->GetActiveScene().name, "Alpha");  // additive keeps the active scene
  EXPECT_NE(Live("AlphaRoot"), nullptr);

  // Loading it again additively is refused.
  SceneOperationHandle twice = scenes->LoadSceneAsync("Beta", true);
  // The refusal is not reported by the call itself, which still hands out an operation. It shows
  // as a finished operation that did not succeed.
  world.StepFrames(2);
  EXPECT_TRUE(twice->isDone());
  EXPECT_FALSE(twice->succeeded());

  // Beta is made active first so that unloading it also has to hand the active role back to Alpha.
  EXPECT_TRUE(scenes->SetActiveScene("Beta"));
  EXPECT_EQ(world.ActiveScene().settings.gravity, Vector3(0, -2, 0));
  SceneOperationHandle unload = scenes->UnloadSceneAsync("Beta");
  EXPECT_FALSE(unload->isDone());
  // Taken before the Step that frees the object, because the beta pointer must not be read
  // afterwards.
  Ref<GameObject> betaRef = beta;
  world.Step(kFrame);
  EXPECT_TRUE(unload->isDone());
  EXPECT_TRUE(unload->succeeded());
  EXPECT_EQ(betaRef.Get(), nullptr);
  EXPECT_EQ(scenes->sceneCount(), 1);
  EXPECT_EQ(scenes->GetActiveScene().name, "Alpha");
  EXPECT_NE(Live("AlphaRoot"), nullptr);

  // The last scene stays.
  SceneOperationHandle last = scenes->UnloadSceneAsync("Alpha");
  world.Step(kFrame);
  EXPECT_TRUE(last->isDone());
  EXPECT_FALSE(last->succeeded());
  EXPECT_NE(Live("AlphaRoot"), nullptr);
}

TEST_F(SceneManagerTest, AsyncSingleLoadCanWaitForActivation) {
  ASSERT_NE(scenes->LoadScene("Alpha"), nullptr);
  SceneOperationHandle load = scenes->LoadSceneAsync("Beta");
  // Set before any Step, since the operation advances with the frames and could otherwise activate
  // Beta first.
  load->allowSceneActivation = false;
  SceneOperationHandle after = scenes->LoadSceneAsync("Alpha", true);
  // The additive load in the test above finished in two frames, so five leave ample time. The load
  // still parks at 0.9 because activation is held back, and it blocks the operation queued behind
  // it.
  world.StepFrames(5);
  EXPECT_FALSE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(after->isDone());  // operations run in call order
  EXPECT_NE(Live("AlphaRoot"), nullptr);
  load->allowSceneActivation = true;
  // Once activation is allowed, a single frame completes the load that five frames could not.
  world.Step(kFrame);
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->succeeded());
  world.Step(kFrame);  // AlphaRoot freed at the end of the frame it was destroyed in
  EXPECT_EQ(Live("AlphaRoot"), nullptr);
  EXPECT_EQ(scenes->GetActiveScene().name, "Beta");
  // The queued load can only go ahead now that Beta is done. It adds Alpha back next to Beta,
  // which gives the two scenes expected below.
  world.StepFrames(2);
  EXPECT_TRUE(after->isDone());
  EXPECT_TRUE(after->succeeded()) << FormatIssues(after->errors());
  EXPECT_EQ(scenes->sceneCount(), 2);

  SceneOperationHandle broken = scenes->LoadSceneAsync("Broken");
  world.StepFrames(3);
  EXPECT_TRUE(broken->isDone());
  EXPECT_FALSE(broken->succeeded());
  ASSERT_FALSE(broken->errors().empty());
  EXPECT_EQ(broken->errors()[0].id, SceneError::WrongValueType);
  // The failed load was a single one, which would have replaced both scenes had it succeeded.
  EXPECT_EQ(scenes->sceneCount(), 2);
}

// Scenes written by the test itself into a fresh folder.
class SceneManagerFilesTest : public SceneManagerTest {
 protected:
  void SetUp() override {
    SceneManagerTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep test processes running at the same time out of each
    // other's folders.
    dir = std::filesystem::temp_directory_path() /
          (std::string("tf_scene_manager_") + info->name() + "_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so no old scene file can
    // be loaded by accident.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Replaces the fixture root set by the base SetUp, which therefore has to run first.
    scenes->SetScenesRoot(dir.string());
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    SceneManagerTest::TearDown();
  }
  // Binary mode writes the text byte for byte. The temporary stream is closed at the end of the
  // statement, so the file is complete before a load reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / (name + ".json"), std::ios::binary) << text;
  }

  std::filesystem::path dir;
};

TEST_F(SceneManagerFilesTest, CodeThrowingDuringTheBuildFailsTheLoadAndKeepsThePreviousScene) {
  Write("Calm", R"({"format": 1, "name": "Calm", "settings": {"gravity": [0, -3, 0]},
  "objects": [{"name": "CalmRoot", "components": {"Probe": {}}}]})");
  ASSERT_NE(scenes->LoadScene("Calm"), nullptr) << FormatIssues(scenes->lastErrors());
  world.Step(kFrame);
  // The baseline is taken after a Step, when objects waiting to be freed no longer count.
  const size_t objects = world.ObjectCount();

  struct Case {
    const char* what;
    const char* body;  // the doomed scene's "objects"
    int line;
    const char* objectPath;
    const char* field;
  } cases[] = {
      {"a field setter",
       R"([{"name": "Doomed", "children": [{"name": "Before"},
    {"name": "Deep", "components": {"Probe": {"s": "x"},
      "Brittle": {"charge": -1}}},
    {"name": "After"}]}, {"name": "NeverBuilt"}])",
       4, "Doomed/Deep", "Brittle.charge"},
      {"an asset loader",
       R"([{"name": "Doomed"},
    {"name": "Holder", "components": {"Probe": {"gems": ["Ruby", "Cursed"]}}}])",
       3, "Holder", "Probe.gems"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scene also names layer 12 and carries a template, so a failed build has more than
    // objects to leave behind. The layer name is checked below.
    Write("Doomed", std::string(R"({"format": 1, "name": "Doomed", "layers": {"12": "Doom"},
  "objects": )") + c.body + ", \"templates\": [{\"name\": \"Ghost\"}]}");
    EXPECT_EQ(scenes->LoadScene("Doomed"), nullptr);
    ASSERT_EQ(scenes->lastErrors().size(), 1u) << FormatIssues(scenes->lastErrors());
    const SceneIssue& e = scenes->lastErrors()[0];
    EXPECT_EQ(e.id, SceneError::BuildException) << e.ToString();
    EXPECT_EQ(e.file, "Doomed.json");
    EXPECT_EQ(e.line, c.line) << e.ToString();
    EXPECT_EQ(e.objectPath, c.objectPath);
    EXPECT_EQ(e.field, c.field);
    EXPECT_EQ(scenes->sceneCount(), 1);
    EXPECT_EQ(scenes->GetActiveScene().name, "Calm");
    EXPECT_EQ(world.ActiveScene().settings.gravity, Vector3(0, -3, 0));
    EXPECT_EQ(world.LayerName(12), "");
    EXPECT_NE(Live("CalmRoot"), nullptr);
    // Objects destroyed by the rollback are freed at the end of a frame, so the count is compared
    // after this Step.
    world.Step(kFrame);
    EXPECT_EQ(world.ObjectCount(), objects) << "half-built objects are destroyed";
    EXPECT_EQ(Live("Doomed"), nullptr);

    // The activation batch is closed: a new object wakes at once.
    GameObject* fresh = world.CreateObject("Fresh");
    EXPECT_EQ(fresh->AddComponent<Probe>()->awakeCalls, 1);
    // Removed again so that the next case starts from the same object count.
    world.Destroy(fresh);
    world.Step(kFrame);
  }

  // The direct build rolls back the same way, with the caller's scene untouched.
  std::vector<SceneIssue> errors;
  // Parsing succeeds because -5 is a well-formed integer. The refusal comes from the charge
  // setter, which runs during Build.
  auto parsed = SceneLoader::ParseText(dir.string(), "inline.json",
                                       R"({"format": 1, "objects": [{"name": "Doomed", "components":
                                           {"Brittle": {"charge": -5}}}]})",
                                       errors);
  ASSERT_NE(parsed, nullptr);
  SceneLoadResult r = SceneLoader::Build(world, *parsed);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].id, SceneError::BuildException);
  EXPECT_NE(r.errors[0].message.find("charge below zero"), std::string::npos) << r.errors[0].message;
  world.Step(kFrame);
  EXPECT_EQ(world.ObjectCount(), objects);
}

TEST_F(SceneManagerFilesTest, AnAwakeThatThrowsIsLoggedAndTheSceneStays) {
  Write("Grumpy", R"({"format": 1, "objects": [
  {"name": "Grump", "components": {"Brittle": {"awakeThrows": true}}},
  {"name": "Neighbour", "components": {"Probe": {}}}]})");
  // Unlike a throwing field setter, a throwing Awake does not undo the load, so a scene is
  // returned.
  SceneInfo* scene = scenes->LoadScene("Grumpy");
  ASSERT_NE(scene, nullptr) << FormatIssues(scenes->lastErrors());
  EXPECT_EQ(scenes->GetActiveScene().name, "Grumpy");
  // Brittle counts the call before it throws, so 1 means that Awake ran and was not tried again.
  EXPECT_EQ(Live("Grump")->GetComponent<Brittle>()->awakeCalls, 1);
  EXPECT_EQ(Live("Neighbour")->GetComponent<Probe>()->awakeCalls, 1);
}

// Counts the starts of contacts only, so a body that lands and stays in contact adds one.
class ContactCounter : public Component {
  TF_COMPONENT(ContactCounter)
 public:
  int enters = 0;
  void OnCollisionEnter(const Collision&) override { ++enters; }
};

TEST_F(SceneManagerFilesTest, TheActiveSceneSetsWhichLayersCollide) {
  auto* physics = world.AddModule<PhysicsWorld>();
  // The ignored pairs are written as two names, two numbers and a mix. With Ground as 8 and Ghosts
  // as 9, the last pair repeats the first in the other order and must do no harm.
  Write("Field", R"({"format": 1, "name": "Field",
  "layers": {"8": "Ground", "9": "Ghosts", "10": "Solids"},
  "settings": {"ignoreLayerCollisions": [["Ghosts", "Ground"], [9, 9], [8, "Ghosts"]]},
  "objects": [
    {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}},
    {"name": "Ghost", "layer": "Ghosts", "position": [-3, 2, 0], "components": {"Rigidbody": {}, "SphereCollider": {}}},
    {"name": "Rock", "layer": "Solids", "position": [3, 2, 0], "components": {"Rigidbody": {}, "SphereCollider": {}}}
  ]})");
  Write("Plain", R"({"format": 1, "name": "Plain", "objects": [{"name": "PlainRoot"}]})");

  ASSERT_NE(scenes->LoadScene("Field"), nullptr) << FormatIssues(scenes->lastErrors());
  // The counters are added before the first Step, so they are in place for the first contact.
  auto* ghost = Live("Ghost")->AddComponent<ContactCounter>();
  auto* rock = Live("Rock")->AddComponent<ContactCounter>();
  // 90 frames of 1/60 s simulate 1.5 s. The floor is 1 high around y = -0.5 and so spans -1 to 0;
  // a ghost below -1 has passed right through it.
  world.StepFrames(90, kFrame);
  EXPECT_LT(Live("Ghost")->transform().position().y, -1.0f) << "the ghost falls through the floor";
  EXPECT_EQ(ghost->enters, 0);
  EXPECT_GT(Live("Rock")->transform().position().y, 0.2f) << "the rock lands on it";
  EXPECT_EQ(rock->enters, 1);

  struct Pair {
    int a, b;
    bool collide;
  };
  // Checks both orders of a pair, since the matrix has to be symmetric.
  auto expectMatrix = [&](const char* when, std::initializer_list<Pair> pairs) {
    SCOPED_TRACE(when);
    for (const Pair& p : pairs) {
      EXPECT_EQ(physics->GetLayerCollision(p.a, p.b), p.collide) << p.a << "/" << p.b;
      EXPECT_EQ(physics->GetLayerCollision(p.b, p.a), p.collide) << p.b << "/" << p.a;
    }
  };
  // Braces with auto give an initializer_list whose array lives as long as this variable, so it
  // can be passed to several checks. The colliding pairs show that nothing beyond the listed ones
  // is ignored.
  const auto fieldPairs = {Pair{8, 9, false}, Pair{9, 9, false}, Pair{8, 10, true}, Pair{9, 10, true},
                           Pair{8, 8, true}, Pair{0, 0, true}};
  // Includes 3/4, which neither scene mentions, to catch a change made by code that outlives an
  // activation.
  const auto allCollide = {Pair{8, 9, true}, Pair{9, 9, true}, Pair{3, 4, true}};
  expectMatrix("after loading Field", fieldPairs);

  // An additive load leaves the matrix to the active scene.
  ASSERT_NE(scenes->LoadSceneAdditive("Plain"), nullptr);
  expectMatrix("Plain added", fieldPairs);
  EXPECT_TRUE(scenes->SetActiveScene("Plain"));
  expectMatrix("Plain active", allCollide);
  EXPECT_TRUE(scenes->SetActiveScene("Field"));
  expectMatrix("Field active again", fieldPairs);

  // Code may change it until the next activation, which starts from the scene's own pairs.
  Physics::IgnoreLayerCollision(3, 4);
  // A frame without a change of active scene must not reset the pair just ignored.
  world.Step(kFrame);
  EXPECT_FALSE(physics->GetLayerCollision(3, 4));
  // This activation goes through the world and not the manager, and the matrix is checked only
  // after the next frame.
  world.SetActiveScene(scenes->GetSceneByName("Plain")->handle);
  world.Step(kFrame);
  expectMatrix("the world made Plain active", allCollide);

  // Unloading the active scene hands the matrix to the one the world keeps.
  SceneOperationHandle unload = scenes->UnloadSceneAsync("Plain");
  world.Step(kFrame);
  ASSERT_TRUE(unload->succeeded()) << FormatIssues(unload->errors());
  expectMatrix("Plain unloaded", fieldPairs);

  // Field goes away with this load, and its ignored pairs must go with it.
  ASSERT_NE(scenes->LoadScene("Plain"), nullptr);
  expectMatrix("single load of Plain", allCollide);
}

}  // namespace
}  // namespace tf
