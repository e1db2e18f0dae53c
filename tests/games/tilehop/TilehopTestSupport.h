// A headless run of the real "Main" scene for Tilehop's tests: helpers take the game from the
// menu into its intro and run, press the shop's buttons through the controller's forwarders,
// and an autopilot that jumps at each gap's edge and lets go over the next tile, so a scripted
// run reaches the destination.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UiEvent.h"
#include "games/tilehop/TH_Player.h"
#include "games/tilehop/TH_RunRules.h"
#include "games/tilehop/TH_DestinationTile.h"
#include "games/tilehop/TH_Tile.h"
#include "games/tilehop/TH_TutorialTile.h"
#include "engine/anim/Animator.h"
#include "games/tilehop/TilehopView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

namespace tf::thtest {

using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class TilehopSceneTest : public test::GameSceneWorld {
 protected:
  explicit TilehopSceneTest(uint32_t seed = 1357) : GameSceneWorld(seed) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = dynamic_cast<TilehopView*>(controller->GetGameView(ControllerState::Tilehop));
    ASSERT_NE(view, nullptr) << "the controller's tilehopView is not Tilehop's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
    runner = view->player.Get();
    ASSERT_NE(runner, nullptr);
  }

  void Forward(const char* forwarder, UiArg arg = {}) {
    ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", forwarder, arg)) << forwarder;
  }

  void Enter() {
    controller->TransitionToState(ControllerState::Tilehop);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Tilehop; }));
  }
  // From the menu into a running run.
  void StartRun() {
    Enter();
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  }
  void LeaveToMenu() {
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::MainMenu && !controller->IsInTransition(); }));
  }

  Rigidbody& Body() const { return *runner->gameObject().GetComponent<Rigidbody>(); }
  float Z() const { return view->RunnerZ(); }
  bool GroundAt(float dz) const {
    const int mask = 1 << world.NameToLayer("Floor");
    const Vector3 p = runner->transform().position();
    return Physics::Raycast(p + Vector3(0, 1, dz), Vector3(0, -1, 0), Physics::kInfinity, mask);
  }
  // Where a press jumps (the middle of the screen).
  Vector2 Middle() const { return Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f); }

  // One frame of the autopilot: press at a gap's edge, hold over the gap, let go over ground.
  void AutopilotFrame() {
    if (!held && runner->isTouchingGround && !GroundAt(3.0f)) {
      script->MouseDown(script->NextFrame(), 0, Middle());
      held = true;
      sawGap = false;
    } else if (held) {
      if (!GroundAt(0)) sawGap = true;
      if (sawGap && GroundAt(0) && GroundAt(-1.0f)) {
        script->MouseUp(script->NextFrame(), 0, Middle());
        held = false;
      }
    }
    Frames(1);
  }
  // Runs the autopilot until the run ends; false when it did not within `limit` frames.
  bool AutopilotUntilEnd(int limit = 60 * 120) {
    for (int i = 0; i < limit; ++i) {
      if (view->GetState() != GameState::InGame) return true;
      AutopilotFrame();
    }
    return false;
  }
  // Runs without touching anything until the run ends (the runner drops into the first gap).
  bool RunIntoGap() {
    return FramesUntil([&] { return view->GetState() != GameState::InGame; }, 60 * 30);
  }

  TilehopView* view = nullptr;
  TH_Player* runner = nullptr;
  bool held = false;
  bool sawGap = false;
};

}  // namespace tf::thtest
