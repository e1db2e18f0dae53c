// A headless run of the real "Main" scene for Bubbleburst's tests: the first scene loads "Main",
// the controller launches, and helpers take the game from the menu into play, put blobs and
// bombs on the field without the spawner, make them live, find where they show on the screen
// and touch them with scripted fingers.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "games/bubbleburst/BB_Blob.h"
#include "games/bubbleburst/BB_Bomb.h"
#include "games/bubbleburst/BubbleburstTutorialView.h"
#include "games/bubbleburst/BubbleburstView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/FingerManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf::bbtest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class BubbleburstSceneTest : public test::GameSceneWorld {
 protected:
  BubbleburstSceneTest() : GameSceneWorld(4646) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = BubbleburstView::Of(controller);
    ASSERT_NE(view, nullptr) << "the controller's bubbleburstView is not Bubbleburst's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // The transition from the menu into the game; returns once the view is in play.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Bubbleburst);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Bubbleburst && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  }
  // Into play with the tutorial already seen and the spawner out of the way (its object, which
  // the finger slots share, stays on).
  void StartQuietPlay(bool tutorialSeen = true) {
    if (tutorialSeen) PlayerPrefs::SetInt("ShowTutorial_Bubbleburst", 0);
    EnterGame();
    view->ballSpawner->ClearBalls();
    view->ballSpawner->SetEnabled(false);
    Frames(1);
  }

  const BallSpawner::BallInfo& Type(size_t index) const { return view->ballSpawner->ballInfo.at(index); }
  // A piece at (x, z) from the field's centre, standing still (no pushes of its own).
  GameObject* PutBlob(float x, float z) {
    GameObject* g = world.Instantiate(*Type(BubbleburstView::kBlobType).templateObject, FieldToWorld(x, z), IdentityQuat());
    BB_Blob* blob = g->GetComponent<BB_Blob>();
    blob->kForce = 0;
    return g;
  }
  GameObject* PutBomb(float x, float z) {
    GameObject* g = world.Instantiate(*Type(BubbleburstView::kBombType).templateObject, FieldToWorld(x, z), IdentityQuat());
    g->GetComponent<BB_Bomb>()->initialForce = 0;
    g->GetComponent<BB_Bomb>()->finalForce = 0;
    return g;
  }
  // Steps until the piece's model plays "idle".
  void MakeLive(GameObject* piece) {
    ASSERT_TRUE(FramesUntil([&] {
      if (auto* blob = piece->GetComponent<BB_Blob>()) return blob->IsAlive();
      return piece->GetComponent<BB_Bomb>()->IsAlive();
    }, 120));
  }
  Vector3 FieldToWorld(float x, float z) const {
    const Vector3 origin = view->transform().position();
    return Vector3(origin.x + x, view->ballSpawner->ballSpawnPoint.at(0)->transform().position().y, origin.z + z);
  }
  // Where a world point shows on the screen (pixels, origin bottom-left).
  Vector2 ScreenOf(const Vector3& p) const {
    const Vector3 s = view->mainCamera->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  }
  // A finger put down on the piece (source id `finger`) in the next frame, then one frame run.
  void Touch(GameObject* piece, int64_t finger = 1) {
    script->TouchDown(script->NextFrame(), finger, ScreenOf(piece->transform().position()));
    Frames(1);
  }
  void Lift(int64_t finger = 1) {
    script->TouchUp(script->NextFrame(), finger, Vector2(5, 5));
    Frames(1);
  }
  std::vector<GameObject*> Live(const char* tag) const {
    std::vector<GameObject*> out;
    for (GameObject* g : world.FindGameObjectsWithTag(tag))
      if (!g->isDestroyed() && !g->transform().parent()) out.push_back(g);
    return out;
  }

  BubbleburstView* view = nullptr;
};

}  // namespace tf::bbtest
