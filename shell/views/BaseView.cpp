/*
 * Runs a view's life from initialisation through showing, per-frame passes and hiding, with one
 * failure flag that gates the hooks after Init.
 */
#include "shell/views/BaseView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "services/GameCenterWrapper.h"
#include "shell/controller/MainController.h"

namespace tf {

void BaseView::Fields(FieldTable<BaseView>& t) {
  t.Add("mainCamera", &BaseView::mainCamera);
  t.Add("transitionEffectColor", &BaseView::transitionEffectColor);
  t.Add("hideCamera", &BaseView::hideCamera);
}

void BaseView::Init(MainController* controller, GameCenterWrapper* bestScores) {
  // Both references are stored before the hook, so internalInit can already use controller() and
  // bestScores().
  mainController = controller;
  gameCenterWrapper = bestScores;
  internalInit();
}

void BaseView::ShowView() {
  if (failed) {
    LogWarning("ShowView of " + gameObject().name() + " refused: its launch failed (" + failure + ")");
    return;
  }
  // The flag and camera are set first, so internalShowView finds the view enabled and can still
  // override the camera state.
  isEnabled = true;
  if (Camera* camera = mainCamera.Get()) camera->gameObject().SetActive(true);
  internalShowView();
}

void BaseView::HideView() {
  isEnabled = false;
  if (Camera* camera = mainCamera.Get(); camera && hideCamera) camera->gameObject().SetActive(false);
  if (!failed) internalHideView();
}

void BaseView::Update() {
  // Only failure is tested, not isEnabled: a hidden view that is still driven runs its hook.
  if (!failed) internalUpdate();
}

void BaseView::LateUpdate() {
  if (!failed) internalLateUpdate();
}

void BaseView::OnGUI() {
  if (!failed) internalOnGUI();
}

void BaseView::MarkFailed(std::string reason) {
  // This hides nothing: a view already shown keeps isEnabled and its camera until HideView.
  failed = true;
  failure = std::move(reason);
}

MainController* BaseView::controller() const { return mainController.Get(); }

GameCenterWrapper* BaseView::bestScores() const { return gameCenterWrapper.Get(); }

void BaseView::PlayGUIClickSound() {
  MainController* c = mainController.Get();
  if (!c) return;
  if (AudioSource* click = c->guiClickSoundSource.Get(); click && click->isActiveAndEnabled()) click->Play();
}

}  // namespace tf
