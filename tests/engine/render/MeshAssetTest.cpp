// Meshes read from assets/meshes/<name>.json: the attributes arrive as written, a mesh collider
// naming the file gets its triangles and UVs, bad files are logged once and give no mesh without
// costing the rest of the scene, and primitive names never reach a file.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneChecks.h"
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace tf {
namespace {

namespace fs = std::filesystem;

// A 2 x 2 quad on the XZ plane, seen from above: u runs along +x, v along +z.
constexpr const char* kQuad = R"({
  // clockwise seen from +y
  "vertices": [[-1, 0, -1], [-1, 0, 1], [1, 0, 1], [1, 0, -1]],
  "triangles": [0, 1, 2, 0, 2, 3],
  "uv": [[0, 0], [0, 1], [1, 1], [1, 0]],
  "colors": ["#ff000080", [0, 1, 0, 1], [0, 0, 1, 1], "#ffffff"]
})";

// Gives each test an asset tree of its own in the temporary directory. The asset root, the asset
// cache and the log are shared by the whole process, so SetUp resets all three and TearDown puts
// the root back for whatever test runs next.
class MeshAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    previousRoot_ = Assets::Root();
    // The process id keeps test processes running at the same time out of each other's files.
    root_ = fs::path(::testing::TempDir()) / ("tf_mesh_assets_" + std::to_string(getpid()));
    // Clears what an earlier run with the same id may have left, so a test sees only the files it
    // writes.
    fs::remove_all(root_);
    fs::create_directories(root_ / "meshes");
    fs::create_directories(root_ / "scenes");
    Assets::SetRoot(root_.string());
    // Loaded assets are cached by name; without this a mesh read under the previous root could
    // answer for a file of the same name here.
    Assets::Clear();
  }
  void TearDown() override {
    Assets::SetRoot(previousRoot_);
    Assets::Clear();
    fs::remove_all(root_);
  }
  // Writes a file below the root; its directory must exist already, and SetUp makes meshes and
  // scenes. The stream is a temporary, so the file is flushed and closed when the statement ends,
  // before a loader opens it.
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  // Builds a scene from text, its includes and files under the temporary root.
  SceneLoadResult Load(World& world, const std::string& text) {
    std::vector<SceneIssue> errors;
    auto parsed = SceneLoader::ParseText((root_ / "scenes").string(), "inline.json", text, errors);
    // Parse errors are handed back inside a result, so a caller prints them the same way as errors
    // from building the scene.
    if (!parsed) {
      SceneLoadResult r;
      r.errors = errors;
      return r;
    }
    return SceneLoader::Build(world, *parsed);
  }
  // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
  // counts once.
  int LinesMentioning(const std::string& text) {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.text.find(text) != std::string::npos;
    return n;
  }

  fs::path root_;
  // The root in force before SetUp, restored by TearDown.
  std::string previousRoot_;
};

TEST_F(MeshAssetTest, AQuadLoadsAsWrittenAndItsColliderReportsTheUVUnderARay) {
  Write("meshes/Quad2.json", kQuad);
  auto mesh = Assets::Get<Mesh>("Quad2");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertexCount(), 4);
  EXPECT_EQ(mesh->triangles(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(mesh->uv().size(), 4u);
  EXPECT_EQ(mesh->uv()[1], Vector2(0, 1));
  ASSERT_EQ(mesh->colors().size(), 4u);
  // The quad mixes both colour notations: vertex 0 is the string #ff000080, whose alpha byte 0x80
  // is 128, and vertex 1 is a list of four numbers.
  EXPECT_NEAR(mesh->colors()[0].a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(mesh->colors()[1], Color(0, 1, 0, 1));
  // No normals in the file: computed from the clockwise winding, facing up.
  ASSERT_EQ(mesh->normals().size(), 4u);
  // For the first triangle the edges from vertex 0 are (0, 0, 2) and (2, 0, 2); their cross
  // product is (0, 4, 0), which normalises to +y.
  for (const Vector3& n : mesh->normals()) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
  EXPECT_EQ(mesh->bounds().size(), Vector3(2, 0, 2));
  // Compares pointers: the second request must return the same object.
  EXPECT_EQ(Assets::Get<Mesh>("Quad2"), mesh) << "loaded once, then shared";

  World world;
  world.AddModule<PhysicsWorld>();
  SceneLoadResult r = Load(world, R"({"format": 1, "objects": [
    {"name": "Path", "position": [10, 0, 0],
     "components": {"MeshFilter": {"mesh": "Quad2"}, "MeshCollider": {"mesh": "Quad2"}}}]})");
  ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
  auto* collider = world.Find("Path")->GetComponent<MeshCollider>();
  ASSERT_TRUE(collider->mesh);
  EXPECT_EQ(collider->mesh->triangleCount(), 2);
  struct Case {
    float u, v;
  };
  // The first point lies in triangle 0, 1, 2 and the second in 0, 2, 3. The third is on the
  // diagonal they share, where a ray must not slip between them.
  for (Case c : {Case{0.25f, 0.75f}, Case{0.9f, 0.1f}, Case{0.5f, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
    // Turns a UV into a world position over the quad. The object sits at x = 10, so the quad spans
    // x 9 to 11 and z -1 to 1: u = 0.25, v = 0.75 gives x = 9.5, z = 0.5. The ray starts 5 above
    // the surface and may travel 10.
    Vector3 at(10 - 1 + 2 * c.u, 5, -1 + 2 * c.v);
    RaycastHit hit;
    ASSERT_TRUE(collider->Raycast(Ray(at, Vec3::down), hit, 10));
    EXPECT_NEAR(hit.textureCoord.x, c.u, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, c.v, 1e-4f);
  }
}

// The generators' ribbons (tools/scenegen ribbon and mesh_asset wrote the fixture): a ray onto a
// path's collider reads how far along the path it hit, as v, and the middle of the strip as u.
TEST_F(MeshAssetTest, AGeneratedRibbonReportsItsArcLengthUnderARay) {
  // This path is relative to the working directory, so the test has to run from the source tree.
  // The text is then copied below the temporary root, where the asset system looks.
  std::ifstream in("tests/fixtures/meshes/Ribbon3.json", std::ios::binary);
  ASSERT_TRUE(in);
  Write("meshes/Ribbon3.json", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  World world;
  world.AddModule<PhysicsWorld>();
  GameObject* path = world.CreateObject("Path");
  auto* collider = path->AddComponent<MeshCollider>();
  // The same file serves two asset types: a TriangleMesh for the collider here and a Mesh for
  // drawing further down.
  collider->mesh = Assets::Get<TriangleMesh>("Ribbon3");
  ASSERT_TRUE(collider->mesh);
  // The centre line runs (0, 0) -> (2, 0) -> (2, 3) on XZ: 5 m.
  struct Case {
    Vector3 at;
    float v;
  };
  // v is the distance along the centre line divided by its full length. The point (2, 0, 1.5) lies
  // 2 m along the first leg plus 1.5 m up the second: 3.5 / 5 = 0.7. Likewise 0.5 / 5 = 0.1 and
  // 4.25 / 5 = 0.85.
  for (Case c : {Case{{0.5f, 0, 0}, 0.1f}, Case{{2, 0, 1.5f}, 0.7f}, Case{{2, 0, 2.25f}, 0.85f}}) {
    SCOPED_TRACE(c.v);
    RaycastHit hit;
    ASSERT_TRUE(collider->Raycast(Ray(c.at + Vector3(0, 1, 0), Vec3::down), hit, 5));
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, c.v, 1e-4f);
  }
  auto mesh = Assets::Get<Mesh>("Ribbon3");
  ASSERT_TRUE(mesh);
  for (const Vector3& n : mesh->normals()) EXPECT_EQ(n, Vector3(0, 1, 0));
}

TEST_F(MeshAssetTest, NormalsInTheFileAreKept) {
  Write("meshes/Tilted.json", R"({"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 2],
    "normals": [[1, 0, 0], [1, 0, 0], [1, 0, 0]]})");
  auto mesh = Assets::Get<Mesh>("Tilted");
  ASSERT_TRUE(mesh);
  // This triangle's winding would give +y, so reading +x shows that the file's normals were not
  // recomputed.
  EXPECT_EQ(mesh->normals()[2], Vector3(1, 0, 0));
  // UVs are optional, and a file without them leaves the list empty instead of filling it with
  // zeros.
  EXPECT_TRUE(mesh->uv().empty());
}

TEST_F(MeshAssetTest, BadFilesAreLoggedOnceWithFileAndLineAndGiveNoMeshWhileTheSceneLoads) {
  struct Case {
    const char* what;
    const char* text;
    // Compared as a prefix, which leaves the rest free, such as the JSON parser's own wording.
    const char* logged;  // the start of the one line logged
  };
  const Case cases[] = {
      {"not JSON", "{\"vertices\": [[0, 0, 0]],\n \"triangles\": [0, 0, 0\n", "meshes/Bad.json:3: "},
      {"not an object", "[1, 2, 3]", "meshes/Bad.json:1: expected an object"},
      {"no vertices", "{\"triangles\": []}", "meshes/Bad.json:1: no \"vertices\" list"},
      {"unknown key", "{\"vertices\": [], \"triangles\": [],\n \"uvs\": []}", "meshes/Bad.json:2: unknown key \"uvs\""},
      {"vertex of two numbers", "{\"vertices\": [[0, 0, 0],\n [1, 0]], \"triangles\": []}",
       "meshes/Bad.json:2: vertices[1]: expected a list of 3 numbers"},
      {"index out of range", "{\"vertices\": [[0, 0, 0], [0, 0, 1], [1, 0, 0]],\n \"triangles\": [0, 1,\n 3]}",
       "meshes/Bad.json:3: triangles[2]: index 3 out of range for 3 vertices"},
      {"negative index", "{\"vertices\": [[0, 0, 0]], \"triangles\": [0, -1, 0]}",
       "meshes/Bad.json:1: triangles[1]: -1 is not a vertex index"},
      {"not whole triangles", "{\"vertices\": [[0, 0, 0], [0, 0, 1]],\n \"triangles\": [0, 1]}",
       "meshes/Bad.json:2: 2 indices is not whole triangles"},
      {"uv list too short", "{\"vertices\": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], \"triangles\": [0, 1, 2],\n \"uv\": [[0, 0]]}",
       "meshes/Bad.json:2: 1 uvs for 3 vertices"},
      {"normals list too long",
       "{\"vertices\": [[0, 0, 0]], \"triangles\": [],\n\n \"normals\": [[0, 1, 0], [0, 1, 0]]}",
       "meshes/Bad.json:3: 2 normals for 1 vertices"},
      {"colours list too short", "{\"vertices\": [[0, 0, 0], [1, 0, 0]], \"triangles\": [],\n \"colors\": [\"#ffffff\"]}",
       "meshes/Bad.json:2: 1 colours for 2 vertices"},
      {"bad colour", "{\"vertices\": [[0, 0, 0]], \"triangles\": [], \"colors\": [\"#ff\"]}",
       "meshes/Bad.json:1: colors[0]: expected a colour"},
      {"number too large for a float", "{\"vertices\": [[0, 1e39, 0]], \"triangles\": []}",
       "meshes/Bad.json:1: vertices[0]: 1e+39 is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reuses the name Bad, so without this the cached outcome of the previous case
    // would be tested again.
    Assets::Clear();
    Log::Clear();
    Write("meshes/Bad.json", c.text);
    Write("meshes/Good.json", kQuad);
    World world;
    world.AddModule<RenderModule>();
    world.CreateObject("Camera")->AddComponent<Camera>()->transform().SetPosition({0, 5, -10});
    SceneLoadResult r = Load(world, R"({"format": 1, "objects": [
      {"name": "Broken", "components": {"MeshFilter": {"mesh": "Bad"}, "MeshRenderer": {},
                                        "MeshCollider": {"mesh": "Bad"}}},
      {"name": "Fine", "components": {"MeshFilter": {"mesh": "Good"}, "MeshRenderer": {}}}]})");
    ASSERT_TRUE(r.ok) << FormatIssues(r.errors);
    auto material = std::make_shared<Material>("Diffuse");
    // Both renderers get a material, so the missing mesh is the one thing that can keep Broken out
    // of the draw list.
    for (const char* name : {"Broken", "Fine"})
      world.Find(name)->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    // Asks once more after the mesh filter and the collider have asked during loading; the log
    // must still hold a single line.
    EXPECT_FALSE(Assets::Get<Mesh>("Bad"));
    ASSERT_EQ(LinesMentioning("meshes/Bad.json"), 1) << "logged once, whoever asks";
    for (const LogLine& l : Log::Lines())
      if (l.text.find("meshes/Bad.json") != std::string::npos) {
        // rfind with position 0 can match only at the start of the line, which makes this a prefix
        // test.
        EXPECT_EQ(l.text.rfind(c.logged, 0), 0u) << l.text;
        EXPECT_EQ(l.level, LogLevel::Error);
      }
    EXPECT_EQ(LinesMentioning("asset not found"), 0) << "the file's fault is the only report";
    // The scene keeps everything else and says which fields stayed empty.
    EXPECT_FALSE(world.Find("Broken")->GetComponent<MeshFilter>()->mesh);
    EXPECT_FALSE(world.Find("Broken")->GetComponent<MeshCollider>()->mesh);
    EXPECT_TRUE(world.Find("Fine")->GetComponent<MeshFilter>()->mesh);
    // One warning for each field left empty: the filter's mesh and the collider's mesh, both on
    // Broken.
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0].id, SceneError::BrokenAsset);
    EXPECT_EQ(r.warnings[0].objectPath, "Broken");
    auto* render = world.GetModule<RenderModule>();
    const auto& items = render->BuildDrawList(world, *Camera::AllIn(world).front());
    ASSERT_EQ(items.size(), 1u) << "the broken one draws nothing";
    EXPECT_EQ(items[0].renderer->name(), "Fine");
  }
}

TEST_F(MeshAssetTest, ThePrimitivesComeFirstAndTheChecksReportShadowedFilesAndBrokenReferences) {
  // The file has 3 vertices and the built-in cube 24, so the vertex count tells which of them was
  // returned.
  Write("meshes/Cube.json", R"({"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 2]})");
  // Valid JSON, but a number where a list belongs, so the file exists and still gives no mesh.
  Write("meshes/Bad.json", "{\"vertices\": 3}");
  Write("scenes/Probe.json", R"({"format": 1, "objects": [
    {"name": "Box", "components": {"MeshFilter": {"mesh": "Cube"}}},
    {"name": "Path",
     "components": {"MeshFilter": {"mesh": "Bad"}}}]})");
  auto cube = Assets::Get<Mesh>("Cube");
  ASSERT_TRUE(cube);
  EXPECT_EQ(cube->vertexCount(), 24) << "the primitive, not the file";

  // The reference to Cube is no issue of its own, since the name resolves to the primitive. That
  // leaves the broken reference in the scene, reported first, and then the file the primitive
  // hides.
  std::vector<SceneIssue> issues = CheckAllScenes(root_.string());
  ASSERT_EQ(issues.size(), 2u) << FormatIssues(issues);
  EXPECT_EQ(issues[0].id, SceneError::BrokenAsset);
  EXPECT_EQ(issues[0].file, "Probe.json");
  EXPECT_EQ(issues[0].line, 4);
  EXPECT_EQ(issues[0].objectPath, "Path");
  EXPECT_EQ(issues[1].id, SceneError::ShadowedAsset);
  // A shadowed file is named relative to the asset root, whereas the scene above is named by its
  // bare file name.
  EXPECT_EQ(issues[1].file, "meshes/Cube.json");
}

}  // namespace
}  // namespace tf
