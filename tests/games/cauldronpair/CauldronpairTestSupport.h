// A headless run of the real "Main" scene for Cauldronpair's tests: the first scene loads
// "Main", the controller launches, and helpers take the game from the menu into a match, find
// where the laid pair's cauldrons, paths and end stars show on the screen, and drag scripted
// fingers along the paths.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "games/cauldronpair/CP_Boiler.h"
#include "games/cauldronpair/CP_Rules.h"
#include "games/cauldronpair/CauldronpairEndGameView.h"
#include "games/cauldronpair/CauldronpairTutorialView.h"
#include "games/cauldronpair/CauldronpairView.h"
#include "shell/controller/MainController.h"
#include "engine/ui/UiEvent.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace tf::cptest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

// A Tuesday (reward factor 2) and a Saturday (2.5).
inline DateTime OrdinaryDay() { return *DateTime::FromParts(2027, 3, 2, 12, 0, 0); }
inline DateTime GoldRushDay() { return *DateTime::FromParts(2027, 3, 6, 12, 0, 0); }

class CauldronpairSceneTest : public test::GameSceneWorld {
 protected:
  CauldronpairSceneTest() : GameSceneWorld(1831) {}
  void SetUp() override {
    WallClock::SetFixed(OrdinaryDay());
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    HideConsentPopup();
    view = CauldronpairView::Of(controller);
    ASSERT_NE(view, nullptr) << "the controller's cauldronpairView is not Cauldronpair's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // The transition from the menu into the game; returns once the view has left None. Unless
  // withTutorial, the tutorial counts as seen.
  void EnterGame() {
    if (!withTutorial) GameBaseView::DisableTutorial(view->GameName);
    controller->TransitionToState(ControllerState::Cauldronpair);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Cauldronpair && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));
  }
  // Into a match, past the two-player intro's countdown.
  void StartMatch() {
    EnterGame();
    ASSERT_EQ(view->GetState(), GameState::Intro);
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }, 60 * 8));
    ASSERT_TRUE(view->path) << "a pair is laid on entering the match";
    Frames(1);
  }

  // A shop button pressed as the panel does: through the controller's forwarder.
  void Forward(const char* forwarder) {
    ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", forwarder, {})) << forwarder;
  }

  CP_Boiler& Red() { return *view->redBoiler; }
  CP_Boiler& Blue() { return *view->blueBoiler; }
  Camera& Cam() { return *view->mainCamera; }

  Vector2 ScreenOf(const Vector3& p) { return ToScreen(Cam(), p); }
  static Vector2 ToScreen(const Camera& camera, const Vector3& p) {
    const Vector3 s = camera.WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  }
  static Transform& Part(CP_Boiler& boiler, const std::string& part) {
    Transform* t = boiler.root->transform().Find(boiler.prefix + part);
    EXPECT_NE(t, nullptr) << boiler.prefix + part;
    return *t;
  }
  // Where the eye clip puts the dummy at arc-length fraction f (the clip is left sampled there).
  static Vector3 PointAt(CP_Boiler& boiler, float f) {
    Animation* animation = boiler.root->GetComponent<Animation>();
    AnimationState* state = animation->GetState(boiler.prefix + "Eye");
    state->SetNormalizedTime(f);
    animation->Sample();
    return boiler.dragPositionDummy->position();
  }
  Vector2 StartOf(CP_Boiler& boiler) { return ScreenOf(Part(boiler, "Start").position()); }
  // A point beyond the path's end, inside the end star's area but off the path.
  Vector2 PastEndOf(CP_Boiler& boiler) {
    const Vector3 end = Part(boiler, "Finish").position();
    const Vector3 before = PointAt(boiler, 0.97f);
    Vector3 out = end + Normalized(end - before) * 0.22f;
    return ScreenOf(out);
  }

  // A finger down on the boiler's cauldron, then along its path to fraction `to` in `steps`
  // moves (each a frame).
  void DragAlong(CP_Boiler& boiler, int64_t finger, float to, int steps = 12) {
    script->TouchDown(script->NextFrame(), finger, StartOf(boiler));
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      script->TouchMove(script->NextFrame(), finger, ScreenOf(PointAt(boiler, to * i / steps)));
      Frames(1);
    }
  }
  // Both fingers together along both paths to their ends, and past into the end stars.
  void CompletePair(int64_t redFinger = 1, int64_t blueFinger = 2, int steps = 10) {
    script->TouchDown(script->NextFrame(), redFinger, StartOf(Red()));
    script->TouchDown(script->NextFrame(), blueFinger, StartOf(Blue()));
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      const float f = 0.999f * i / steps;
      const Vector2 r = ScreenOf(PointAt(Red(), f));
      const Vector2 b = ScreenOf(PointAt(Blue(), f));
      script->TouchMove(script->NextFrame(), redFinger, r);
      script->TouchMove(script->NextFrame(), blueFinger, b);
      Frames(1);
    }
    const Vector2 r = PastEndOf(Red());
    const Vector2 b = PastEndOf(Blue());
    script->TouchMove(script->NextFrame(), redFinger, r);
    script->TouchMove(script->NextFrame(), blueFinger, b);
    Frames(1);
    script->TouchUp(script->NextFrame(), redFinger, r);
    script->TouchUp(script->NextFrame(), blueFinger, b);
    Frames(1);
  }

  CauldronpairView* view = nullptr;
  bool withTutorial = false;
};

}  // namespace tf::cptest
