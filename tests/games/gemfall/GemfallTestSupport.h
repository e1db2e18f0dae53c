// A headless run of the real "Main" scene for Gemfall's tests: the first scene loads "Main",
// the controller launches, and helpers take the race from the menu into its intro or straight
// into play, lay out a known grid, find where cells and the show-jewels buttons sit on the
// screen, and touch them with scripted fingers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "games/gemfall/GF_Jewel.h"
#include "games/gemfall/GemfallView.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::gftest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;
using Jewel = GF_JewelGrid::Jewel;

class GemfallSceneTest : public test::GameSceneWorld {
 protected:
  explicit GemfallSceneTest(uint32_t seed = 1357) : GameSceneWorld(seed) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = dynamic_cast<GemfallView*>(controller->GetGameView(ControllerState::Gemfall));
    ASSERT_NE(view, nullptr) << "the controller's gemfallView is not Gemfall's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // The transition from the menu into the race; returns once the view has left None.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Gemfall);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Gemfall && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));
  }
  // Into the race and straight into play: the intro's countdown is put away (it would enter
  // InGame again when it ends); the flow tests run it.
  void StartPlay() {
    EnterGame();
    ASSERT_EQ(view->GetState(), GameState::Intro);
    controller->sharedGUI->twoPlayerIntro->HideView();
    view->EnterState(GameState::InGame);
    Frames(1);
  }
  void LeaveToMenu() {
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }

  // Gives the jewel in cell (x, y) a type and an owner, in the rules' grid and on the object.
  void SetJewel(int x, int y, const Jewel& jewel) {
    GF_Jewel* j = view->jewelGrid[x][y].Get();
    ASSERT_NE(j, nullptr) << "no jewel in (" << x << ", " << y << ")";
    j->type = jewel.type;
    j->player = jewel.player;
    view->board.Set(x, y, jewel);
  }
  // Every cell a jewel no neighbour matches (types 0 and 1 in a checkerboard, alternating
  // owners by column pairs), then the given cells.
  void Arrange(const std::vector<std::pair<GF_JewelGrid::Cell, Jewel>>& cells = {}) {
    for (int x = 0; x < GemfallView::kGridSizeX; ++x)
      for (int y = 0; y < GemfallView::kGridSizeY; ++y) SetJewel(x, y, {(x + y) % 2, (x / 2) % 2 + 1});
    for (const auto& [c, j] : cells) SetJewel(c.x, c.y, j);
  }

  // Where a world point shows on the screen (pixels, origin bottom-left).
  Vector2 ScreenOf(const Vector3& p) const {
    const Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  }
  // The middle of cell (x, y) on the screen.
  Vector2 CellPoint(int x, int y) const { return ScreenOf(view->root->TransformPoint(GemfallView::CellPosition(x, y))); }
  // The middle of a player's show-jewels button on the screen, from the canvas layout.
  Vector2 ButtonPoint(int player) {
    GameObject* o = world.Find("Gemfall/InGameGUI/Player" + std::to_string(player) + "Panel/ShowJewels");
    EXPECT_NE(o, nullptr);
    return o ? ElementCentre(*o) : Vector2();
  }
  Vector2 ElementCentre(GameObject& element) {
    CanvasSystem system(world);
    for (const CanvasSystem::Element& e : system.Layout()) {
      if (&e.graphic->gameObject() != &element) continue;
      const Rect r = e.geometry.screen;
      // Layout rects are in pixels from the top-left; touches count from the bottom-left.
      return Vector2(r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2));
    }
    ADD_FAILURE() << element.name() << " is not laid out on a canvas";
    return {};
  }
  // A finger's tap on cell (x, y), handled in the next frame.
  void TapCell(int finger, int x, int y) {
    script->Tap(script->NextFrame(), finger, CellPoint(x, y));
    Frames(1);
  }

  // Whether cell (x, y)'s background piece shows (lit, not yet faded).
  bool IsLit(int x, int y) const {
    Renderer* piece = view->backgroundGrid[x][y].Get();
    return piece && piece->gameObject().activeSelf() && piece->material()->color().a > GemfallView::kHiddenAlpha;
  }
  int LitCount() const {
    int n = 0;
    for (int x = 0; x < GemfallView::kGridSizeX; ++x)
      for (int y = 0; y < GemfallView::kGridSizeY; ++y) n += IsLit(x, y) ? 1 : 0;
    return n;
  }
  std::vector<GF_Jewel*> Jewels() const { return world.FindObjectsOfType<GF_Jewel>(); }

  GemfallView* view = nullptr;
};

}  // namespace tf::gftest
