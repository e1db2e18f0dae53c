// What the race relies on in its scene data beyond existence (assets/checks/gemfall.json checks
// that): the jewel models and their icons, the intro nodes against the textures, background
// pieces no larger than their cells (one ray crosses one piece), the layer, and the panels: on
// a multi-touch canvas, each calling its own player's forwarder, clear of the grid on the
// screen. Written by games/gemfall/scene/make_gemfall_scene.py; a failure names the object.
#include "tests/games/gemfall/GemfallTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ray.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "tests/support/Contrast.h"

#include <string>

namespace tf::gftest {
namespace {

using GemfallSceneDataTest = GemfallSceneTest;

// Whether an object has a RectTransform picks the layer expected of it, not its parent, so UI and
// world objects may be nested in either order. EXPECT_EQ doesn't stop the walk, so one run names
// each misplaced object by its path.
void ExpectLayerBelow(const GameObject& o, int layer, int uiLayer) {
  const bool ui = o.GetComponent<RectTransform>() != nullptr;
  EXPECT_EQ(o.layer(), ui ? uiLayer : layer) << o.transform().Path();
  for (Transform* child : o.transform().children()) ExpectLayerBelow(child->gameObject(), layer, uiLayer);
}

TEST_F(GemfallSceneDataTest, EveryModelHasOneIconAndTheIntroShowsNoMoreJewelsThanThereAreTypes) {
  // The two players are given different models, which takes at least two to choose from.
  ASSERT_GE(view->jewelModelTemplate.size(), 2u);
  // This has to stop the test on a mismatch, because the loop below reads both lists with the same
  // index.
  ASSERT_EQ(view->jewelModelIcons.size(), view->jewelModelTemplate.size());
  for (size_t i = 0; i < view->jewelModelTemplate.size(); ++i) {
    const GameObject* model = view->jewelModelTemplate[i].Get();
    ASSERT_NE(model, nullptr) << "model " << i;
    EXPECT_NE(model->GetComponentInChildren<Renderer>(true), nullptr) << model->name();
    EXPECT_NE(view->jewelModelIcons[i], nullptr) << model->name();
    // Each icon is held against those before it, so each pair is compared once. With a shared
    // icon, two players' score bars could look alike although their models differ.
    for (size_t k = 0; k < i; ++k) EXPECT_NE(view->jewelModelIcons[i], view->jewelModelIcons[k]) << model->name();
  }
  const GF_Jewel& jewel = *view->jewelTemplate->GetComponent<GF_Jewel>();
  ASSERT_EQ(jewel.player1Textures.size(), 4u);
  ASSERT_EQ(jewel.player2Textures.size(), 4u);
  // Both players have the same four types, so only the picture tells whose jewel of a type it is.
  for (size_t t = 0; t < 4; ++t) EXPECT_NE(jewel.player1Textures[t], jewel.player2Textures[t]) << "type " << t;
  for (const Ref<Transform>& row : {view->player1IntroItemRoot, view->player2IntroItemRoot}) {
    EXPECT_EQ(row->childCount(), 4) << row->Path();
    // Intro node i wears texture i, so a row with more nodes than textures would have nothing to
    // put on the last ones.
    EXPECT_LE(static_cast<size_t>(row->childCount()), jewel.player1Textures.size()) << row->Path();
  }
  for (const std::vector<Ref<Image>>* icons : {&view->redProgressBarIcon, &view->yellowProgressBarIcon}) {
    EXPECT_FALSE(icons->empty());
    for (const Ref<Image>& icon : *icons) EXPECT_NE(icon.Get(), nullptr);
  }
}

TEST_F(GemfallSceneDataTest, EachBackgroundPieceCoversNoMoreThanItsCellSoOneRayCrossesOnePiece) {
  // The pieces don't exist until the first round starts, so the test has to go into play before it
  // can measure them.
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  // The grid's spacing is in the root's local units while bounds are in world units; the root's
  // world scale brings the two together.
  const float cell = GF_JewelGrid::kGridScaleFactor * view->root->lossyScale().x;
  for (int x = 0; x < GemfallView::kGridSizeX; ++x) {
    for (int y = 0; y < GemfallView::kGridSizeY; ++y) {
      const Renderer& piece = *view->backgroundGrid[x][y];
      const Bounds b = piece.bounds();
      const std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      EXPECT_LE(b.size().x, cell + 1e-5f) << at;
      EXPECT_LE(b.size().z, cell + 1e-5f) << at;
      // Size alone isn't enough: a piece of the right size but off its centre would still reach
      // into the next cell.
      EXPECT_LT(Distance(b.center, view->root->TransformPoint(GemfallView::CellPosition(x, y))), 1e-4f) << at;
    }
  }
  // A touch a little off the middle of each cell, straight from the camera, crosses that one piece.
  for (int x = 0; x < GemfallView::kGridSizeX; ++x) {
    for (int y = 0; y < GemfallView::kGridSizeY; ++y) {
      // Screen points count from the bottom-left, so this is 9 pixels to the right of the middle
      // and 7 below it.
      const Vector2 p = CellPoint(x, y) + Vector2(9, -7);
      const Ray ray = view->mainCamera->ScreenPointToRay(Vector3(p.x, p.y, 0));
      int crossed = 0;
      // All 48 pieces are tried instead of stopping at the first hit, so a gap (0 crossed) fails
      // as well as an overlap (2 or more).
      for (const auto& column : view->backgroundGrid)
        for (const Ref<Renderer>& piece : column) crossed += piece->bounds().IntersectRay(ray) ? 1 : 0;
      EXPECT_EQ(crossed, 1) << "(" << x << ", " << y << ")";
    }
  }
}

TEST_F(GemfallSceneDataTest, EverythingOfTheRaceIsOnItsLayerAndOnlyThatLayerIsDrawnAndLit) {
  const int layer = world.NameToLayer("Gemfall");
  ASSERT_EQ(layer, 15);
  const int uiLayer = world.NameToLayer("UI");
  ExpectLayerBelow(view->gameObject(), layer, uiLayer);
  int templates = 0;
  // Templates are root objects of their own, outside the view's hierarchy, so the walk from the
  // view doesn't reach them. Searching with rfind from position 0 matches only names that begin
  // with the prefix.
  for (GameObject* root : world.RootObjects())
    if (root->isTemplate() && root->name().rfind("GF_", 0) == 0) {
      ExpectLayerBelow(*root, layer, uiLayer);
      ++templates;
    }
  // Without a minimum, a renamed prefix would leave the loop with nothing to check and the test
  // would still pass.
  EXPECT_GE(templates, 6);
  // The whole mask is compared, not just one bit: with layer 15 it must be exactly 1 << 15 =
  // 32768, so one more layer in it fails too.
  EXPECT_EQ(view->mainCamera->cullingMask, 1 << layer);
  EXPECT_EQ(view->directionalLight->cullingMask, 1 << layer);
}

TEST_F(GemfallSceneDataTest, EachShowJewelsButtonIsOnTheMultiTouchCanvasCallsItsOwnPlayerAndLiesClearOfTheGrid) {
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  // The panels are animated in, so their rectangles are measured only once the animator has come
  // to rest in Idle.
  ASSERT_TRUE(FramesUntil([&] { return view->inGameGUI->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"); },
                          120));
  auto* canvas = view->inGameGUI->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->multiTouch);
  // The grid's outer edges on the screen, in pixels from the top.
  const float halfCell = (CellPoint(0, 1).y - CellPoint(0, 0).y) / 2;
  // CellPoint counts from the bottom and layout rectangles from the top, so the height minus y
  // turns one into the other. Row 7 is the highest; on a 960 pixel screen with its middle at y =
  // 800 and half a cell of 50, the edge is at 960 - 800 - 50 = 110.
  const float gridTop = Screen::height() - CellPoint(0, 7).y - halfCell;
  // Row 0 is the lowest row, and its outer edge lies further from the top than its middle, so here
  // the half cell is added.
  const float gridBottom = Screen::height() - CellPoint(0, 0).y + halfCell;
  CanvasSystem system(world);
  for (int player : {1, 2}) {
    const std::string path = "Player" + std::to_string(player) + "Panel";
    Transform* button = view->inGameGUI->transform().Find(path + "/ShowJewels");
    ASSERT_NE(button, nullptr) << path;
    auto* events = button->gameObject().GetComponent<PointerEvents>();
    ASSERT_NE(events, nullptr) << path;
    // A second call would run on the same press. The check is fatal because the next line reads
    // the first entry.
    ASSERT_EQ(events->onPointerDown.calls.size(), 1u) << path;
    const UiCall& call = events->onPointerDown.calls[0];
    EXPECT_EQ(call.target.Get(), &controller->gameObject()) << path;
    EXPECT_EQ(call.method, "Gemfall_ShowPlayerJewels") << path;
    EXPECT_EQ(call.mode, UiCallMode::Int) << path;
    // Both buttons call the same method on the same object, so this stored number is all that
    // decides whose cells light up.
    EXPECT_EQ(call.intArgument, player) << path;
    GameObject* back = world.Find("Gemfall/InGameGUI/" + path + "/Back");
    ASSERT_NE(back, nullptr);
    Rect panel;
    for (const CanvasSystem::Element& e : system.Layout())
      if (&e.graphic->gameObject() == back) panel = e.geometry.screen;
    ASSERT_GT(panel.height, 0) << path;
    // Both rectangles are measured from the top, so the panel must end before the grid begins or
    // begin after it ends. Sharing an edge is allowed.
    EXPECT_TRUE(panel.y + panel.height <= gridTop || panel.y >= gridBottom)
        << path << " lies over the grid: panel " << panel.y << " to " << panel.y + panel.height << ", grid " << gridTop
        << " to " << gridBottom;
    // Player 1's panel at the bottom, player 2's at the top.
    EXPECT_EQ(panel.y > Screen::height() / 2, player == 1) << path;
  }
}

// The panels' pieces are flat colours, one over the other: what a player reads stands 4.5:1
// against what it lies on, what a player presses or watches fill 3:1.
TEST_F(GemfallSceneDataTest, WhatThePanelsShowStandsOutAgainstWhatItLiesOn) {
  // Both names are paths below a player's panel, so one table serves both panels; the last field
  // is the lowest contrast ratio accepted.
  struct Pair {
    const char* element;
    const char* behind;
    double least;
  };
  const Pair pairs[] = {
      {"ShowJewels/Label", "ShowJewels", test::kTextContrast},
      {"ShowJewels/Icon", "ShowJewels", test::kControlContrast},
      {"ShowJewels", "Back", test::kControlContrast},
      {"Score/Goal", "Back", test::kTextContrast},
      {"Score/Icon", "Back", test::kControlContrast},
      {"Score/Track/Fill", "Score/Track", test::kControlContrast},
      {"Score/Track", "Back", 1.2},
  };
  for (int player : {1, 2}) {
    Transform& panel = *view->inGameGUI->transform().Find("Player" + std::to_string(player) + "Panel");
    for (const Pair& p : pairs) {
      Transform* element = panel.Find(p.element);
      Transform* behind = panel.Find(p.behind);
      ASSERT_NE(element, nullptr) << p.element;
      ASSERT_NE(behind, nullptr) << p.behind;
      // The colours are read from the components as the loaded scene holds them; no round is
      // started and no picture is drawn.
      const Color a = element->gameObject().GetComponent<Graphic>()->color;
      const Color b = behind->gameObject().GetComponent<Graphic>()->color;
      EXPECT_GE(test::ContrastRatio(a, b), p.least) << panel.Path() << "/" << p.element << " on " << p.behind;
    }
  }
}

}  // namespace
}  // namespace tf::gftest
