// Clips driving render components by property name: renderer flags and material values (on
// the renderer's own material copy), camera field of view, light intensity and colour.
#include "AnimTestUtil.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace tf::test {
namespace {

// The fixture adds no members, so the tests share only what AnimWorldTest provides. Each one
// builds objects in the world, plays a clip over them and reads the driven component fields back.
class RenderBindingTest : public AnimWorldTest {};

TEST_F(RenderBindingTest, MaterialCurvesWriteTheRenderersOwnCopy) {
  GameObject* g = world.CreateObject("lamp");
  GameObject* bulb = world.CreateObject("Bulb", &g->transform());
  auto* r = bulb->AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>("Unlit/Color");
  shared->name = "Glass";
  shared->SetColor({1, 1, 1, 1});
  r->SetSharedMaterial(shared);
  // Both "MeshRenderer" and the base name "Renderer" must find the one component on Bulb, and both
  // the _MainTex_ST channels and the mainTextureScale spelling must reach its material. The z
  // channel of _MainTex_ST is read back below as the x offset.
  auto clip = ClipFromJson("glow", R"({"length":1,"curves":[
      {"path":"Bulb","type":"MeshRenderer","property":"material._Color.g","keys":[{"t":0,"v":1},{"t":1,"v":0}]},
      {"path":"Bulb","type":"Renderer","property":"material._Color.a","keys":[{"t":0,"v":1},{"t":1,"v":0.5}]},
      {"path":"Bulb","type":"MeshRenderer","property":"material._MainTex_ST.z","keys":[{"t":0,"v":0},{"t":1,"v":2}]},
      {"path":"Bulb","type":"MeshRenderer","property":"material.mainTextureScale.y","keys":[{"t":0,"v":1},{"t":1,"v":3}]},
      {"path":"Bulb","type":"Renderer","property":"enabled","interpolation":"constant","keys":[{"t":0,"v":1},{"t":0.5,"v":0}]}]})");
  // A quarter of the way in, g is 1 - 0.25 = 0.75, a is 1 - 0.5 * 0.25 = 0.875, the x offset is 2
  // * 0.25 = 0.5 and the y scale is 1 + 2 * 0.25 = 1.5.
  clip->SampleAnimation(*g, 0.25f);
  // Other renderers could hold the same shared material, so the first write has to leave this one
  // with a different instance.
  ASSERT_NE(r->sharedMaterial(), shared);
  Color c = r->sharedMaterial()->color();
  EXPECT_NEAR(c.r, 1, 1e-5f);
  EXPECT_NEAR(c.g, 0.75f, 1e-5f);
  EXPECT_NEAR(c.a, 0.875f, 1e-5f);
  EXPECT_NEAR(r->sharedMaterial()->mainTextureOffset().x, 0.5f, 1e-5f);
  EXPECT_NEAR(r->sharedMaterial()->mainTextureScale().y, 1.5f, 1e-5f);
  EXPECT_NEAR(r->sharedMaterial()->mainTextureScale().x, 1, 1e-5f);
  // Constant interpolation holds the key at 0 until the key at 0.5, so 0.25 reads 1 and 0.75 reads
  // 0.
  EXPECT_TRUE(r->enabled());
  EXPECT_EQ(shared->color(), Color(1, 1, 1, 1));
  clip->SampleAnimation(*g, 0.75f);
  EXPECT_FALSE(r->enabled());
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "drives nothing"));
}

TEST_F(RenderBindingTest, CameraAndLightCurvesPlayThroughAnAnimator) {
  auto graph = GraphFromJson(R"({"layers":[{"states":[{"name":"zoom","clip":{"length":1,"curves":[
      {"type":"Camera","property":"field of view","keys":[{"t":0,"v":60},{"t":1,"v":30}]},
      {"path":"Sun","type":"Light","property":"intensity","keys":[{"t":0,"v":0},{"t":1,"v":2}]},
      {"path":"Sun","type":"Light","property":"color.b","keys":[{"t":0,"v":1},{"t":1,"v":0}]}]}}]}]})");
  Animator* a = MakeAnimator(graph, "rig");
  // The camera and the Sun child appear after the animator is made, so this relies on targets
  // being looked up no earlier than the first Update.
  auto* cam = a->gameObject().AddComponent<Camera>();
  GameObject* sun = world.CreateObject("Sun", &a->transform());
  auto* light = sun->AddComponent<Light>();
  a->Update(0.5f);
  EXPECT_NEAR(cam->fieldOfView, 45, 1e-4f);
  EXPECT_NEAR(light->intensity, 1, 1e-4f);
  EXPECT_NEAR(light->color.b, 0.5f, 1e-4f);
  EXPECT_NEAR(light->color.r, 1, 1e-4f);
}

}  // namespace
}  // namespace tf::test
