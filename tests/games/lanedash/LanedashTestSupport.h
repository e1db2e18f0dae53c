// A headless run of the real "Main" scene for Lanedash's tests: the controller launches, and
// helpers take the run from the menu into its intro and play, swipe with the scripted pointer,
// find the live vehicles and put one in front of the wheelchair.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "games/lanedash/LD_Car.h"
#include "games/lanedash/LanedashView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf::ldtest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class LanedashSceneTest : public test::GameSceneWorld {
 protected:
  explicit LanedashSceneTest(uint32_t seed = 3901) : GameSceneWorld(seed) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = LanedashView::Of(controller);
    ASSERT_NE(view, nullptr) << "the controller's lanedashView is not Lanedash's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // The transition from the menu into the run; returns once the intro has begun.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Lanedash);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Lanedash && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::Intro; }));
  }
  // Into play, through the whole intro.
  void StartPlay() {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 600)) << "the intro never ended";
  }
  std::vector<GameObject*> Rows() const {
    std::vector<GameObject*> out;
    for (Transform* t : view->trafficRoot->transform().children())
      if (!t->gameObject().isDestroyed()) out.push_back(&t->gameObject());
    return out;
  }
  std::vector<LD_Car*> Vehicles() const {
    std::vector<LD_Car*> out;
    for (GameObject* row : Rows())
      for (LD_Car* car : row->GetComponentsInChildren<LD_Car>(false)) out.push_back(car);
    return out;
  }
  // A pointer drag: down at x, then moved to each of `path` a frame apart, then up.
  void Drag(float x, const std::vector<float>& path) {
    const float y = static_cast<float>(Screen::height()) / 2;
    const int first = script->NextFrame();
    int frame = first;
    script->Pointer(frame, Vector2(x, y));
    script->MouseDown(frame, 0, Vector2(x, y));
    for (float p : path) script->Pointer(++frame, Vector2(p, y));
    script->MouseUp(++frame, 0, Vector2(path.empty() ? x : path.back(), y));
    Frames(frame - first + 2);
  }

  LanedashView* view = nullptr;
};

}  // namespace tf::ldtest
