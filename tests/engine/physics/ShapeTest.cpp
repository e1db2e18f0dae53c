/*
 * Checks that a simulated shape follows its object's scale, parent, moving children and mesh, and
 * that materials and scenes are built from text. A test sets objects up or changes them, runs
 * steps so that physics takes the change in, and reads the outcome from resting heights, ray hits,
 * attached bodies or logged errors. The rounds over collider kinds and body modes each get a World
 * of their own beside the fixture's, so one round cannot touch the next.
 */
#include "PhysicsFixture.h"

#include "engine/scene/SceneLoader.h"

namespace tf::test {
namespace {

class ShapeTest : public PhysicsTest {};

TEST_F(ShapeTest, TransformScaleAppliesToEveryColliderKind) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> add;
    Vector3 scale;
    float restingY;  // centre height when resting on the floor
  };
  // The resting height is half the scaled height: a unit box scaled by 2 rests at 1, and a sphere
  // takes its largest axis, 0.5 * 3 = 1.5. The lying capsule rests on its scaled radius, 0.5 * 0.5
  // = 0.25. The offset box spans 0.5 to 1.5 above its object, so the object itself ends at -0.5,
  // below the floor's top.
  const Case cases[] = {
      {"box", [](GameObject* g) { g->AddComponent<BoxCollider>(); }, {1, 2, 1}, 1.0f},
      {"sphere uses the largest axis", [](GameObject* g) { g->AddComponent<SphereCollider>(); }, {1, 3, 1}, 1.5f},
      {"capsule along y", [](GameObject* g) { g->AddComponent<CapsuleCollider>(); }, {1, 2, 1}, 2.0f},
      {"capsule along x lies down",
       [](GameObject* g) { g->AddComponent<CapsuleCollider>()->direction = 0; }, {3, 0.5f, 0.5f}, 0.25f},
      {"box centre offset",
       [](GameObject* g) { g->AddComponent<BoxCollider>()->center = {0, 1, 0}; }, {1, 1, 1}, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.AddModule<PhysicsWorld>();
    GameObject* floor = w.CreateObject("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* g = w.CreateObject(c.name);
    g->transform().SetPosition({0, 4, 0});
    g->transform().SetLocalScale(c.scale);
    auto* rb = g->AddComponent<Rigidbody>();
    // Keeps the tall shapes from tipping over, which would change the height they rest at.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    c.add(g);
    w.StepFrames(150, kDt);
    EXPECT_NEAR(g->transform().position().y, c.restingY, 0.03f);
  }
}

TEST_F(ShapeTest, ScalingAtRunTimeResizesTheShape) {
  Floor();
  GameObject* g = Object("crate", {0, 0.5f, 0});
  Body(g);
  Box(g);
  Steps(20);
  g->transform().SetLocalScale({1, 3, 1});
  // The crate is now 3 high, so its centre has to go up to 1.5 or it would start inside the floor.
  // Had the collider kept its old height of 1, the crate would drop from here and fail the check.
  g->transform().SetPosition({0, 1.5f, 0});
  Steps(30);
  EXPECT_NEAR(g->transform().position().y, 1.5f, 0.03f);
}

TEST_F(ShapeTest, ColliderReparentedUnderABodyBecomesOneOfItsParts) {
  GameObject* body = Object("body", {0, 5, 0});
  Rigidbody* rb = Body(body);
  Sphere(body, 0.5f);
  GameObject* wing = Object("wing", {3, 5, 0});
  auto* box = Box(wing);
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // The wing keeps its world position when it gets a parent. If (3, 5, 0) were kept as a local
  // position instead, the wing would jump to a height near 10 and the check below 5 would fail.
  wing->transform().SetParent(&body->transform());
  Steps(10);
  // Both this pointer and the null ones are read after a step, so the tests show the attachment as
  // the simulation last saw it.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_LT(wing->transform().position().y, 5.0f);  // falls with the body
  // Volume weighted centre of mass: box 1 m^3 at x=3, sphere 0.52 m^3 at x=0.
  EXPECT_NEAR(rb->centerOfMass().x, 3.0f * 1.0f / (1.0f + 0.5236f), 1e-3f);
  wing->transform().SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  float y = wing->transform().position().y;
  Steps(10);
  // Without a parent body the box has nothing to move it, so its height must stay exactly equal.
  EXPECT_EQ(wing->transform().position().y, y);  // static again
}

TEST_F(ShapeTest, AnimatedChildCollidersOfAKinematicBodyAreFoundWhereTheyAre) {
  GameObject* rig = Object("rig", {0, 0, 0});
  Body(rig)->isKinematic = true;
  Box(rig, Vector3(0.5f));
  GameObject* hand = Object("hand", {2, 0, 0}, &rig->transform());
  auto* handBox = Box(hand, Vector3(0.5f));
  GameObject* aura = Object("aura", {-2, 0, 0}, &rig->transform());
  auto* auraZone = Sphere(aura, 0.5f, true);
  Steps(1);
  for (int i = 1; i <= 10; ++i) {
    // The children move within the rig while the rig moves too, so both motions must add up. For i
    // = 10 the hand is at local (2, 0, 5) and the rig at x = 1, which puts the hand at world (3,
    // 0, 5).
    hand->transform().SetLocalPosition({2, 0, i * 0.5f});
    aura->transform().SetLocalPosition({-2, 0, -i * 0.5f});
    rig->transform().SetPosition({i * 0.1f, 0, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(2 + i * 0.1f, 5, i * 0.5f), Vec3::down, hit));
    EXPECT_EQ(hit.collider, handBox);
    // The ray starts at height 5 and the hand's top is at 0.25. The aura's top is at 0.5, hence
    // 4.5 below; it is a trigger and is found because queries include triggers by default.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vector3(-2 + i * 0.1f, 5, -i * 0.5f), Vec3::down, hit));
    EXPECT_EQ(hit.collider, auraZone);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  }
}

TEST_F(ShapeTest, MeshColliderWorksOnKinematicBodiesAndIsLeftOutOfDynamicOnes) {
  auto quad = std::make_shared<TriangleMesh>();
  quad->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  quad->indices = {0, 1, 2, 0, 2, 3};
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    World w;
    w.AddModule<PhysicsWorld>();
    // The log is shared by both rounds, so it is emptied to let the error check at the end of the
    // round see this round's messages alone.
    Log::Clear();
    GameObject* g = w.CreateObject("platform");
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = false;
    g->AddComponent<MeshCollider>()->mesh = quad;
    w.StepFrames(1, kDt);
    RaycastHit hit;
    // Asks this round's own physics module, because the fixture's world is alive as well. The
    // dynamic body ends up with no shape, so the ray finds nothing.
    bool got = w.GetModule<PhysicsWorld>()->Raycast(Ray({0, 5, 0}, Vec3::down), hit, 10, ~0, QueryTriggerInteraction::Collide);
    EXPECT_EQ(got, kinematic);
    if (got) {
      EXPECT_EQ(hit.rigidbody, rb);
    }
    EXPECT_EQ(Log::Contains(LogLevel::Error, "mesh colliders are static or kinematic only"), !kinematic);
  }
  // A broken mesh is refused with a message, not a crash.
  auto broken = std::make_shared<TriangleMesh>();
  // With a single position, 0 is the only valid index, so 1 and 2 are out of range.
  broken->positions = {{0, 0, 0}};
  broken->indices = {0, 1, 2};
  Log::Clear();
  Object("bad")->AddComponent<MeshCollider>()->mesh = broken;
  Steps(1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "past the last position"));
}

TEST_F(ShapeTest, PhysicMaterialReadsJsonAndKeepsDefaultsForBadValues) {
  // One bad field does not reject the material: the text given for dynamicFriction is logged and
  // the default 0.6 stays. A document that is not an object, as in the "[1]" case, gives null
  // instead.
  auto m = PhysicMaterial::FromJson(R"({"bounciness": 0.8, "bounceCombine": "Maximum", "dynamicFriction": "x"})", "m");
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->bounciness, 0.8f);
  EXPECT_EQ(m->bounceCombine, PhysicMaterialCombine::Maximum);
  EXPECT_FLOAT_EQ(m->dynamicFriction, 0.6f);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "dynamicFriction must be a number"));
  EXPECT_EQ(PhysicMaterial::FromJson("[1]", "n"), nullptr);
  struct Combine {
    PhysicMaterialCombine a, b;
    float expected;  // for 0.2 and 0.8
  };
  // When the two sides ask for different modes, one wins. The rows give the order Average,
  // Minimum, Multiply, Maximum, from weakest to strongest: Multiply against Minimum yields 0.2 *
  // 0.8 = 0.16, not 0.2.
  const Combine table[] = {
      {PhysicMaterialCombine::Average, PhysicMaterialCombine::Average, 0.5f},
      {PhysicMaterialCombine::Average, PhysicMaterialCombine::Minimum, 0.2f},
      {PhysicMaterialCombine::Multiply, PhysicMaterialCombine::Minimum, 0.16f},
      {PhysicMaterialCombine::Multiply, PhysicMaterialCombine::Maximum, 0.8f},
  };
  for (const Combine& c : table) EXPECT_NEAR(PhysicMaterial::Combine(0.2f, 0.8f, c.a, c.b), c.expected, 1e-6f);
}

TEST_F(ShapeTest, SceneFilesBuildBodiesCollidersAndMaterials) {
  auto bouncy = std::make_shared<PhysicMaterial>();
  bouncy->name = "PhysicsTestBouncy";
  bouncy->bounciness = 1;
  // Maximum is the strongest mode and 1 the bounciness set here, so the floor's own material
  // cannot weaken the bounce.
  bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
  // The scene text refers to the material by name, so it has to be registered before the scene is
  // parsed and built.
  Assets::Add(bouncy);
  const char* text = R"({
  "format": 1,
  "objects": [
    {"name": "floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}},
    {"name": "ball", "position": [0, 3, 0], "components": {
      "Rigidbody": {"mass": 2, "drag": 0, "constraints": "FreezeRotation"},
      "SphereCollider": {"radius": 0.25, "material": "PhysicsTestBouncy"},
      "ConstantForce": {"force": [1, 0, 0]}}},
    {"name": "zone", "components": {"CapsuleCollider": {"isTrigger": true, "height": 3, "direction": 2}}}
  ]
})";
  std::vector<SceneIssue> errors;
  auto parsed = SceneLoader::ParseText(SceneLoader::DefaultScenesRoot(), "physics.json", text, errors);
  // Build dereferences the parsed scene, so a failed parse must stop the test here, with its
  // issues printed.
  ASSERT_NE(parsed, nullptr) << FormatIssues(errors);
  SceneLoadResult r = SceneLoader::Build(world, *parsed);
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  GameObject* ball = r.Find("ball");
  ASSERT_NE(ball, nullptr);
  auto* rb = ball->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass, 2);
  EXPECT_EQ(ball->GetComponent<SphereCollider>()->material, bouncy);
  EXPECT_TRUE(r.Find("zone")->GetComponent<CapsuleCollider>()->isTrigger);
  Steps(25);
  // Pushed sideways by its constant force (1 N on 2 kg for 0.5 s) while still falling.
  EXPECT_NEAR(rb->velocity().x, 0.25f, 1e-3f);
  bool landed = false;
  float peak = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    float y = ball->transform().position().y;
    landed = landed || y < 0.3f;
    // The ball starts at height 3, so the peak counts only after the first landing; otherwise the
    // fall itself would satisfy the check. With a radius of 0.25, a height under 0.3 means the
    // ball is at the floor.
    if (landed) peak = std::max(peak, y);
  }
  EXPECT_TRUE(landed);
  EXPECT_GT(peak, 1.5f);
}

}  // namespace
}  // namespace tf::test
