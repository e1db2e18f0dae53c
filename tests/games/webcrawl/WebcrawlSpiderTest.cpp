// The spiders: each variant dressed with its body, legs, eyes and colour on its player's layer,
// lit only by its player's light (the engine's per-item light choice, headless), the lights
// following the turn, and the model's lean restored after every frame.
#include "tests/games/webcrawl/WebcrawlTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderModule.h"
#include "games/webcrawl/WC_DuelRules.h"

#include <map>
#include <string>

namespace tf::wctest {
namespace {

class WebcrawlSpiderTest : public WebcrawlSceneTest {
 protected:
  bool Shown(const WC_Spider& s, const std::string& part) const {
    Transform* t = s.model->transform().Find(part);
    return t && t->gameObject().activeSelf();
  }
};

TEST_F(WebcrawlSpiderTest, EachVariantShowsOneBodyOneLegsAndOneEyesInItsColourOnItsLayer) {
  using namespace WC_DuelRules;
  const std::string legs = WC_Spider::kLegsPath, body = WC_Spider::kBodyPath;
  const int layer = world.NameToLayer(WebcrawlView::kYellowLayer);
  for (int id = 0; id < kVariantCount; ++id) {
    GameObject* copy = world.Instantiate(*view->spiderTemplate);
    copy->SetActive(true);
    WC_Spider& s = *copy->GetComponent<WC_Spider>();
    s.Init(id, layer);
    const Look look = LookOf(id);
    const std::map<std::string, bool> parts = {
        {legs + "SpiderLegsThin", look.legs == Legs::Thin}, {legs + "SpiderLegsFat", look.legs == Legs::Fat},
        {body + "SpiderBody1", look.body == Body::Body1},   {body + "SpiderBody2", look.body == Body::Body2},
        {body + "Eyes1", look.eyes == Eyes::Eyes1},         {body + "Eyes2", look.eyes == Eyes::Eyes2},
        {body + "Eyes3", look.eyes == Eyes::Eyes3}};
    for (const auto& [part, shown] : parts) EXPECT_EQ(Shown(s, part), shown) << "spider " << id << ": " << part;
    for (Renderer* r : copy->GetComponentsInChildren<Renderer>(true)) {
      EXPECT_EQ(r->material()->mainTexture(), s.colors[static_cast<size_t>(id)]) << "spider " << id << ": " << r->transform().Path();
      EXPECT_EQ(r->gameObject().layer(), layer) << r->transform().Path();
    }
    EXPECT_EQ(copy->layer(), layer);
    world.Destroy(copy);
  }
  // The table's own rows for the two defaults.
  EXPECT_EQ(LookOf(5).legs, Legs::Fat);
  EXPECT_EQ(LookOf(5).eyes, Eyes::Eyes3);
  EXPECT_EQ(LookOf(7).eyes, Eyes::Eyes1);
}

TEST_F(WebcrawlSpiderTest, EachSpiderIsLitOnlyByItsPlayersLight) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  Frames(30);  // the mover's light comes up
  ASSERT_NE(render, nullptr);
  FrameLighting lighting;
  const std::vector<DrawItem>& items = render->BuildLitDrawList(world, *view->mainCamera, lighting);
  const int greenMask = 1 << world.NameToLayer(WebcrawlView::kGreenLayer);
  const int yellowMask = static_cast<int>(1u << world.NameToLayer(WebcrawlView::kYellowLayer));
  int greenItems = 0, yellowItems = 0;
  for (const DrawItem& item : items) {
    if (!item.renderer) continue;
    const bool green = item.renderer->transform().IsChildOf(view->spiderGreen->transform());
    const bool yellow = item.renderer->transform().IsChildOf(view->spiderYellow->transform());
    if (!green && !yellow) continue;
    (green ? greenItems : yellowItems)++;
    const LightSet& set = lighting.lightSets.at(item.lightSet);
    for (int k = 0; k < set.count; ++k)
      EXPECT_EQ(lighting.lights.at(set.index[k]).cullingMask, green ? greenMask : yellowMask) << item.renderer->transform().Path();
  }
  EXPECT_GT(greenItems, 0);
  EXPECT_GT(yellowItems, 0);
  // The mover's light shines, the other one is down.
  const Light& moverLight = view->isGreenPlayerTurn ? *view->greenSpiderLight : *view->yellowSpiderLight;
  const Light& otherLight = view->isGreenPlayerTurn ? *view->yellowSpiderLight : *view->greenSpiderLight;
  EXPECT_GT(moverLight.intensity, 0.95f);
  EXPECT_LT(otherLight.intensity, 0.05f);
}

TEST_F(WebcrawlSpiderTest, SpidersStartOnTheirNodesFacingIntoTheWebAndKeepTheirLean) {
  ASSERT_NO_FATAL_FAILURE(EnterGame());
  WC_Spider& green = *view->spiderGreen;
  WC_Spider& yellow = *view->spiderYellow;
  EXPECT_EQ(green.transform().position(), view->nodes[static_cast<size_t>(view->currentGreenNode)].GetPosition());
  EXPECT_EQ(yellow.transform().position(), view->nodes[static_cast<size_t>(view->currentYellowNode)].GetPosition());
  // The green spider at the bottom is turned to face up the screen (its head is its -y).
  EXPECT_NEAR((green.transform().rotation() * Vec3::down).y, 1.0f, 1e-4f);
  EXPECT_NEAR((yellow.transform().rotation() * Vec3::down).y, -1.0f, 1e-4f);
  // Whatever a clip does to the rotation dummy, it leans back after the frame.
  green.rotationDummy->SetLocalPosition({1, 2, 3});
  green.rotationDummy->SetLocalRotation(Quaternion(1, 0, 0, 0));
  Frames(1);
  EXPECT_EQ(green.rotationDummy->localPosition(), Vector3(0));
  EXPECT_LT(Angle(green.rotationDummy->localRotation(), Euler(WC_Spider::kLean, 0, 0)), 0.01f);
}

}  // namespace
}  // namespace tf::wctest
