// A headless run of the real "Main" scene for Duoblaster's tests: helpers take the player from
// the menu into a round, find the ships, hold the screen's halves with scripted fingers and
// count what flies on the field.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "games/duoblaster/DB_BaseEnemy.h"
#include "games/duoblaster/DB_TwinSpaceship.h"
#include "games/duoblaster/DuoblasterView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::dbtest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class DuoblasterSceneTest : public test::GameSceneWorld {
 protected:
  DuoblasterSceneTest() : GameSceneWorld(2929) {}

  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped()) return;
    view = dynamic_cast<DuoblasterView*>(controller->GetGameView(ControllerState::Duoblaster));
    ASSERT_NE(view, nullptr) << "no DuoblasterView in Main";
  }

  // From the menu into a round; with tutorial false the tutorial overlay stays off.
  void EnterGame(bool tutorial = false) {
    if (!tutorial) GameBaseView::DisableTutorial("Duoblaster");
    controller->TransitionToState(ControllerState::Duoblaster);
    ASSERT_TRUE(FramesUntil([&] {
      return controller->state == ControllerState::Duoblaster && !controller->IsInTransition() &&
             view->GetState() == GameState::InGame;
    })) << "no round began";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  DB_TwinSpaceship& Top() const { return *view->TopShip(); }
  DB_TwinSpaceship& Bottom() const { return *view->BottomShip(); }

  GameObject* Object(const std::string& path) const {
    Transform* t = view->transform().Find(path);
    EXPECT_NE(t, nullptr) << "no object Duoblaster/" << path;
    return t ? &t->gameObject() : nullptr;
  }

  int Count(const char* tag) const { return static_cast<int>(world.FindGameObjectsWithTag(tag).size()); }
  int LiveEnemies() const {
    GameObject* node = view->enemiesNode.Get();
    return node ? static_cast<int>(node->GetComponentsInChildren<DB_BaseEnemy>().size()) : 0;
  }

  // Screen points (pixels, origin bottom-left) in the left and right halves.
  static Vector2 LeftHalf() { return {120, 300}; }
  static Vector2 RightHalf() { return {420, 300}; }

  DuoblasterView* view = nullptr;
};

}  // namespace tf::dbtest
