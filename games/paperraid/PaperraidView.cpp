// After the scene fields:
// [SECTION] hooks
// [SECTION] states
// [SECTION] play
// [SECTION] camera
#include "games/paperraid/PaperraidView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/paperraid/PR_Model.h"
#include "games/paperraid/PR_PlayRules.h"
#include "games/paperraid/PR_Player.h"
#include "games/paperraid/PaperraidInGameView.h"
#include "games/paperraid/PaperraidSettings.h"
#include "games/paperraid/PaperraidToyShopView.h"
#include "games/paperraid/WorldGenerator.h"
#include "shell/controller/MainController.h"
#include "shell/views/LeaguesView.h"
#include "shell/views/OnePlayerEndGameGUI.h"
#include "shell/views/ScoreCounterGUI.h"
#include "shell/views/SharedGUI.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tf {

TF_REGISTER_COMPONENT(PaperraidView);

namespace {

constexpr Color kAmbientColor{228 / 255.0f, 228 / 255.0f, 228 / 255.0f, 1};
constexpr Color kFogColor{196 / 255.0f, 228 / 255.0f, 255 / 255.0f, 1};
constexpr float kFogDensity = 0.005f;
const Vector2 kLevelEndScroll{-0.125f, -0.25f};  // texture offset per second

// Calls SetActive only when the state really changes, and skips an unset reference, so optional
// scene objects need no test at the call site.
void SetOn(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

void Stop(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.Get()) a->Stop();
}

// Turns a missing scene field into an error that names it. internalInit uses it for the fields a
// round cannot do without; the others may stay empty and are tested where they are used.
template <typename T>
void Need(const Ref<T>& field, const char* name) {
  if (!field.Get()) throw std::runtime_error(std::string("PaperraidView: the scene field ") + name + " is missing");
}

// Null without a controller or without shared overlays. ScoreBar and EndScreen pass that null on,
// so their callers need a single test.
SharedGUI* Overlays(const PaperraidView& view) {
  MainController* c = view.controller();
  return c ? c->sharedGUI.Get() : nullptr;
}

ScoreCounterGUI* ScoreBar(const PaperraidView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->scoreCounter.Get() : nullptr;
}

OnePlayerEndGameGUI* EndScreen(const PaperraidView& view) {
  SharedGUI* g = Overlays(view);
  return g ? g->onePlayerEndGame.Get() : nullptr;
}

}  // namespace

PaperraidView::PaperraidView() : GameBaseView("Paperraid", "PR") {}

// Also null when the view registered for that state is of another class, since the cast is checked
// at run time.
PaperraidView* PaperraidView::Of(MainController* controller) {
  return controller ? dynamic_cast<PaperraidView*>(controller->GetGameView(MainController::State::Paperraid)) : nullptr;
}

// worldGenerator and lastCameraRootPosition are left out because they are not scene data: the
// first is searched for in internalInit, the second computed each frame.
void PaperraidView::Fields(FieldTable<PaperraidView>& t) {
  t.Base<GameBaseView>();
  t.Add("gameCameraRoot", &PaperraidView::gameCameraRoot);
  t.Add("gameCameraLookAt", &PaperraidView::gameCameraLookAt);
  t.Add("gameCameraFov", &PaperraidView::gameCameraFov);
  t.Add("directionalLight", &PaperraidView::directionalLight);
  t.Add("inGameView", &PaperraidView::inGameView);
  t.Add("toyShopView", &PaperraidView::toyShopView);
  t.Add("player", &PaperraidView::player);
  t.Add("approachingLevelEndFX", &PaperraidView::approachingLevelEndFX);
  t.Add("approachingLevelEndFXAudio", &PaperraidView::approachingLevelEndFXAudio);
  t.Add("planeFlybyAudioSource", &PaperraidView::planeFlybyAudioSource);
  t.Add("endGameAirplane", &PaperraidView::endGameAirplane);
}

float PaperraidView::GetRequiredLevelScore(int lvl) { return PR_PlayRules::RequiredLevelScore(lvl); }

int PaperraidView::GetNumberOfNotifications() {
  PaperraidToyShopView* shop = toyShopView.Get();
  return shop ? shop->GetNumberOfNotifications() : 0;
}

// [SECTION] hooks

void PaperraidView::internalInit() {
  // All checks come before the first sub-view is initialised, so an incomplete scene stops here
  // with nothing half set up. inGameView is then used below without a further test.
  Need(gameCameraRoot, "gameCameraRoot");
  Need(gameCameraLookAt, "gameCameraLookAt");
  Need(gameCameraFov, "gameCameraFov");
  Need(mainCamera, "mainCamera");
  Need(inGameView, "inGameView");
  Need(player, "player");
  inGameView->Init(this);
  if (PaperraidToyShopView* shop = toyShopView.Get()) shop->Init(this);
  worldGenerator = gameObject().world().FindObjectOfType<WorldGenerator>(true);
  if (!worldGenerator) throw std::runtime_error("PaperraidView: the scene holds no WorldGenerator");
}

void PaperraidView::internalShowView() {
  SceneSettings& s = gameObject().world().ActiveScene().settings;
  s.ambientColor = kAmbientColor;
  s.ambientIntensity = 1;
  s.fogEnabled = true;
  s.fogColor = kFogColor;
  s.fogDensity = kFogDensity;
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  SetOn(directionalLight, true);
  if (PR_Player* plane = player.Get()) SetOn(plane->target, true);
  // Through None, so a round left mid-way is not taken for the one to start.
  EnterStateWithoutCounter(State::None);
  EnterState(State::InGame);
}

void PaperraidView::internalHideView() {
  GameBaseView::internalHideView();
  // Puts the rig back on the first idle frame, so the pose of the "endGame" clip does not stay
  // behind for the next show.
  PlayCameraIdleFromStart();
  if (WorldGenerator* w = worldGenerator.Get()) {
    // UpdateInGame tests this flag before it streams, so no chunk is added after the clearing
    // until EnterInGame raises it again.
    w->isSpawning = false;
    w->Clear();
  }
  HideLevelEndEffect();
  // The plane has two switches: its target, turned on by internalShowView, and its own object,
  // turned on by EnterInGame. Both go off here.
  if (PR_Player* plane = player.Get()) {
    SetOn(plane->target, false);
    plane->gameObject().SetActive(false);
  }
  SetOn(directionalLight, false);
  SetOn(endGameAirplane, false);
  Stop(planeFlybyAudioSource);
  if (PaperraidInGameView* v = inGameView.Get()) v->HideView();
  if (PaperraidToyShopView* shop = toyShopView.Get()) shop->HideView();
}

void PaperraidView::internalUpdate() { GameBaseView::internalUpdate(); }

// The rig follows the plane along z only: a plane at (3, 40, 120) puts the rig at (0, 0, 120). In
// EndGame the last position is written again each frame, so the camera stays where the round ended
// while a winning plane flies on.
void PaperraidView::internalLateUpdate() {
  if (GameObject* rig = gameCameraRoot.Get()) {
    if (state != State::EndGame) {
      const float z = player ? player->transform().position().z : 0.0f;
      lastCameraRootPosition = Vector3(0, 0, z);
    }
    rig->transform().SetPosition(lastCameraRootPosition);
  }
  // Comes after the move, so that nodes hanging under the rig are read at this frame's position.
  AimCamera();
}

void PaperraidView::internalOnGUI() {
  if (state != State::Shop) return;
  if (PaperraidToyShopView* shop = toyShopView.Get()) shop->OnGUI();
}

void PaperraidView::internalEnterState(State newState) {
  switch (newState) {
    case State::InGame: EnterInGame(); break;
    case State::EndGame: EnterEndGame(); break;
    case State::Shop: EnterShop(); break;
    default: break;
  }
}

void PaperraidView::internalUpdateState() {
  switch (state) {
    // Waits for the controller's transition to finish; without a controller there is nothing to
    // wait for. Intro does no work of its own and passes on to InGame at its next update.
    case State::None: {
      MainController* c = controller();
      if (!c || !c->IsInTransition()) EnterState(State::Intro);
      break;
    }
    case State::Intro: EnterState(State::InGame); break;
    case State::InGame: UpdateInGame(); break;
    case State::Shop:
      if (PaperraidToyShopView* shop = toyShopView.Get()) shop->Update();
      break;
    default: break;
  }
}

// [SECTION] states

void PaperraidView::EnterInGame() {
  // 1. a fresh world
  if (WorldGenerator* w = worldGenerator.Get()) w->Clear();
  SetOn(endGameAirplane, false);
  Stop(planeFlybyAudioSource);
  // 2. the camera at the start of its idle clip
  PlayCameraIdleFromStart();
  // Must precede AimCamera, which computes the look direction from where the camera stands.
  if (Camera* camera = mainCamera.Get()) camera->transform().SetLocalPosition(Vector3(0));
  AimCamera();
  // 3. the plane, started by the display's first update
  if (PR_Player* plane = player.Get()) {
    plane->gameObject().SetActive(true);
    // Reset runs on the active plane and Disable comes last, so the plane is ready at its start
    // but does not fly yet.
    plane->Reset();
    plane->Disable();
  }
  // 4. the world ahead
  if (WorldGenerator* w = worldGenerator.Get()) {
    w->isSpawning = true;
    w->WarmUp();
  }
  // 5. idle camera, display and score bar
  if (Animation* rig = PR_Model::AnimationOf(gameCameraRoot.Get())) rig->Play("idle");
  if (PaperraidInGameView* v = inGameView.Get()) v->ShowView();
  // The bar gets the same target that UpdateInGame works with, so the bar and the level-end effect
  // agree.
  if (ScoreCounterGUI* bar = ScoreBar(*this)) bar->ShowView(GetRequiredLevelScore(level));
  // 6. the hold-to-quit button, half seen until held
  if (GameObject* button = appQuitButton.Get()) {
    button->SetActive(true);
    if (Renderer* r = appQuitButtonRenderer.Get()) SharedFunctions::SetAlpha(*r, 0.5f);
    ResetAppQuitButton();
  }
}

void PaperraidView::EnterEndGame() {
  PR_Player* plane = player.Get();
  // 1. the level moves by the win streak
  const float score = plane ? plane->GetScore() : 0.0f;
  // OnLevelFinish may change the level, so the score is judged against the target of the level
  // just played. If it returns 4 and 5, the target, the completion and the bonus coins are those
  // of level 4.
  const auto [before, after] = OnLevelFinish(score, true);
  const float target = GetRequiredLevelScore(before);
  // 2. the end screen
  if (ScoreCounterGUI* bar = ScoreBar(*this)) bar->HideView();
  // The state is entered again on the way back from the shop, which hid this screen, so the badge
  // count is read anew after a purchase.
  if (OnePlayerEndGameGUI* end = EndScreen(*this))
    end->ShowView(*this, GetNumberOfNotifications(), before, after, PR_PlayRules::Completion(score, target),
                  GetLevelBonusCoins(before), true, nullptr);
  // 3. quiet, and no way out but the end screen's
  HideLevelEndEffect();
  SetOn(appQuitButton, false);
  if (PaperraidInGameView* v = inGameView.Get()) Stop(v->propelerAudio);
  // 4. a lost plane stops where it is; a winner flies on
  if (plane && score < target) plane->Disable();
  // 5.
  if (PaperraidInGameView* v = inGameView.Get()) v->HideView();
  if (WorldGenerator* w = worldGenerator.Get()) w->isSpawning = false;
  if (Animation* rig = PR_Model::AnimationOf(gameCameraRoot.Get())) rig->Play("endGame");
  // 6. from now on the world starts on the default terrain
  PaperraidSettings::SetTutorialEnabled(false);
  // 7. the flyby of a won level, not again on coming back from the shop
  if (score >= target && previousState != State::Shop) {
    if (AudioSource* a = planeFlybyAudioSource.Get()) a->Play();
    SetOn(endGameAirplane, true);
  }
}

void PaperraidView::EnterShop() {
  if (OnePlayerEndGameGUI* end = EndScreen(*this)) end->HideView();
  Stop(planeFlybyAudioSource);
  if (PaperraidToyShopView* shop = toyShopView.Get()) shop->ShowView();
  if (MainController* c = controller())
    if (LeaguesView* leagues = c->leaguesView.Get()) leagues->Hide();
}

// [SECTION] play

void PaperraidView::UpdateInGame() {
  PR_Player* plane = player.Get();
  const float score = plane ? plane->GetScore() : 0.0f;
  const float target = GetRequiredLevelScore(level);
  UpdateLevelEndEffect(score, target);
  if (ScoreCounterGUI* bar = ScoreBar(*this)) bar->Update(score);
  // A press on the hold-to-quit button drops no bomb.
  const bool quitHeld = ProcessAppQuitButton() >= 0;
  if (PaperraidInGameView* v = inGameView.Get()) {
    // Set before the display's update, so a press is judged by this frame's state of the button
    // and not the last one's.
    v->quitButtonHeld = quitHeld;
    v->Update();
  }
  if (state != State::InGame) return;  // the display's update ended the round
  // The streamer is fed from the plane's score field, whereas the bar and the target test use
  // GetScore. The two are not interchangeable here.
  if (WorldGenerator* w = worldGenerator.Get(); w && w->isSpawning)
    w->UpdateChunks(PR_PlayRules::StreamScore(plane ? plane->score : 0.0f, level));
}

// Runs every frame of a round. One amount sets both the opacity and the volume, so picture and
// sound fade in together. Without the renderer the sound is skipped as well.
void PaperraidView::UpdateLevelEndEffect(float score, float target) {
  Renderer* fx = approachingLevelEndFX.Get();
  if (!fx) return;
  if (!PR_PlayRules::IsLevelEndEffectShown(score, target)) {
    HideLevelEndEffect();
    return;
  }
  if (!fx->gameObject().activeSelf()) fx->gameObject().SetActive(true);
  // Copies a local position, so the effect sits on the plane only as long as both have the same
  // parent space.
  if (PR_Player* plane = player.Get()) fx->transform().SetLocalPosition(plane->transform().localPosition());
  // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02 s
  // moves the texture by (-0.0025, -0.005).
  if (std::shared_ptr<Material> m = fx->material())
    m->SetMainTextureOffset(m->mainTextureOffset() + kLevelEndScroll * Time::deltaTime());
  const float amount = PR_PlayRules::LevelEndEffectAmount(score, target);
  SharedFunctions::SetAlpha(*fx, amount);
  if (AudioSource* a = approachingLevelEndFXAudio.Get()) {
    a->SetVolume(amount);
    // Started only when silent, because a Play on every frame would keep restarting the clip.
    if (!a->isPlaying()) a->Play();
  }
}

void PaperraidView::HideLevelEndEffect() {
  if (Renderer* fx = approachingLevelEndFX.Get(); fx && fx->gameObject().activeSelf()) fx->gameObject().SetActive(false);
  Stop(approachingLevelEndFXAudio);
}

// [SECTION] camera

void PaperraidView::PlayCameraIdleFromStart() {
  Animation* rig = PR_Model::AnimationOf(gameCameraRoot.Get());
  // The state is dereferenced below, so a rig without an "idle" clip is left as it is.
  if (!rig || !rig->GetState("idle")) return;
  rig->Play("idle");
  rig->GetState("idle")->time = 0;
  // Applies the first frame now instead of at the next animation update. EnterInGame relies on
  // this, as it aims the camera right afterwards.
  rig->Sample();
}

void PaperraidView::AimCamera() {
  Camera* camera = mainCamera.Get();
  if (!camera) return;
  // The node's x is used directly as degrees, so a clip that moves the node zooms the camera: x =
  // 60 gives a field of view of 60.
  if (GameObject* fov = gameCameraFov.Get()) camera->fieldOfView = fov->transform().localPosition().x;
  if (GameObject* lookAt = gameCameraLookAt.Get()) camera->transform().LookAt(lookAt->transform());
}

}  // namespace tf
