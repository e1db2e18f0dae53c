// A headless run of the real "Main" scene for Tombpath's view tests: the controller launches,
// the transition takes the maze in, and helpers hold the pointer on a floor cell, wait for the
// intro to end, find pieces of the level being played and pin the reward factor by the date.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "games/tombpath/TP_MusicChest.h"
#include "games/tombpath/TP_Player.h"
#include "games/tombpath/TP_SmartMaze.h"
#include "games/tombpath/TombpathView.h"
#include "engine/physics/Collider.h"
#include "shell/controller/MainController.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/SharedGUI.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace tf::tptest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

// A Tuesday (reward factor 2) and a Saturday (2.5).
inline DateTime OrdinaryDay() { return *DateTime::FromParts(2027, 3, 2, 12, 0, 0); }
inline DateTime GoldRushDay() { return *DateTime::FromParts(2027, 3, 6, 12, 0, 0); }

class TombpathSceneTest : public test::GameSceneWorld {
 protected:
  explicit TombpathSceneTest(uint32_t seed = 4321) : GameSceneWorld(seed) {}
  void SetUp() override {
    WallClock::SetFixed(OrdinaryDay());
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    HideConsentPopup();
    view = dynamic_cast<TombpathView*>(controller->GetGameView(ControllerState::Tombpath));
    ASSERT_NE(view, nullptr) << "the controller's tombpathView is not the maze's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  // From the menu into the maze: the view plays from the moment it is shown.
  void Enter() {
    controller->TransitionToState(ControllerState::Tombpath);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Tombpath; }));
  }
  // Into the maze and past the opening cinematic and the transition.
  void EnterAndWaitIntro() {
    Enter();
    ASSERT_TRUE(FramesUntil([&] { return !view->IsPlayingCinematic() && !controller->IsInTransition(); }));
  }

  // The stored level the next start plays.
  void StartAtLevel(int n) {
    PlayerPrefs::SetInt("TP_Level", n);
    view->LoadData();
  }
  // The first piece of the level being played (all fragments, hidden ones too) with the
  // component T.
  template <typename T>
  T* LevelPiece() const {
    GameObject* level = view->currentLevel.Get();
    return level ? level->GetComponentInChildren<T>(true) : nullptr;
  }

  TP_Player& Heroine() const { return *view->player; }
  Vector3 HeroinePosition() const { return view->player->transform().position(); }
  // The world position of a cell (x, z) of the level being played.
  Vector3 Cell(int x, int z) const { return view->root->transform().position() + Vector3(x, 0, z); }
  Vector2 ScreenOf(const Vector3& world) const {
    const Vector3 s = view->mainCamera->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
  }

  // Holds the pointer on a world point (its screen point now) for `frames` frames.
  void HoldOn(const Vector3& world, int frames) {
    InputScript s(this->world);
    const Vector2 at = ScreenOf(world);
    const int first = s.NextFrame();
    s.MouseDown(first, 0, at);
    s.MouseUp(first + frames, 0, at);
    s.Step(frames + 1);
  }
  // Holds the pointer at a screen point.
  void HoldAtScreen(const Vector2& at, int frames) {
    InputScript s(this->world);
    const int first = s.NextFrame();
    s.MouseDown(first, 0, at);
    s.MouseUp(first + frames, 0, at);
    s.Step(frames + 1);
  }
  // Walks to a cell by holding the pointer on it until she stands there (at most `limit`
  // frames); false when she never arrives.
  bool WalkTo(int x, int z, int limit = 600) {
    InputScript s(this->world);
    const Vector3 target = Cell(x, z);
    s.MouseDown(s.NextFrame(), 0, ScreenOf(target));
    bool there = false;
    for (int i = 0; i < limit && !there; ++i) {
      s.Pointer(s.NextFrame(), ScreenOf(target));
      s.Step(1);
      there = Distance(HeroinePosition(), target) < 0.06f;
    }
    s.MouseUp(s.NextFrame(), 0, ScreenOf(target));
    s.Step(1);
    return there;
  }

  GameObject* LevelChild(const std::string& path) const {
    GameObject* level = view->currentLevel.Get();
    Transform* t = level ? level->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }

  // --- the treasury
  OnePlayerEndGameGUI* EndScreen() const { return controller->sharedGUI->onePlayerEndGame.Get(); }
  // Level 1 won at once (its exit reached), on its end screen.
  void WinLevel() {
    EnterAndWaitIntro();
    Heroine().OnArtifactFound();
    ASSERT_EQ(view->GetState(), GameState::EndGame);
  }
  // The end screen's shop button: the treasury with a fresh chest.
  TP_MusicChest* OpenTreasury() {
    EndScreen()->OnShopClick();
    EXPECT_EQ(view->GetState(), GameState::Shop);
    GameObject* chest = view->treasuryChest.Get();
    return chest ? chest->GetComponent<TP_MusicChest>() : nullptr;
  }
  // Frames until the box has opened and played its whole tune: the player's turn.
  bool UntilPlayersTurn(TP_MusicChest& chest) {
    return FramesUntil([&] { return chest.IsInState("openIdle") && !chest.tune.IsBoxPlaying(); }, 60 * 20);
  }
  // The screen point of button i (0 to 6) of the chest, as the camera shows it now.
  Vector2 ButtonOnScreen(const TP_MusicChest& chest, int i) const {
    return ScreenOf(chest.buttonCollider[static_cast<size_t>(i)]->bounds().center);
  }
  // A click on button i; returns after the frame that took it.
  void ClickButton(const TP_MusicChest& chest, int i) {
    InputScript s(this->world);
    s.Click(s.NextFrame(), 0, ButtonOnScreen(chest, i));
    s.Step(2);
  }
  void ClickAt(const Vector2& at) {
    InputScript s(this->world);
    s.Click(s.NextFrame(), 0, at);
    s.Step(2);
  }

  TombpathView* view = nullptr;
};

}  // namespace tf::tptest
