// A headless duel of Hopchords in the real "Main" scene: the controller launches, helpers take
// the players from the menu into play, touch either half of the landscape screen with scripted
// fingers, and drown a runner by dropping it into its water.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "games/hopchords/HC_Character.h"
#include "games/hopchords/HC_Platform.h"
#include "games/hopchords/HopchordsView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf::hctest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class HopchordsSceneTest : public test::GameSceneWorld {
 protected:
  explicit HopchordsSceneTest(uint32_t seed = 1230) : GameSceneWorld(seed) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = HopchordsView::Of(controller);
    ASSERT_NE(view, nullptr) << "the controller's hopchordsView is not Hopchords' own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // From the menu into play; returns in the first InGame frame after the transition.
  void StartPlay() {
    controller->TransitionToState(ControllerState::Hopchords);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Hopchords && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  }
  HC_Character& Top() { return *view->topCharacter; }
  HC_Character& Bottom() { return *view->bottomCharacter; }
  // Until both runners stand on their start platforms.
  void Land() {
    ASSERT_TRUE(FramesUntil([&] { return Top().isTouchingGround && Bottom().isTouchingGround; }, 240));
    Frames(2);
  }
  static float Y(float fraction) { return static_cast<float>(Screen::height()) * fraction; }
  static Vector2 BottomHalf() { return Vector2(static_cast<float>(Screen::width()) * 0.5f, Y(0.25f)); }
  static Vector2 TopHalf() { return Vector2(static_cast<float>(Screen::width()) * 0.5f, Y(0.75f)); }
  // A finger down in `frames` frames from now, lifted `hold` frames later.
  void Touch(int64_t finger, Vector2 at, int hold) {
    const int f = script->NextFrame();
    script->TouchDown(f, finger, at);
    script->TouchUp(f + hold, finger, at);
  }
  // Puts the runner over its water a little way ahead, where no platform is: it drowns at once.
  void Drown(HC_Character& runner) {
    Transform* water = nullptr;
    for (const Ref<GameObject>& w : view->water) {
      Transform& t = w->transform();
      if ((runner.playSide == HC_Character::PlaySide::Bottom) == (t.position().y < 11.2f)) water = &t;
    }
    ASSERT_NE(water, nullptr);
    Vector3 p = runner.transform().position();
    p.y = water->position().y - runner.Up().y * 0.4f;
    runner.transform().SetPosition(p);
    if (Rigidbody* rb = runner.rigidbody.Get()) rb->MovePosition(p);
  }
  std::vector<HC_Platform*> Platforms(const std::vector<Ref<GameObject>>& chunks) const {
    std::vector<HC_Platform*> out;
    for (const Ref<GameObject>& c : chunks)
      if (GameObject* g = c.Get(); g && !g->isDestroyed())
        for (HC_Platform* p : g->GetComponentsInChildren<HC_Platform>(true)) out.push_back(p);
    return out;
  }

  HopchordsView* view = nullptr;
};

}  // namespace tf::hctest
