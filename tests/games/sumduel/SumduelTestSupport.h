// A headless run of the real "Main" scene for the duel's tests: the first scene loads "Main",
// the controller launches, and helpers take the duel from the menu into play, find where its
// buttons sit on screen and touch them with scripted fingers.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "games/sumduel/SumduelView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace tf::sdtest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class SumduelSceneTest : public test::GameSceneWorld {
 protected:
  SumduelSceneTest() : GameSceneWorld(1234) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    HideConsentPopup();
    view = dynamic_cast<SumduelView*>(controller->GetGameView(MainController::State::Sumduel));
    ASSERT_NE(view, nullptr) << "the controller's sumduelView is not the duel's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // Transition from the menu into the duel; returns once the view is past None.
  void EnterDuel() {
    controller->TransitionToState(ControllerState::Sumduel);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Sumduel && !controller->IsInTransition(); }));
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() != GameState::None; }));
  }

  static bool IsIdle(const Ref<Animator>& a) { return a && a->GetCurrentAnimatorStateInfo(0).IsName("Idle"); }
  bool BothIdle() const { return IsIdle(view->bottomEquationAnimator) && IsIdle(view->topEquationAnimator); }

  // Into the duel and through its intro until both boards take answers.
  void StartPlay() {
    EnterDuel();
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; })) << "the intro never ended";
    ASSERT_TRUE(FramesUntil([&] { return BothIdle(); }));
  }

  // Where a button sits on the screen (pixels, origin bottom-left).
  Vector2 ScreenOf(const Ref<Collider>& collider) const {
    Vector3 p = view->mainCamera->WorldToScreenPoint(collider->bounds().center);
    return Vector2(p.x, p.y);
  }
  // The collider holding the right (or wrong) answer of the player's current equation.
  const Ref<Collider>& AnswerButton(bool topPlayer, bool right) {
    const SD_Equation& e = view->GetEquation(topPlayer ? view->topPlayerEquation : view->bottomPlayerEquation);
    // Screen-left shows the left board for the bottom player and the right board for the top one.
    const bool screenLeftIsCorrect = topPlayer ? !e.leftIsCorrect : e.leftIsCorrect;
    const bool useLeft = right ? screenLeftIsCorrect : !screenLeftIsCorrect;
    if (topPlayer) return useLeft ? view->topLeftAnswerCollider : view->topRightAnswerCollider;
    return useLeft ? view->bottomLeftAnswerCollider : view->bottomRightAnswerCollider;
  }

  // The number a digit board shows: its shown slots read left to right (-1 when none shows).
  static int ShownNumber(const SumduelView::Board& board) {
    int n = -1;
    for (const Ref<Renderer>& slot : board) {
      if (!slot || !slot->gameObject().activeSelf()) continue;
      const int digit = RoundToInt(slot->sharedMaterial()->mainTextureOffset().x * 10.0f);
      n = (n < 0 ? 0 : n * 10) + digit;
    }
    return n;
  }
  // The current answer board that lies on the button (by where its digits are drawn).
  const SumduelView::Board& BoardOn(const Ref<Collider>& button) const {
    for (const SumduelView::Board* b : {&view->topAnswerLeftDigits, &view->topAnswerRightDigits,
                                        &view->bottomAnswerLeftDigits, &view->bottomAnswerRightDigits}) {
      Vector3 p = (*b)[0]->transform().position();
      Bounds bounds = button->bounds();
      p.y = bounds.center.y;
      if (bounds.Contains(p)) return *b;
    }
    ADD_FAILURE() << "no answer board on that button";
    return view->bottomAnswerLeftDigits;
  }

  // A finger down in the next frame and up in the one after (two frames are stepped).
  void Tap(int64_t finger, Vector2 at) {
    script->Tap(script->NextFrame(), finger, at);
    Frames(2);
  }
  // One answer by the player, then the frames until their board takes answers again.
  void Answer(bool topPlayer, bool right, int64_t finger = 1) {
    Tap(finger, ScreenOf(AnswerButton(topPlayer, right)));
    ASSERT_TRUE(FramesUntil([&] { return IsIdle(topPlayer ? view->topEquationAnimator : view->bottomEquationAnimator); }));
  }

  SumduelView* view = nullptr;
};

}  // namespace tf::sdtest
