// A headless run of the real "Main" scene for Goalbrawl's tests: the first scene loads "Main",
// the controller launches, and helpers take the duel from the menu into play, put balls on the
// table, find where things sit on the screen and touch them with scripted fingers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "games/goalbrawl/GB_SoccerBall.h"
#include "games/goalbrawl/GoalbrawlTutorialView.h"
#include "games/goalbrawl/GoalbrawlView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/FingerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tf::gbtest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class GoalbrawlSceneTest : public test::GameSceneWorld {
 protected:
  GoalbrawlSceneTest() : GameSceneWorld(4321) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = GoalbrawlView::Of(controller);
    ASSERT_NE(view, nullptr) << "the controller's goalbrawlView is not Goalbrawl's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // The transition from the menu into the duel; returns once the view has left None.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Goalbrawl);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Goalbrawl && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));
  }
  // Into the duel with the tutorial already seen, and straight into play (the intro's
  // countdown is the shared overlay's business; the flow tests run it).
  void StartPlay() {
    PlayerPrefs::SetInt("ShowTutorial_Goalbrawl", 0);
    EnterGame();
    ASSERT_EQ(view->GetState(), GameState::Intro);
    view->EnterState(GameState::InGame);
    Frames(1);
  }
  // Play with an empty table: the spawner stays out of the way.
  void StartQuietPlay() {
    StartPlay();
    view->ballSpawner->ClearBalls();
    view->ballSpawner->SetEnabled(false);
    Frames(1);
  }

  // A ball put on the table at (x, z) of the table (relative to the view's root), without the
  // spawner; returns its body.
  GameObject* PutBall(float x, float z) {
    const BallSpawner::BallInfo& info = view->ballSpawner->ballInfo.at(0);
    Vector3 at = TableToWorld(x, z);
    GameObject* root = world.Instantiate(*info.templateObject, at, info.templateObject->transform().rotation());
    auto* ball = root->GetComponent<GB_SoccerBall>();
    return ball ? ball->Body() : nullptr;
  }
  Vector3 TableToWorld(float x, float z) const {
    Vector3 origin = view->transform().position();
    return Vector3(origin.x + x, view->ballSpawner->ballSpawnPoint.at(0)->transform().position().y, origin.z + z);
  }
  Vector3 WorldToTable(const Vector3& p) const { return p - view->transform().position(); }
  // The live balls' bodies.
  std::vector<GameObject*> Bodies() const {
    std::vector<GameObject*> out;
    for (GameObject* g : world.FindGameObjectsWithTag(GoalbrawlView::kBallTag))
      if (!g->isDestroyed()) out.push_back(g);
    return out;
  }
  // Where a world point shows on the screen (pixels, origin bottom-left).
  Vector2 ScreenOf(const Vector3& world) const {
    Vector3 p = view->mainCamera->WorldToScreenPoint(world);
    return Vector2(p.x, p.y);
  }
  // A finger that comes down on `from`, slides to `to` over `frames` frames and lifts there (the
  // frames are stepped, plus one for the lift).
  void Flick(int64_t finger, Vector2 from, Vector2 to, int frames) {
    script->Drag(script->NextFrame(), finger, from, to, frames);
    Frames(frames + 1);
  }
  // Sends a ball (its body) rolling towards a point of the table at `speed`.
  static void Roll(GameObject* body, const Vector3& towards, float speed) {
    Vector3 d = towards - body->transform().position();
    d.y = 0;
    body->GetComponent<Rigidbody>()->SetVelocity(Normalized(d) * speed);
  }
  Vector3 GateMouth(bool blueGate) const {
    return view->transform().position() + Vector3(0, 0, blueGate ? 7.4f : -7.4f);
  }

  GoalbrawlView* view = nullptr;
};

}  // namespace tf::gbtest
