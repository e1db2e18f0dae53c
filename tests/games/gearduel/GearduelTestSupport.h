// A headless run of the real "Main" scene for Gearduel's tests: the menu's controller loads the
// duel's own scene when the duel is entered; helpers take the players into a round, find the
// robots and their controls, touch the controls with scripted fingers and leave to the menu.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "games/gearduel/GD_Player.h"
#include "games/gearduel/GearduelView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::gdtest {

using test::kFrame;
using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class GearduelSceneTest : public test::GameSceneWorld {
 protected:
  GearduelSceneTest() : GameSceneWorld(3434) {}

  // The transition from the menu into the duel; returns once the duel's view is in a round.
  void EnterGame() {
    controller->TransitionToState(ControllerState::Gearduel);
    ASSERT_TRUE(FramesUntil([&] { return FindView() != nullptr; })) << "the duel's scene never loaded";
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; })) << "no round began";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }
  // Back to the menu, as the end screen's menu button does; waits until the duel's scene is gone.
  void LeaveToMenu() {
    controller->TransitionToState(ControllerState::MainMenu);
    ASSERT_TRUE(FramesUntil([&] {
      return controller->state == ControllerState::MainMenu && !controller->IsInTransition() &&
             !controller->IsDuelSceneLoaded();
    }));
    Frames(2);
    view = nullptr;
  }

  // The duel's view, once its scene is loaded (null before and after).
  GearduelView* FindView() {
    const std::vector<GearduelView*> views = world.FindObjectsOfType<GearduelView>();
    view = views.empty() ? nullptr : views.front();
    return view;
  }

  GD_Player& Top() const { return *view->TopRobot(); }
  GD_Player& Bottom() const { return *view->BottomRobot(); }
  // An object of the duel's scene by its path below the root, inactive ones too.
  GameObject* Object(const std::string& path) const {
    Transform* t = view ? view->transform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << "no object Gearduel/" << path;
    return t ? &t->gameObject() : nullptr;
  }
  RectTransform* Ui(const std::string& path) const {
    GameObject* o = Object(path);
    return o ? o->GetComponent<RectTransform>() : nullptr;
  }
  // The centre of a control on the screen (pixels, origin bottom-left, as touches are given).
  Vector2 ScreenCentre(const std::string& path) const {
    RectTransform* r = Ui(path);
    EXPECT_NE(r, nullptr) << path;
    if (!r) return {};
    const Vector2 c = r->screenRect().center();
    return {c.x, 960.0f - c.y};
  }

  GearduelView* view = nullptr;
};

}  // namespace tf::gdtest
