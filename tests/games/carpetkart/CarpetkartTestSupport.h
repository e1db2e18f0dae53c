// A headless run of the real "Main" scene for Carpetkart's tests: the first scene loads "Main",
// the controller launches, and helpers take the race from the menu into its tutorial or play,
// find where the cars and their glows show on the screen and drive them with scripted fingers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "games/carpetkart/CK_Bomb.h"
#include "games/carpetkart/CK_Pickup.h"
#include "games/carpetkart/CK_RaceTrack.h"
#include "games/carpetkart/CK_ToyCar.h"
#include "games/carpetkart/CarpetkartView.h"
#include "shell/controller/MainController.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "tests/support/MainSceneWorld.h"
#include "toolkit/BallSpawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::cktest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class CarpetkartSceneTest : public test::GameSceneWorld {
 protected:
  explicit CarpetkartSceneTest(uint32_t seed = 3579) : GameSceneWorld(seed) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = CarpetkartView::Of(controller);
    ASSERT_NE(view, nullptr) << "the controller's carpetkartView is not Carpetkart's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  CK_ToyCar& Red() const { return *view->carRed; }
  CK_ToyCar& Yellow() const { return *view->carYellow; }

  // The transition from the menu into the race; returns once the view has left None.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Carpetkart);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Carpetkart && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));
  }
  // Into the race with the tutorial already seen, and straight into play: the intro's countdown
  // is put away (it would enter InGame again when it ends); the flow tests run it.
  void StartPlay() {
    PlayerPrefs::SetInt("ShowTutorial_Carpetkart", 0);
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
  // No pieces turn up while a test drives: the spawner is switched off and emptied.
  void StopSpawner() {
    view->ballSpawner->ClearBalls();
    view->ballSpawner->gameObject().SetActive(false);
  }

  // Where a world point shows on the screen (pixels, origin bottom-left).
  Vector2 ScreenOf(const Vector3& p) const {
    const Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  }
  Vector2 CarPoint(const CK_ToyCar& car) const { return ScreenOf(car.transform().position()); }
  // A floor point `dx`, `dz` world units from the car.
  Vector2 Beside(const CK_ToyCar& car, float dx, float dz) const {
    return ScreenOf(car.transform().position() + Vector3(dx, 0, dz));
  }
  float Speed(const CK_ToyCar& car) const { return glm::length(car.Body()->velocity()); }

  CarpetkartView* view = nullptr;
};

}  // namespace tf::cktest
