/*
 * Holds the overlays the games share and passes calls on to those that are up. Awake gives both
 * end screens the camera, HideAll closes every overlay, and Update runs the visible ones before
 * deciding whether the camera is still needed. The end-game and claim callbacks are plain forwards
 * to the screen concerned.
 */
#include "shell/views/SharedGUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiEvent.h"
#include "shell/views/GoldCounterGUI.h"
#include "shell/views/LeaguesInfoGUI.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/OverlayParts.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"

namespace tf {

void SharedGUI::Fields(FieldTable<SharedGUI>& t) {
  t.Add("mainCamera", &SharedGUI::mainCamera);
  t.Add("twoPlayerIntro", &SharedGUI::twoPlayerIntro);
  t.Add("twoPlayerWinner", &SharedGUI::twoPlayerWinner);
  t.Add("twoPlayerEndGame", &SharedGUI::twoPlayerEndGame);
  t.Add("onePlayerEndGame", &SharedGUI::onePlayerEndGame);
  t.Add("scoreCounter", &SharedGUI::scoreCounter);
  t.Add("goldCounter", &SharedGUI::goldCounter);
  t.Add("leaguesInfo", &SharedGUI::leaguesInfo);
}

TF_REGISTER_COMPONENT(SharedGUI);

namespace {

// The constant exists for its initialiser, which registers the claim method under its text name
// during static initialisation, so that UI events can reach it by that name. Changing either
// string breaks the match with the events that use it.
const bool kClaimRegistered = [] {
  UiMethods::Register<SharedGUI>("SharedGUI", "LeaguesInfoView_ClaimReward",
                                 [](SharedGUI& gui, const UiArg&) { gui.LeaguesInfoView_ClaimReward(); });
  return true;
}();

template <typename T>
bool Shown(const Ref<T>& overlay) {
  const T* o = overlay.Get();
  return o && o->IsActive();
}

}  // namespace

void SharedGUI::Awake() {
  Camera* camera = mainCamera.Get();
  // The camera may be null here and is passed on as it is.
  if (TwoPlayerEndGameGUI* screen = twoPlayerEndGame.Get()) screen->Init(camera);
  if (OnePlayerEndGameGUI* screen = onePlayerEndGame.Get()) screen->Init(camera);
}

void SharedGUI::HideAll() {
  if (TwoPlayerIntroGUI* o = twoPlayerIntro.Get()) o->HideView();
  if (TwoPlayerWinnerGUI* o = twoPlayerWinner.Get()) o->HideView();
  if (TwoPlayerEndGameGUI* o = twoPlayerEndGame.Get()) o->HideView();
  if (OnePlayerEndGameGUI* o = onePlayerEndGame.Get()) o->HideView();
  if (ScoreCounterGUI* o = scoreCounter.Get()) o->HideView();
  if (GoldCounterGUI* o = goldCounter.Get()) o->HideView();
  if (LeaguesInfoGUI* o = leaguesInfo.Get()) o->HideView();
}

GameCoinCounter* SharedGUI::CoinCounter() const {
  // An override takes precedence over the scene's gold counter; without either the result is null,
  // so callers must check it.
  if (coinCounterOverride_) return coinCounterOverride_;
  return goldCounter.Get();
}

void SharedGUI::Update() {
  Camera* camera = mainCamera.Get();
  // Set on each pass instead of once, so the view follows when the screen is turned.
  if (camera) camera->orthographicSize = overlay::IsLandscape() ? kLandscapeCameraSize : kPortraitCameraSize;

  // Each overlay is checked just before its own turn, so one that an earlier overlay opens in this
  // pass is updated in the same frame. The score counter is absent because its Update needs a
  // score from the game.
  if (TwoPlayerIntroGUI* o = twoPlayerIntro.Get(); o && o->IsActive()) o->Update();
  if (TwoPlayerWinnerGUI* o = twoPlayerWinner.Get(); o && o->IsActive()) o->Update();
  if (TwoPlayerEndGameGUI* o = twoPlayerEndGame.Get(); o && o->IsActive()) o->Update();
  if (OnePlayerEndGameGUI* o = onePlayerEndGame.Get(); o && o->IsActive()) o->Update();
  if (GoldCounterGUI* o = goldCounter.Get(); o && o->IsActive()) o->Update();
  // The reward popup runs on its buttons alone; it has no per-frame work.

  if (camera) {
    // Judged after the updates, so an overlay that closes itself above releases the camera in the
    // same frame. The gold counter, score counter and reward popup do not keep it on. SetActive is
    // called only on a change.
    const bool on = Shown(twoPlayerIntro) || Shown(twoPlayerWinner) || Shown(twoPlayerEndGame) ||
                    Shown(onePlayerEndGame);
    if (camera->gameObject().activeSelf() != on) camera->gameObject().SetActive(on);
  }
}

void SharedGUI::OnGUI() {
  if (TwoPlayerEndGameGUI* o = twoPlayerEndGame.Get(); o && o->IsActive()) o->OnGUI();
  if (OnePlayerEndGameGUI* o = onePlayerEndGame.Get(); o && o->IsActive()) o->OnGUI();
}

void SharedGUI::OnEndGameIntroComplete() {
  // The active check keeps a hidden end screen from reacting to an intro meant for the other one;
  // the outro below follows the same rule.
  if (TwoPlayerEndGameGUI* o = twoPlayerEndGame.Get(); o && o->IsActive()) o->OnIntroComplete();
  if (OnePlayerEndGameGUI* o = onePlayerEndGame.Get(); o && o->IsActive()) o->OnIntroComplete();
}

void SharedGUI::OnEndGameOutroComplete() {
  if (TwoPlayerEndGameGUI* o = twoPlayerEndGame.Get(); o && o->IsActive()) o->OnOutroComplete();
  if (OnePlayerEndGameGUI* o = onePlayerEndGame.Get(); o && o->IsActive()) o->OnOutroComplete();
}

void SharedGUI::LeaguesInfoView_ClaimReward() {
  // Unlike the forwards above, this does not check whether the popup is up.
  if (LeaguesInfoGUI* o = leaguesInfo.Get()) o->ClaimReward();
}

}  // namespace tf
