// Test views and worlds for the controller and view framework: a game view that writes every
// hook it runs into a shared journal (and can be told to throw), a world that runs the real
// first scene into "Main", and a world with a controller built in code around test views.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Asset.h"
#include "services/GameCenterWrapper.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "shell/views/SharedGUI.h"
#include "tests/support/MainSceneWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tf::shelltest {

using test::kFrame;
using State = MainController::State;
using GameState = GameBaseView::State;

class RecordingView : public GameBaseView {
  TF_COMPONENT(RecordingView)

 public:
  RecordingView() : GameBaseView("", "") {}

  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
  bool throwInLoad = false;
  bool throwInInit = false;
  float requiredScore = 0;

  int updates = 0, lateUpdates = 0, guis = 0, shows = 0, hides = 0, saves = 0, quits = 0;
  std::vector<GameState> entered;                 // internalEnterState arguments
  std::vector<GameState> stateDuringEnter;        // `state` while internalEnterState ran
  MainController::State controllerStateDuringShow = MainController::State::Gearduel;

  void LoadData() override {
    Note("LoadData");
    if (throwInLoad) throw std::runtime_error("the store said no");
    GameBaseView::LoadData();
  }
  void SaveData() override {
    Note("SaveData");
    ++saves;
    GameBaseView::SaveData();
  }
  float GetRequiredLevelScore(int) override { return requiredScore; }

  // Test access to the protected parts.
  std::pair<int, int> FinishLevel(float score, bool progressive) { return OnLevelFinish(score, progressive); }
  void SetLevel(int l, int streak) {
    level = l;
    winStreak = streak;
  }
  void ForcePreviousState(GameState s) { previousState = s; }

 protected:
  void internalInit() override {
    Note("Init");
    if (throwInInit) throw std::logic_error("no scene data");
  }
  void internalShowView() override {
    Note("Show");
    ++shows;
    if (MainController* c = controller()) controllerStateDuringShow = c->state;
  }
  void internalHideView() override {
    Note("Hide");
    ++hides;
    GameBaseView::internalHideView();
  }
  void internalUpdateState() override { ++updates; }
  void internalLateUpdate() override { ++lateUpdates; }
  void internalOnGUI() override { ++guis; }
  void internalEnterState(GameState s) override {
    entered.push_back(s);
    stateDuringEnter.push_back(state);
  }
  void onGameQuit() override { ++quits; }

 private:
  void Note(const std::string& what) { journal->push_back(what + ":" + ShortGameName); }
};

inline Ref<GameBaseView>& GameViewField(MainController& c, State s) { return c.GameViewSlot(s); }

// The names of a game state's view (Cauldronpair's game is stored as "Potiondrag").
inline const GameNames& NamesOf(State s) {
  std::string word = MainController::StateName(s);
  if (word == "Cauldronpair") word = "Potiondrag";
  const GameNames* n = GameBaseView::FindGameNames(word);
  if (!n) throw std::invalid_argument("no names for " + word);
  return *n;
}

// The shared world, headless, with consent given; the fixtures below add to it.
class ShellWorldTest : public test::MainSceneWorld {};

// The real first scene, run until "Main" stands and the controller has started.
class MainSceneTest : public ShellWorldTest {
 protected:
  void SetUp() override {
    ShellWorldTest::SetUp();
    LoadMain();
  }
};

// A controller built in code around 19 recording views (no menu view), with the real
// transition graph on a bare animator.
class BuiltControllerTest : public ShellWorldTest {
 protected:
  void SetUp() override {
    ShellWorldTest::SetUp();
    world.ActiveScene().name = MainController::kMainScene;
  }

  // Creates everything, lets `configure` adjust the views and controller, then activates the
  // controller (its launch runs) and steps one frame (its start runs).
  void Build(const std::function<void(MainController&)>& configure = {}) {
    GameObject* wrapperObject = world.CreateObject("GameCenterWrapper");
    wrapperObject->SetTag("GameCenterWrapper");
    wrapper = wrapperObject->AddComponent<GameCenterWrapper>();

    GameObject* transition = world.CreateObject("Transition");
    animator = transition->AddComponent<Animator>();
    animator->runtimeAnimatorController = Assets::Get<AnimatorController>("Transition");

    GameObject* gui = world.CreateObject("SharedGUI");
    sharedGUI = gui->AddComponent<SharedGUI>();

    GameObject* root = world.CreateObject("MainController");
    root->SetActive(false);
    root->SetTag("MainController");
    controller = root->AddComponent<MainController>();
    controller->transitionEffectAnimator = animator;
    controller->sharedGUI = sharedGUI;
    for (int i = 1; i < MainController::kStateCount; ++i) {
      State s = static_cast<State>(i);
      if (s == State::Gearduel) continue;
      const GameNames& names = NamesOf(s);
      GameObject* viewObject = world.CreateObject(MainController::StateName(s));
      auto* view = viewObject->AddComponent<RecordingView>();
      view->GameName = names.gameName;
      view->ShortGameName = names.shortGameName;
      view->journal = journal;
      GameObject* cam = world.CreateObject("Camera", &viewObject->transform());
      view->mainCamera = cam->AddComponent<Camera>();
      GameViewField(*controller, s) = view;
      views[i] = view;
    }
    if (configure) configure(*controller);
    root->SetActive(true);
    Frames(1);
  }

  RecordingView* View(State s) { return views[static_cast<int>(s)]; }

  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
  RecordingView* views[MainController::kStateCount] = {};
  GameCenterWrapper* wrapper = nullptr;
  SharedGUI* sharedGUI = nullptr;
  Animator* animator = nullptr;
};

}  // namespace tf::shelltest
