// What the duel relies on in its scene data beyond existence (assets/checks/spearkeep.json
// checks that): layers, where soldiers and spears start, the panels clear of the towers on the
// screen and bound to their own player's forwarders, and each side wearing its colour.
// Written by games/spearkeep/scene/make_spearkeep_scene.py; a failure names the object.
#include "tests/games/spearkeep/SpearkeepTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <string>

namespace tf::sktest {
namespace {

using SpearkeepSceneDataTest = SpearkeepSceneTest;

// Walks the whole subtree and decides for each object by itself: one with a RectTransform must be
// on the UI layer, any other on the duel's layer. A plain object under a UI parent is therefore
// still held to the duel's layer.
void ExpectLayerBelow(const GameObject& o, int layer, int uiLayer) {
  const bool ui = o.GetComponent<RectTransform>() != nullptr;
  EXPECT_EQ(o.layer(), ui ? uiLayer : layer) << o.transform().Path();
  for (Transform* child : o.transform().children()) ExpectLayerBelow(child->gameObject(), layer, uiLayer);
}

TEST_F(SpearkeepSceneDataTest, EverythingOfTheDuelIsOnItsLayerAndOnlyThatLayerIsDrawnAndLit) {
  const int layer = world.NameToLayer("Spearkeep");
  ASSERT_EQ(layer, 17);
  ExpectLayerBelow(view->gameObject(), layer, world.NameToLayer("UI"));
  // Templates are root objects outside the view's own tree, so the walk from the view does not
  // reach them and they are gathered by their name prefix.
  int templates = 0;
  for (GameObject* root : world.RootObjects())
    if (root->isTemplate() && root->name().rfind("SK_", 0) == 0) {
      ExpectLayerBelow(*root, layer, world.NameToLayer("UI"));
      ++templates;
    }
  // Without a lower bound, a renamed prefix would leave the loop above with nothing to check and
  // the test would still pass.
  EXPECT_GE(templates, 10);
  // Comparing the whole mask, here 1 << 17 = 131072, also proves that no other layer's bit is set,
  // which testing the one bit would not.
  EXPECT_EQ(view->mainCamera->cullingMask, 1 << layer);
  EXPECT_EQ(view->directionalLight->cullingMask, 1 << layer);
}

// Every tile is measured against both towers, because a soldier whose collider overlaps a tower's
// trigger at its start could touch it without having walked.
TEST_F(SpearkeepSceneDataTest, SoldiersStartOutsideEveryTowerAndSpearsStartAtTheirSpearNode) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  const auto* sphere = view->soldierTemplate->GetComponent<SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  for (SK_Tower* tower : {&One(), &Two()}) {
    ASSERT_EQ(tower->soldierSpawnPoints.size(), 3u) << tower->name();
    for (const Ref<SK_SpawnTile>& tile : tower->soldierSpawnPoints) {
      // The collider's centre is an offset from the soldier's origin, so it is added to the tile's
      // position, where the soldier will stand.
      const Vector3 centre = tile->transform().position() + sphere->center;
      for (SK_Tower* any : {&One(), &Two()}) {
        const Bounds box = any->GetComponent<BoxCollider>()->bounds();
        // The gap from the sphere's centre to the nearest point of the box must exceed the radius;
        // merely touching counts as an overlap.
        EXPECT_GT(Distance(box.ClosestPoint(centre), centre), sphere->radius)
            << tile->transform().Path() << " overlaps " << any->name();
      }
    }
    // The copy is attached but not given a target, so its position is the one that the template
    // and the root alone produce.
    GameObject* spear = SharedFunctions::AttachTemplate(*tower->spearRoot, *tower->spearTemplate);
    EXPECT_LT(Distance(spear->transform().position(), tower->spearNode), 1e-4f) << tower->name();
    world.Destroy(spear);
  }
}

TEST_F(SpearkeepSceneDataTest, ThePanelsLieClearOfTheTowersOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  CanvasSystem system(world);
  for (int player : {1, 2}) {
    GameObject* back = world.Find("Spearkeep/InGameGUI/Player" + std::to_string(player) + "Panel/Back");
    ASSERT_NE(back, nullptr);
    Rect panel;
    // The layout lists the graphics of all canvases, so the panel's rectangle is picked out by its
    // object. If nothing matches, the rectangle keeps no height and the check below reports it.
    for (const CanvasSystem::Element& e : system.Layout())
      if (&e.graphic->gameObject() == back) panel = e.geometry.screen;
    ASSERT_GT(panel.height, 0) << back->transform().Path();
    for (SK_Tower* tower : {&One(), &Two()}) {
      const Bounds box = tower->GetComponent<BoxCollider>()->bounds();
      // The trigger's footprint seen from above, top to bottom of the screen (pixels from the top).
      const float top = Screen::height() - ScreenOf(box.center + Vector3(0, 0, box.extents.z)).y;
      // Screen points count from the bottom and layout rectangles from the top, so the height is
      // flipped before the two are compared.
      const float bottom = Screen::height() - ScreenOf(box.center - Vector3(0, 0, box.extents.z)).y;
      // Only the vertical spans are compared, so a tower beside a panel at the same height fails
      // too. For a panel from 700 to 900, the tower must end above 700 or begin below 900.
      EXPECT_TRUE(bottom < panel.y || top > panel.y + panel.height)
          << tower->name() << " lies under " << back->transform().Path();
    }
  }
}

TEST_F(SpearkeepSceneDataTest, EachPanelFacesItsPlayerAndCallsItsOwnPlayersForwarders) {
  auto* canvas = view->inGameGUI->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  // Both players share this one canvas, so it must take more than one finger at a time.
  EXPECT_TRUE(canvas->multiTouch);
  // A null up means that the button must have no release handler at all; Attack acts on the press
  // alone.
  struct Case {
    int player;
    const char* button;
    const char* down;
    const char* up;
  };
  const Case cases[] = {
      {1, "Attack", "Spearkeep_Player1Attack", nullptr},
      {1, "Defend", "Spearkeep_Player1StartDefend", "Spearkeep_Player1StopDefend"},
      {2, "Attack", "Spearkeep_Player2Attack", nullptr},
      {2, "Defend", "Spearkeep_Player2StartDefend", "Spearkeep_Player2StopDefend"},
  };
  for (const Case& c : cases) {
    const std::string path = "Player" + std::to_string(c.player) + "Panel/" + c.button;
    Transform* node = view->inGameGUI->transform().Find(path);
    ASSERT_NE(node, nullptr) << path;
    GameObject* button = &node->gameObject();
    auto* events = button->GetComponent<PointerEvents>();
    ASSERT_NE(events, nullptr) << path;
    // Exactly one call is required, as a second binding would also run on the same press.
    ASSERT_EQ(events->onPointerDown.calls.size(), 1u) << path;
    EXPECT_EQ(events->onPointerDown.calls[0].method, c.down) << path;
    // The buttons call the controller and not the view, so presses pass through the controller's
    // forwarders.
    EXPECT_EQ(events->onPointerDown.calls[0].target.Get(), &controller->gameObject()) << path;
    ASSERT_EQ(events->onPointerUp.calls.size(), c.up ? 1u : 0u) << path;
    if (c.up) {
      EXPECT_EQ(events->onPointerUp.calls[0].method, c.up) << path;
    }
  }
  EXPECT_FALSE(IsHalfTurned(view->inGameGUI->transform().Find("Player1Panel")->localRotation()));
  // The second player sits at the opposite edge of the screen, so that panel is turned by half a
  // turn to read upright from there.
  EXPECT_TRUE(IsHalfTurned(view->inGameGUI->transform().Find("Player2Panel")->localRotation()));
}

TEST_F(SpearkeepSceneDataTest, EachSideWearsItsOwnColourOnItsTowerAndTiles) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  // If both sides had the same texture, the comparisons below would pass even with the sides mixed
  // up.
  ASSERT_NE(One().soldierTexture.at(0), Two().soldierTexture.at(0));
  for (SK_Tower* tower : {&One(), &Two()}) {
    std::vector<Renderer*> coloured;
    // Inactive children are included, so parts that are hidden at this moment are checked as well.
    for (Renderer* r : tower->towerModel->GetComponentsInChildren<Renderer>(true))
      if (r->sharedMaterial()->name == "SoldierPlayer (Instance)") coloured.push_back(r);
    for (const Ref<SK_SpawnTile>& tile : tower->soldierSpawnPoints)
      for (Renderer* r : tile->model->GetComponentsInChildren<Renderer>(true))
        if (r->sharedMaterial()->name == "SoldierPlayer (Instance)") coloured.push_back(r);
    // Four is what one coloured part on the tower and one on each of its three tiles would give.
    // It also keeps the loop below from running over an empty list if the material is renamed.
    EXPECT_GE(coloured.size(), 4u) << tower->name();
    for (Renderer* r : coloured)
      EXPECT_EQ(r->sharedMaterial()->mainTexture(), tower->soldierTexture[0]) << r->transform().Path();
  }
}

}  // namespace
}  // namespace tf::sktest
