// What Tilehop's code needs of its scene data, checked over the loaded "Main": the tile
// templates (at least three, each with its tile, its ground on the floor layer, a node for the
// next tile and both clips), the start tile's hint, the destination's goal plate and one entry
// per environment in every per-environment list.
#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "tests/games/tilehop/TilehopTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace tf::thtest {
namespace {

class TilehopSceneDataTest : public TilehopSceneTest {
 protected:
  GameObject* ModelOf(GameObject& templ) {
    TH_Tile* tile = templ.GetComponent<TH_Tile>();
    return tile ? tile->modelTemplate.Get() : nullptr;
  }
  // Every failure names the template.
  void CheckTile(GameObject& templ, bool needsNode) {
    const std::string name = templ.name();
    GameObject* model = ModelOf(templ);
    ASSERT_NE(model, nullptr) << name << ": no TH_Tile with a model template";
    Transform* tile = model->transform().Find("Tile");
    ASSERT_NE(tile, nullptr) << name << ": no Tile";
    Transform* ground = tile->Find("Ground");
    ASSERT_NE(ground, nullptr) << name << ": no Tile/Ground";
    const int floor = world.NameToLayer("Floor");
    EXPECT_EQ(floor, 13);
    EXPECT_EQ(ground->gameObject().layer(), floor) << name << ": Ground is not on the floor layer";
    EXPECT_EQ(tile->gameObject().layer(), floor) << name << ": Tile is not on the floor layer";
    Collider* c = tile->gameObject().GetComponent<Collider>();
    ASSERT_NE(c, nullptr) << name << ": the tile has no collider to stand on";
    EXPECT_FALSE(c->isTrigger) << name;
    if (needsNode) {
      EXPECT_NE(model->transform().Find("NextTiles/NextTile1"), nullptr) << name << ": no NextTiles/NextTile1";
    }
    Animation* a = model->GetComponent<Animation>();
    ASSERT_NE(a, nullptr) << name << ": no clip animation";
    EXPECT_NE(a->GetState("Rollin"), nullptr) << name << ": no Rollin clip";
    EXPECT_NE(a->GetState("Idle"), nullptr) << name << ": no Idle clip";
    bool gapTrigger = false;
    for (Collider* k : model->GetComponentsInChildren<Collider>(true)) gapTrigger |= k->isTrigger;
    if (needsNode) {
      EXPECT_TRUE(gapTrigger) << name << ": no gap trigger";
    }
  }
};

TEST_F(TilehopSceneDataTest, TileTemplatesHaveWhatTheStreamingNeeds) {
  ASSERT_GE(view->tileTemplates.size(), 3u) << "the tile choice clamps its upper index to at least 3";
  for (const Ref<GameObject>& t : view->tileTemplates) {
    ASSERT_TRUE(t);
    CheckTile(*t, true);
    // Nodes numbered without holes from 1, so a drawn number past the last finds none.
    GameObject* model = ModelOf(*t);
    int count = 0;
    while (model->transform().Find("NextTiles/NextTile" + std::to_string(count + 1))) ++count;
    EXPECT_EQ(count, 19) << t->name();
  }
  ASSERT_TRUE(view->startingTileTemplate);
  CheckTile(*view->startingTileTemplate, true);
  EXPECT_NE(view->startingTileTemplate->GetComponent<TH_TutorialTile>(), nullptr);
  EXPECT_NE(ModelOf(*view->startingTileTemplate)->transform().Find("NextTiles/Tutorial"), nullptr);
  ASSERT_TRUE(view->destinationTileTemplate);
  CheckTile(*view->destinationTileTemplate, false);
  EXPECT_NE(view->destinationTileTemplate->GetComponent<TH_DestinationTile>(), nullptr);
  EXPECT_NE(ModelOf(*view->destinationTileTemplate)->transform().Find("DestinationTile/Destination"), nullptr);
}

TEST_F(TilehopSceneDataTest, EveryEnvironmentHasItsLooksPriceAndWind) {
  EXPECT_EQ(view->background.size(), 3u);
  EXPECT_EQ(view->windAudioMixers.size(), 3u);
  EXPECT_EQ(view->petalColors.size(), 3u);
  EXPECT_EQ(view->cameraColors.size(), 3u);
  ASSERT_EQ(view->environmentPrice.size(), 3u);
  EXPECT_EQ(view->environmentPrice[0], 0) << "environment 0 is free";
  EXPECT_EQ(view->shopGUIBuySelectButton.size(), 3u);
  EXPECT_EQ(view->shopGUIBuySelectButtonLabel.size(), 3u);
  EXPECT_EQ(view->shopGUIBuySelectButtonCheck.size(), 3u);
  for (const Ref<GameObject>& t : view->tileTemplates) {
    const TH_Tile* tile = t->GetComponent<TH_Tile>();
    EXPECT_EQ(tile->tileColor.size(), 3u) << t->name();
    EXPECT_EQ(tile->groundMaterial.size(), 3u) << t->name();
  }
  // The runner's animator has the states and parameters the code drives.
  Animator* a = view->playerAnimator.Get();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->HasState(0, Animator::StringToHash("MainMenu_Intro")));
  EXPECT_TRUE(a->HasState(0, Animator::StringToHash("IsFalling")));
}

}  // namespace
}  // namespace tf::thtest
