// Which lights light which renderer: a light's culling mask names the layers it lights, each draw
// item takes the brightest Light::kMaxLights of those that hold its layer, and ambient light
// ignores masks. All chosen on the engine side, so checked headless.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tf {
namespace {

constexpr int kAll = -1;
constexpr int L30 = 1 << 30, L31 = static_cast<int>(1u << 31);

// A camera, lights and boxes in a world of their own.
struct LitScene {
  LitScene() {
    Log::SetEchoToStderr(false);
    Screen::SetSize(540, 960);
    render = world.AddModule<RenderModule>();
    GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
  }
  GameObject* Box(const std::string& name, const Vector3& pos, int layer) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
  }
  Light* AddLight(int mask, float intensity) {
    auto* l = world.CreateObject("Light")->AddComponent<Light>();
    l->cullingMask = mask;
    l->intensity = intensity;
    return l;
  }
  // The draw list as the module hands it to its backend, with the lights each item takes.
  std::vector<DrawItem> Lit() {
    return render->BuildLitDrawList(world, *camera, lighting);
  }
  // The intensities (white lights) of the lights an item takes, in the order they are summed.
  std::vector<float> Chosen(const DrawItem& item) const {
    std::vector<float> out;
    const LightSet& set = lighting.lightSets.at(item.lightSet);
    for (int k = 0; k < set.count; ++k) out.push_back(lighting.lights.at(set.index[k]).color.r);
    return out;
  }

  World world;
  RenderModule* render = nullptr;
  Camera* camera = nullptr;
  FrameLighting lighting;
  std::shared_ptr<Material> material = std::make_shared<Material>("Diffuse");
};

TEST(LightMask, EachRendererGetsTheBrightestLightsWhoseMaskHoldsItsLayer) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> lights;  // (cullingMask, intensity); intensities name the lights
    int layer;                                  // of the one renderer
    std::vector<float> chosen;                  // what it is lit by, in order
  };
  const std::vector<Case> cases = {
      {"unmasked, brightest first", {{kAll, 0.25f}, {kAll, 0.75f}}, 0, {0.75f, 0.25f}},
      {"unmasked past the limit keeps the four brightest",
       {{kAll, 0.1f}, {kAll, 0.6f}, {kAll, 0.2f}, {kAll, 0.5f}, {kAll, 0.3f}, {kAll, 0.4f}},
       3,
       {0.6f, 0.5f, 0.4f, 0.3f}},
      {"player 1's light on player 1's layer", {{L30, 0.5f}, {L31, 0.75f}}, 30, {0.5f}},
      {"player 2's light on player 2's layer", {{L30, 0.5f}, {L31, 0.75f}}, 31, {0.75f}},
      {"neither player light on another layer", {{L30, 0.5f}, {L31, 0.75f}}, 0, {}},
      {"a shared light joins the masked one by brightness", {{kAll, 0.25f}, {L30, 0.5f}, {L31, 0.75f}}, 30,
       {0.5f, 0.25f}},
      {"a mask of several layers", {{L30 | L31 | 1, 0.5f}, {1 << 4, 0.75f}}, 31, {0.5f}},
      {"mask 0 lights nothing", {{0, 0.5f}, {kAll, 0.25f}}, 7, {0.25f}},
      {"the limit counts only the lights that reach the layer",
       {{L31, 0.9f}, {L31, 0.8f}, {L31, 0.7f}, {L31, 0.6f}, {L30, 0.55f}, {L30, 0.5f}, {kAll, 0.05f}},
       30,
       {0.55f, 0.5f, 0.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LitScene s;
    for (auto [mask, intensity] : c.lights) s.AddLight(mask, intensity);
    s.Box("Box", {0, 0, 0}, c.layer);
    std::vector<DrawItem> items = s.Lit();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(s.Chosen(items[0]), c.chosen);
    EXPECT_FLOAT_EQ(s.lighting.ambient.r, 0.5f) << "ambient ignores masks";
  }
}

TEST(LightMask, LayersWithTheSameLightsShareOneSetSoTheyStillBatch) {
  LitScene s;
  s.AddLight(kAll, 0.25f);
  s.AddLight(L30, 0.5f);
  s.AddLight(L31, 0.75f);
  s.Box("A0", {-2, 0, 0}, 0);
  s.Box("A5", {-1, 0, 0}, 5);
  s.Box("P1", {0, 0, 0}, 30);
  s.Box("P2", {1, 0, 0}, 31);
  s.Box("P1b", {2, 0, 0}, 30);
  std::map<std::string, uint16_t> set;
  for (const DrawItem& item : s.Lit()) set[item.renderer->name()] = item.lightSet;
  EXPECT_EQ(set["A0"], 0) << "the unmasked choice is set 0";
  EXPECT_EQ(set["A5"], 0);
  EXPECT_EQ(set["P1"], set["P1b"]);
  EXPECT_NE(set["P1"], set["P2"]);
  EXPECT_EQ(s.lighting.lightSets.size(), 3u);

  // Without masks nothing is chosen per item: every item keeps set 0.
  LitScene plain;
  plain.AddLight(kAll, 1);
  plain.Box("B", {0, 0, 0}, 30);
  std::vector<DrawItem> items = plain.Lit();
  EXPECT_EQ(items.at(0).lightSet, 0);
  EXPECT_EQ(plain.Chosen(items[0]), std::vector<float>{1});
}

}  // namespace
}  // namespace tf
