// A headless run of the real "Main" scene for Balloonsiege's tests: the first scene loads
// "Main", the controller launches, and helpers take the siege from the menu into play, put
// pieces on the field, knock towers down, find where things sit on the screen and touch them
// with scripted fingers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "games/balloonsiege/BS_Balloon.h"
#include "games/balloonsiege/BS_CastleTower.h"
#include "games/balloonsiege/BS_LargeBalloon.h"
#include "games/balloonsiege/BS_Resource.h"
#include "games/balloonsiege/BalloonsiegeTutorialView.h"
#include "games/balloonsiege/BalloonsiegeView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/FingerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tf::bstest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

// Spawner type order in the scene: balloon, shovel, big balloon.
enum class Piece { Balloon = 0, Shovel = 1, BigBalloon = 2 };

class BalloonsiegeSceneTest : public test::GameSceneWorld {
 protected:
  BalloonsiegeSceneTest() : GameSceneWorld(2718) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = BalloonsiegeView::Of(controller);
    ASSERT_NE(view, nullptr) << "the controller's balloonsiegeView is not Balloonsiege's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // The transition from the menu into the siege; returns once the view has left None.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Balloonsiege);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Balloonsiege && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));
  }
  // Into the siege with the tutorial already seen, and straight into play.
  void StartPlay() {
    PlayerPrefs::SetInt("ShowTutorial_Balloonsiege", 0);
    EnterGame();
    ASSERT_EQ(view->GetState(), GameState::Intro);
    view->EnterState(GameState::InGame);
    Frames(1);
  }
  // Play with an empty field: the spawner stays out of the way (its object, which the finger
  // slots share, stays on).
  void StartQuietPlay() {
    StartPlay();
    view->ballSpawner->ClearBalls();
    view->ballSpawner->SetEnabled(false);
    Frames(1);
  }

  // A piece put on the field at (x, z) relative to the view's root, without the spawner.
  GameObject* Put(Piece kind, float x, float z) {
    const BallSpawner::BallInfo& info = view->ballSpawner->ballInfo.at(static_cast<size_t>(kind));
    return world.Instantiate(*info.templateObject, FieldToWorld(x, z), info.templateObject->transform().rotation());
  }
  Vector3 FieldToWorld(float x, float z) const {
    const Vector3 origin = view->transform().position();
    return Vector3(origin.x + x, view->ballSpawner->ballSpawnPoint.at(0)->transform().position().y, origin.z + z);
  }
  Vector3 WorldToField(const Vector3& p) const { return p - view->transform().position(); }
  static GameObject* HitObject(GameObject* piece) {
    auto* base = piece ? piece->GetComponent<BS_BalloonBase>() : nullptr;
    return base && base->mesh ? base->mesh.Get() : nullptr;
  }
  // Sends a piece sliding towards a point at `speed`.
  static void Send(GameObject* piece, const Vector3& towards, float speed) {
    Vector3 d = towards - piece->transform().position();
    d.y = 0;
    piece->GetComponent<Rigidbody>()->SetVelocity(Normalized(d) * speed);
  }
  // Where a world point shows on the screen (pixels, origin bottom-left).
  Vector2 ScreenOf(const Vector3& p) const {
    const Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  }
  // The live pieces of one kind (root copies of its template, not on their way out).
  std::vector<GameObject*> Pieces(Piece kind) const {
    std::vector<GameObject*> out;
    const GameObject* templ = view->ballSpawner->ballInfo.at(static_cast<size_t>(kind)).templateObject.Get();
    for (GameObject* g : world.FindGameObjectsWithTag(templ->tag()))
      if (!g->isDestroyed() && !g->transform().parent()) out.push_back(g);
    return out;
  }
  size_t AllPieces() const { return Pieces(Piece::Balloon).size() + Pieces(Piece::Shovel).size() + Pieces(Piece::BigBalloon).size(); }

  BS_CastleTower& Red(int i) { return *view->redTower.at(static_cast<size_t>(i)); }
  BS_CastleTower& Blue(int i) { return *view->blueTower.at(static_cast<size_t>(i)); }
  // Which towers of a castle stand, as a string of 1s and 0s in castle order ("11011").
  static std::string Standing(const std::vector<Ref<BS_CastleTower>>& castle) {
    std::string s;
    for (const Ref<BS_CastleTower>& t : castle) s += t->isAlive ? '1' : '0';
    return s;
  }
  // Knocks the towers whose place holds '0' in `pattern` (without paying anything).
  static void SetStanding(std::vector<Ref<BS_CastleTower>>& castle, const std::string& pattern) {
    for (size_t i = 0; i < castle.size(); ++i) castle[i]->isAlive = pattern.at(i) == '1';
  }
  FingerData* SlotCarrying(const GameObject* piece) {
    for (FingerData& slot : view->fingerManager->fingersData)
      if (slot.attachedGO.Get() == piece) return &slot;
    return nullptr;
  }

  BalloonsiegeView* view = nullptr;
};

}  // namespace tf::bstest
