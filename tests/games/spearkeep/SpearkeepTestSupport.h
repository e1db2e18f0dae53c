// A headless run of the real "Main" scene for Spearkeep's tests: the first scene loads "Main",
// the controller launches, and helpers take the duel from the menu into its tutorial or play,
// find where the towers and the panels' buttons sit on the screen and touch them with
// scripted fingers, and list the soldiers and spears on the field.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "games/shared/SK_SpawnTile.h"
#include "games/spearkeep/SK_Soldier.h"
#include "games/spearkeep/SK_Spear.h"
#include "games/spearkeep/SK_Tower.h"
#include "games/spearkeep/SpearkeepView.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::sktest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class SpearkeepSceneTest : public test::GameSceneWorld {
 protected:
  SpearkeepSceneTest() : GameSceneWorld(2468) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = dynamic_cast<SpearkeepView*>(controller->GetGameView(ControllerState::Spearkeep));
    ASSERT_NE(view, nullptr) << "the controller's spearkeepView is not Spearkeep's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // A button press as the panels send it: the controller's forwarder called by name.
  void Forward(const char* forwarder) {
    ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", forwarder, {})) << forwarder;
  }

  SK_Tower& One() const { return *view->player1Tower; }
  SK_Tower& Two() const { return *view->player2Tower; }

  // The transition from the menu into the duel; returns once the view has left None.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Spearkeep);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Spearkeep && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));
  }
  // Into the duel with the tutorial already seen, and straight into play: the intro's countdown
  // is put away (it would enter InGame again when it ends), the flow tests run it.
  void StartPlay() {
    PlayerPrefs::SetInt("ShowTutorial_Spearkeep", 0);
    EnterGame();
    ASSERT_EQ(view->GetState(), GameState::Intro);
    controller->sharedGUI->twoPlayerIntro->HideView();
    view->EnterState(GameState::InGame);
    Frames(1);
  }
  // Back to the menu through the controller, as the end screen's menu button would.
  void LeaveToMenu() {
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }

  // Where a world point shows on the screen (pixels, origin bottom-left).
  Vector2 ScreenOf(const Vector3& p) const {
    const Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  }
  // The middle of a tower's footprint, a little above the ground: a tap there hits its trigger.
  Vector2 TowerPoint(const SK_Tower& tower) const { return ScreenOf(tower.transform().position() + Vector3(0.3f, 1, 0.3f)); }
  // The middle of a panel element on screen (pixels, origin bottom-left), from the canvas layout.
  Vector2 ButtonPoint(int player, const std::string& button) {
    GameObject* o = world.Find("Spearkeep/InGameGUI/Player" + std::to_string(player) + "Panel/" + button);
    EXPECT_NE(o, nullptr) << button;
    if (!o) return {};
    return ElementCentre(*o);
  }
  Vector2 ElementCentre(GameObject& element);

  std::vector<SK_Soldier*> Soldiers() const {
    std::vector<SK_Soldier*> out;
    for (SK_Soldier* s : world.FindObjectsOfType<SK_Soldier>()) out.push_back(s);
    return out;
  }
  std::vector<SK_Spear*> Spears() const {
    std::vector<SK_Spear*> out;
    for (SK_Spear* s : world.FindObjectsOfType<SK_Spear>()) out.push_back(s);
    return out;
  }
  SpearkeepView* view = nullptr;
};

inline Vector2 SpearkeepSceneTest::ElementCentre(GameObject& element) {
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

}  // namespace tf::sktest
