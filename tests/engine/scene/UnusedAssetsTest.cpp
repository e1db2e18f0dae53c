// Freeing unused assets: only what nothing but the registry holds drops its GPU copy, keeps the
// data to rebuild it, and is uploaded again the next time it is drawn.
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureGen.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <map>

namespace tf {
namespace {

struct FakeGpuObject : GpuResource {};

// Uploads like the GL backend does (a slot out of date with its asset gets a fresh object) and
// counts the uploads per asset, without any GL.
class UploadingBackend : public RenderBackend {
 public:
  std::map<const Asset*, int>* uploads = nullptr;
  bool isNull() const override { return true; }
  int targetWidth() const override { return 64; }
  int targetHeight() const override { return 64; }
  void DrawCamera(const Camera&, const FrameLighting&, const std::vector<DrawItem>& items, RenderStats&) override {
    for (const DrawItem& item : items) {
      if (item.mesh) Upload(*item.mesh, item.mesh->gpu, item.mesh->version());
      if (item.material)
        if (auto t = item.material->mainTexture()) Upload(*t, t->gpu, t->version());
    }
  }
  void DrawGui(const Draw2D&, RenderStats&) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

 private:
  void Upload(const Asset& asset, GpuSlot& slot, uint64_t version) {
    if (slot.resource && slot.uploadedVersion == version) return;
    slot.resource = std::make_unique<FakeGpuObject>();
    slot.uploadedVersion = version;
    ++(*uploads)[&asset];
  }
};

class UnusedAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    auto backend = std::make_unique<UploadingBackend>();
    backend->uploads = &uploads;
    world.AddModule<RenderModule>(std::move(backend));
    scenes = world.AddModule<SceneManager>(world);
    world.CreateObject("Camera")->AddComponent<Camera>();
  }
  void TearDown() override { Log::SetEchoToStderr(true); }

  // A drawn object in front of the camera with the registry's mesh and texture of these names.
  GameObject* Drawn(const std::string& name, const std::string& meshName, const std::string& textureName) {
    GameObject* g = world.CreateObject(name);
    g->transform().SetLocalPosition(Vector3(0, 0, 5));
    g->AddComponent<MeshFilter>()->mesh = Assets::Find<Mesh>(meshName);
    auto material = std::make_shared<Material>("Unlit/Texture");
    material->SetMainTexture(Assets::Find<Texture>(textureName));
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return g;
  }

  World world;
  SceneManager* scenes = nullptr;
  std::map<const Asset*, int> uploads;
};

TEST_F(UnusedAssetsTest, OnlyAssetsNothingUsesReleaseAndTheyUploadAgainWhenDrawn) {
  auto addTexture = [](std::shared_ptr<Texture> t, const char* name) {
    t->name = name;
    Assets::Add(t);
    return t.get();
  };
  auto addMesh = [](std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    Assets::Add(m);
    return m.get();
  };
  Texture* keptTexture = addTexture(TextureGen::Checker(16, 4, Colors::red, Colors::blue), "UnusedTest.KeptChecker");
  Texture* freedTexture = addTexture(TextureGen::Noise(16, 4, 7), "UnusedTest.FreedNoise");
  Mesh* keptMesh = addMesh(Primitives::Box(), "UnusedTest.KeptBox");
  Mesh* freedMesh = addMesh(Primitives::Sphere(), "UnusedTest.FreedSphere");

  Drawn("Kept", "UnusedTest.KeptBox", "UnusedTest.KeptChecker");
  GameObject* gone = Drawn("Gone", "UnusedTest.FreedSphere", "UnusedTest.FreedNoise");
  world.Step(1.0f / 60);
  for (const Asset* a : std::initializer_list<const Asset*>{keptTexture, freedTexture, keptMesh, freedMesh})
    ASSERT_EQ(uploads[a], 1) << a->name;

  world.Destroy(gone);
  world.Step(1.0f / 60);  // freed at the end of the frame
  const GpuResource* keptTextureGpu = keptTexture->gpu.resource.get();
  const GpuResource* keptMeshGpu = keptMesh->gpu.resource.get();
  const std::vector<uint8_t> noisePixels = freedTexture->pixels();
  const int sphereVertices = freedMesh->vertexCount();
  const uint64_t noiseVersion = freedTexture->version();

  scenes->UnloadUnusedAssets();

  // Still drawn: the same GPU objects, up to date.
  EXPECT_EQ(keptTexture->gpu.resource.get(), keptTextureGpu);
  EXPECT_EQ(keptTexture->gpu.uploadedVersion, keptTexture->version());
  EXPECT_EQ(keptMesh->gpu.resource.get(), keptMeshGpu);
  EXPECT_EQ(keptMesh->gpu.uploadedVersion, keptMesh->version());
  // Unused: the GPU copy is gone, the CPU data that rebuilds it stays.
  EXPECT_EQ(freedTexture->gpu.resource, nullptr);
  EXPECT_EQ(freedTexture->gpu.uploadedVersion, 0u);
  EXPECT_EQ(freedMesh->gpu.resource, nullptr);
  EXPECT_EQ(freedMesh->gpu.uploadedVersion, 0u);
  EXPECT_EQ(freedTexture->pixels(), noisePixels);
  EXPECT_EQ(freedTexture->version(), noiseVersion);
  EXPECT_EQ(freedMesh->vertexCount(), sphereVertices);
  EXPECT_EQ(Assets::Find<Texture>("UnusedTest.FreedNoise").get(), freedTexture) << "the asset itself stays";

  // Drawn again, the released ones upload once more and the kept ones are not touched.
  Drawn("Back", "UnusedTest.FreedSphere", "UnusedTest.FreedNoise");
  world.Step(1.0f / 60);
  EXPECT_EQ(uploads[freedTexture], 2);
  EXPECT_EQ(uploads[freedMesh], 2);
  EXPECT_NE(freedTexture->gpu.resource, nullptr);
  EXPECT_EQ(uploads[keptTexture], 1);
  EXPECT_EQ(uploads[keptMesh], 1);

  // In use again, a second release leaves them alone.
  scenes->UnloadUnusedAssets();
  EXPECT_NE(freedTexture->gpu.resource, nullptr);
  EXPECT_NE(freedMesh->gpu.resource, nullptr);
}

}  // namespace
}  // namespace tf
