// Test views and worlds for the play counters, daily tiles, score bar, coin counter, shared
// overlays and end screens: a small game view deriving GameBaseView whose shop, badge count and
// required score a test sets, and a world that runs the real first scene into "Main" (the real
// overlays, animator graphs and scene data) with helpers to put a test view in a game's place,
// step frames and tap at an object as the overlay camera sees it.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/DateTime.h"
#include "engine/render/Camera.h"
#include "shell/controller/MainController.h"
#include "shell/menu/MainMenuView.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/SharedGUI.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tf::endgametest {

using test::kFrame;
using State = MainController::State;
using GameState = GameBaseView::State;

// A Wednesday and a Saturday (noon UTC, so the local date is the same in any time zone within
// eleven hours of UTC): reward factor 2 and 2.5.
inline DateTime Weekday() { return *DateTime::FromParts(2026, 12, 16, 12, 0, 0); }
inline DateTime GoldRushDay() { return *DateTime::FromParts(2026, 12, 19, 12, 0, 0); }

class TestGameView : public GameBaseView {
  TF_COMPONENT(TestGameView)

 public:
  TestGameView() : GameBaseView("", "") {}

  int notifications = 0;
  float requiredScore = 100;
  std::vector<GameState> entered;  // internalEnterState arguments, in order

  int GetNumberOfNotifications() override { return notifications; }
  float GetRequiredLevelScore(int) override { return requiredScore; }
  std::pair<int, int> FinishLevel(float score, bool progressive) { return OnLevelFinish(score, progressive); }
  void SetLevel(int l) { level = l; }
  int CountEntered(GameState s) const {
    int n = 0;
    for (GameState e : entered) n += e == s;
    return n;
  }

 protected:
  void internalEnterState(GameState s) override { entered.push_back(s); }
};

inline Ref<GameBaseView>* GameViewField(MainController& c, State s) {
  switch (s) {
    case State::Goalbrawl:
    case State::Sumduel:
    case State::Spearkeep:
    case State::Carpetkart:
    case State::Quicksum:
    case State::Tilehop:
    case State::Paperraid:
    case State::Hatchling:
    case State::Droidcolony: return &c.GameViewSlot(s);
    default: return nullptr;
  }
}

// The real "Main" scene with its controller, overlays and scene data, on a Wednesday.
class MainSceneFixture : public test::MainSceneWorld {
 protected:
  void SetUp() override {
    MainSceneWorld::SetUp();
    WallClock::SetFixed(Weekday());
    StartMain();
  }

  // Loads "Main" and finds the shared overlays.
  void StartMain() {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    gui = controller->sharedGUI.Get();
    ASSERT_NE(gui, nullptr);
  }

  // Steps until `done` holds (at most `limit` frames); returns the frames taken or -1.
  int FramesUntil(const std::function<bool()>& done, int limit = 900) { return MainSceneWorld::FramesUntil(done, limit); }

  // A test view put in the controller's slot for `s` (when it has one), initialised with the
  // controller.
  TestGameView* AddGame(State s, const char* gameName, const char* shortName) {
    GameObject* o = world.CreateObject(std::string("Test") + gameName);
    auto* view = o->AddComponent<TestGameView>();
    view->GameName = gameName;
    view->ShortGameName = shortName;
    view->Init(controller, nullptr);
    if (Ref<GameBaseView>* field = GameViewField(*controller, s)) *field = view;
    return view;
  }
  // A test view in the place of a game: initialised with the controller and made the current
  // state (without a transition), in the game's state `s` entered as a game would.
  TestGameView* PlaceGame(State s, const char* gameName, const char* shortName) {
    TestGameView* view = AddGame(s, gameName, shortName);
    controller->state = s;
    controller->nextState = s;
    return view;
  }

  // An object by its path from a root, inactive ones too.
  GameObject* FindPath(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (GameObject* root : world.RootObjects()) {
      if (root->name() != rootName) continue;
      if (slash == std::string::npos) return root;
      if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }
  // The screen point where the overlay camera sees the object's centre.
  Vector2 ScreenPointOf(const std::string& path) {
    GameObject* o = FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    Camera* camera = gui->mainCamera.Get();
    if (!o || !camera) return Vector2(-1, -1);
    Vector3 p = camera->WorldToScreenPoint(o->transform().position());
    return Vector2(p.x, p.y);
  }
  // A tap (pointer down this frame) at the object, then one frame stepped.
  void TapAt(const std::string& path) {
    const Vector2 at = ScreenPointOf(path);
    script->Click(script->NextFrame(), 0, at);
    Frames(2);
  }
  void PressBack() {
    script->Key(script->NextFrame(), KeyCode::Escape);
    Frames(2);
  }

  std::string EndStateName(Animator* animator) const {
    return animator ? animator->GetCurrentAnimatorStateInfo(0).name : std::string("<none>");
  }

  SharedGUI* gui = nullptr;
};

}  // namespace tf::endgametest
