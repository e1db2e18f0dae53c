/*
 * Starts, drives and closes down the duel's view. Awake initialises it, then either schedules
 * ShowLater or marks it failed, and ShowLater and OnDestroy test that mark before they show or
 * save it.
 */
#include "games/gearduel/GD_Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PlayerPrefs.h"
#include "services/GameCenterWrapper.h"
#include "games/gearduel/GearduelView.h"
#include "shell/controller/MainController.h"

#include <exception>
#include <string>

namespace tf {

namespace {

// The Ref is passed by value and resolved only after the wait, so a view that is gone or failed by
// then is not shown.
Task ShowLater(Ref<GearduelView> view) {
  co_await WaitForSeconds{GD_Controller::kShowDelay};
  if (GearduelView* v = view.Get(); v && !v->IsFailed()) v->ShowView();
}

}  // namespace

void GD_Controller::Awake() {
  GearduelView* v = view.Get();
  if (!v) {
    LogError("GD_Controller: no view in the duel's scene");
    return;
  }
  GameObject* tagged = gameObject().world().FindWithTag("MainController");
  // Without a tagged object or its MainController, Init still runs, with null for both arguments.
  MainController* controller = tagged ? tagged->GetComponent<MainController>() : nullptr;
  std::string failure;
  try {
    v->Init(controller, controller ? controller->gameCenterWrapper.Get() : nullptr);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown exception";
  }
  if (!failure.empty()) {
    LogError("Could not initialize " + v->GameName + ": " + failure);
    v->MarkFailed(failure);
    v->HideView();
    if (controller) controller->OnDuelViewFailed();
    // Returning here keeps ShowLater from being started for a failed view.
    return;
  }
  v->HideView();
  StartCoroutine(ShowLater(view));
}

void GD_Controller::Update() {
  if (GearduelView* v = view.Get()) v->Update();
}

void GD_Controller::OnDestroy() {
  GearduelView* v = view.Get();
  // Skipping a failed view keeps the state of an interrupted Init out of the stored data.
  if (!v || v->IsFailed()) return;
  v->SaveData();
  PlayerPrefs::Save();
}

void GD_Controller::Fields(FieldTable<GD_Controller>& t) { t.Add("view", &GD_Controller::view); }

TF_REGISTER_COMPONENT(GD_Controller);

}  // namespace tf
