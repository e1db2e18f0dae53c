// A headless run of the real "Main" scene for Henrun's tests: helpers take the game from the
// menu into its run, lay tiles of a chosen template where a test wants them, hold the pointer
// and press the shop's buttons through the controller's forwarders.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/UiEvent.h"
#include "games/henrun/HenrunView.h"
#include "shell/controller/MainController.h"
#include "tests/support/MainSceneWorld.h"
#include "toolkit/SharedFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace tf::hrtest {

using GameState = GameBaseView::State;
using ControllerState = MainController::State;

class HenrunSceneTest : public test::GameSceneWorld {
 protected:
  explicit HenrunSceneTest(uint32_t seed = 4711) : GameSceneWorld(seed) {}
  void SetUp() override {
    GameSceneWorld::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = dynamic_cast<HenrunView*>(controller->GetGameView(ControllerState::Henrun));
    ASSERT_NE(view, nullptr) << "the controller's henrunView is not Henrun's own view";
    ASSERT_FALSE(view->IsFailed()) << view->failureReason();
  }

  void Forward(const char* forwarder) {
    ASSERT_TRUE(UiMethods::Call(controller->gameObject(), "MainController", forwarder, UiArg{})) << forwarder;
  }
  void Enter() {
    controller->TransitionToState(ControllerState::Henrun);
    ASSERT_TRUE(FramesUntil([&] { return controller->state == ControllerState::Henrun; }));
  }
  void StartRun() {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::InGame; }));
  }
  // Removes the built level and lays `templ` (a template's name under Templates) at z.
  void ClearLevel() {
    for (const Ref<GameObject>& t : view->tiles)
      if (GameObject* g = t.Get()) world.Destroy(g);
    view->tiles.clear();
    Frames(1);
  }
  GameObject* Lay(const std::string& templ, int z) {
    GameObject* root = view->gameObject().transform().Find("Templates/" + templ) ? &view->gameObject() : nullptr;
    EXPECT_NE(root, nullptr) << templ;
    if (!root) return nullptr;
    GameObject* copy = SharedFunctions::AttachTemplate(view->tileRoot->transform(),
                                                       view->gameObject().transform().Find("Templates/" + templ)->gameObject());
    copy->SetActive(true);
    copy->transform().SetLocalPosition(Vector3(0, 0, static_cast<float>(z)));
    view->tiles.emplace_back(copy);
    return copy;
  }
  void PlaceChicken(float z) { view->chicken->transform().SetLocalPosition(Vector3(0, 0, z)); }
  void Hold(bool down) {
    const Vector2 p(480, 270);
    if (down) script->MouseDown(script->NextFrame(), 0, p);
    else script->MouseUp(script->NextFrame(), 0, p);
    Frames(1);
  }
  // The speed over `n` frames.
  float SpeedOver(int n) {
    const float z0 = view->Score();
    Frames(n);
    return (view->Score() - z0) / (n / 60.0f);
  }

  HenrunView* view = nullptr;
};

}  // namespace tf::hrtest
