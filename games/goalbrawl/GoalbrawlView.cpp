/*
 * Runs a Goalbrawl match as a state machine: None waits for the screen transition, then comes
 * Tutorial or Intro, then InGame, Winner and EndGame. The gates report goals through OnRedScore
 * and OnBlueScore, which share Score; it lights lamps and enters Winner when a side reaches
 * kGoalsToWin. The ball spawner and finger manager run only between entering InGame and the next
 * StopPlay. Round scores restart at each InGame, while the totals last until the view is shown
 * again.
 */
#include "games/goalbrawl/GoalbrawlView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/goalbrawl/GoalbrawlTutorialView.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameInGameBaseView.h"
#include "shell/views/SharedGUI.h"
#include "shell/views/TwoPlayerEndGameGUI.h"
#include "shell/views/TwoPlayerIntroGUI.h"
#include "shell/views/TwoPlayerWinnerGUI.h"
#include "toolkit/BallSpawner.h"
#include "toolkit/FingerManager.h"
#include "toolkit/InputTouchWrapper.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <optional>

namespace tf {

namespace {

SharedGUI* Overlays(MainController* controller) { return controller ? controller->sharedGUI.Get() : nullptr; }

}  // namespace

// Null when there is no controller, when it has no view for this state, or when that view is of
// another type, so callers must check the result.
GoalbrawlView* GoalbrawlView::Of(const MainController* controller) {
  return controller ? dynamic_cast<GoalbrawlView*>(controller->GetGameView(MainController::State::Goalbrawl)) : nullptr;
}

// ---------------------------------------------------------------- life of the view

void GoalbrawlView::internalInit() {
  GameBaseView::internalInit();
  // Both stay off until InGame enables them, so no ball is spawned or picked up during the
  // tutorial or the intro.
  if (BallSpawner* spawner = ballSpawner.Get()) spawner->SetEnabled(false);
  if (FingerManager* fingers = fingerManager.Get()) fingers->SetEnabled(false);
  if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->Init(this);
  if (GoalbrawlTutorialView* tutorial = gameTutorialView.Get()) tutorial->Init(this);
}

void GoalbrawlView::internalShowView() {
  GameBaseView::internalShowView();
  SceneSettings& settings = gameObject().world().ActiveScene().settings;
  settings.ambientColor = Color(0.2f, 0.2f, 0.2f, 1);
  settings.ambientIntensity = 1;
  settings.fogEnabled = false;
  Screen::SetOrientation(ScreenOrientation::Portrait);

  SetMusicVolume(0);
  if (AudioSource* music = backgroundSoundSource.Get()) music->Play();
  if (GameObject* s = stadium.Get()) s->SetActive(true);
  if (GameObject* c = crowd.Get()) c->SetActive(!SharedFunctions::IsIphone5());
  if (GameObject* s = stadium.Get()) {
    if (auto* animation = s->GetComponent<Animation>()) {
      animation->Stop();
      // Sampling at time 0 puts the stadium in the opening pose of its intro clip, so it stands
      // ready until PlayStadium starts the clip.
      SharedFunctions::SampleAnimation(*animation, "intro", 0);
    }
  }
  if (GameObject* c = crowd.Get()) {
    // On an iPhone 5 the crowd was left inactive above, so its animation is not started there.
    if (auto* animation = c->GetComponent<Animation>(); animation && c->activeInHierarchy()) animation->Play();
  }

  totalRedScore = 0;
  totalBlueScore = 0;
  ResetRound();
  if (FingerManager* fingers = fingerManager.Get()) fingers->SetMaxReleaseForce(kMaxBallReleaseForce);
  // Entering None holds the game back; internalUpdate picks the first real state once the
  // transition is over.
  EnterStateWithoutCounter(State::None);
}

void GoalbrawlView::internalHideView() {
  GameBaseView::internalHideView();
  if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->HideView();
  if (GoalbrawlTutorialView* tutorial = gameTutorialView.Get()) tutorial->HideView();
  if (GameObject* c = crowd.Get()) {
    if (auto* animation = c->GetComponent<Animation>()) animation->Stop();
    c->SetActive(false);
  }
  if (GameObject* s = stadium.Get()) s->SetActive(false);
  if (AudioSource* cheer = cheerSoundSource.Get()) cheer->Stop();
  if (AudioSource* music = backgroundSoundSource.Get()) music->Stop();
  // Balls and fingers are cleared here too, because the view can be hidden in the middle of a
  // round.
  StopPlay(false);
  World& world = gameObject().world();
  // Splashes are found by tag because this view holds no references to them.
  for (GameObject* splash : world.FindGameObjectsWithTag(kSplashTag)) world.Destroy(splash);
}

// ---------------------------------------------------------------- per frame

void GoalbrawlView::internalUpdate() {
  GameBaseView::internalUpdate();  // the state's update
  // Tested after the base update, so the state chosen here gets its first update in the next
  // frame. Without a controller the view stays in None.
  if (state == State::None && controller() && !controller()->IsInTransition())
    EnterState(IsTutorialEnabled(GameName) ? State::Tutorial : State::Intro);
  SetMusicVolume(std::min(1.0f, Time::time()));
}

void GoalbrawlView::internalUpdateState() {
  switch (state) {
    // The quit button is processed first and its touch is passed on, so a finger pressing the
    // button does not also grab a ball lying under it.
    case State::InGame: PickUpBalls(ProcessAppQuitButton(mainCamera.Get())); break;
    case State::Tutorial:
      if (GoalbrawlTutorialView* tutorial = gameTutorialView.Get()) tutorial->Update();
      break;
    default: break;
  }
}

// Attaches balls to the fingers that hit them. A slot is passed over when it hit nothing, hit
// something other than a ball, already carries something or belongs to the finger on the quit
// button. For example, if the quit touch is second in the list but has finger id 3, the slot with
// id 3 is skipped, not the second slot.
void GoalbrawlView::PickUpBalls(int quitTouch) {
  FingerManager* fingers = fingerManager.Get();
  if (!fingers) return;
  // ProcessAppQuitButton answers with the touch's place in the list; slots go by finger id.
  const int quitFinger = quitTouch >= 0 && quitTouch < InputTouchWrapper::GetTouchCount()
                             ? InputTouchWrapper::GetFingerID(quitTouch)
                             : -1;
  for (FingerData& slot : fingers->fingersData) {
    GameObject* hit = slot.hits.Get();
    if (!hit || !hit->CompareTag(kBallTag) || slot.attachedGO || slot.fingerID == quitFinger) continue;
    bool carried = false;
    // All slots are read again just before attaching, so a ball taken earlier in this same loop
    // counts as carried and two fingers cannot hold it at once.
    for (const FingerData& other : fingers->fingersData) carried = carried || other.attachedGO.Get() == hit;
    if (!carried) slot.Attach(hit);
  }
}

void GoalbrawlView::internalOnGUI() {
  if (state != State::Tutorial) return;
  if (GoalbrawlTutorialView* tutorial = gameTutorialView.Get(); tutorial && mainCamera) tutorial->OnGUI(*mainCamera);
}

// ---------------------------------------------------------------- states

void GoalbrawlView::internalEnterState(State newState) {
  SharedGUI* overlays = Overlays(controller());
  switch (newState) {
    case State::Tutorial:
      if (GoalbrawlTutorialView* tutorial = gameTutorialView.Get()) tutorial->ShowView();
      PlayStadium("intro");
      break;
    case State::Intro:
      if (overlays && overlays->twoPlayerIntro) overlays->twoPlayerIntro->ShowView(*this, kIntroColor);
      SetMusicVolume(0);
      if (AudioSource* music = backgroundSoundSource.Get()) music->Play();
      break;
    case State::InGame:
      if (GameInGameBaseView* inGame = gameInGameView.Get()) inGame->ShowView();
      // The round is reset before the spawner is enabled, so the first ball meets scores of 0 and
      // blank lamps. The totals are left alone, which lets them add up over several rounds.
      ResetRound();
      if (FingerManager* fingers = fingerManager.Get()) fingers->SetEnabled(true);
      if (BallSpawner* spawner = ballSpawner.Get()) spawner->SetEnabled(true);
      PlayStadium("intro");
      if (GameObject* button = appQuitButton.Get()) {
        button->SetActive(true);
        if (Renderer* r = appQuitButtonRenderer.Get()) SharedFunctions::SetAlpha(*r, 0.5f);
        ResetAppQuitButton();
      }
      break;
    case State::Winner:
      if (overlays && overlays->twoPlayerWinner)
        overlays->twoPlayerWinner->ShowView(*this, blueScore >= kGoalsToWin, redScore >= kGoalsToWin, kBlueColor,
                                            kRedColor);
      if (AudioSource* music = backgroundSoundSource.Get()) music->Stop();
      // Ends the physical round as well as the displayed one: the remaining balls go, and the
      // spawner's timers restart for the next round.
      StopPlay(true);
      PlayStadium("outro");
      if (GameObject* button = appQuitButton.Get()) button->SetActive(false);
      break;
    // The round scores are still those of the finished round, since only ResetRound clears them,
    // so the winner can be worked out from them again here.
    case State::EndGame:
      if (overlays && overlays->twoPlayerEndGame)
        overlays->twoPlayerEndGame->ShowView(*this, std::nullopt, endGameCupMaterial, endGameCupMaterial,
                                             redScore >= kGoalsToWin, blueScore >= kGoalsToWin, kBlueColor, kRedColor,
                                             totalBlueScore, totalRedScore, kButtonColor, kButtonIconColor);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- goals

void GoalbrawlView::OnRedScore() { Score(redScore, totalRedScore, redlights, redLightTexture); }
void GoalbrawlView::OnBlueScore() { Score(blueScore, totalBlueScore, bluelights, blueLightTexture); }

// Handles one goal for either side; the caller passes that side's score, total, lamps and lit
// texture. The score is raised before the lamps are drawn, so a third goal lights lamps 0 to 2 and
// puts the effect on lamp 2. The goal that wins the round still pays coins and plays the goal
// sound, but skips the cheer and the lamp effect and goes on to the total and Winner.
void GoalbrawlView::Score(std::int32_t& score, std::int32_t& total, std::vector<Ref<Renderer>>& lamps,
                          const std::shared_ptr<Texture>& litTexture) {
  if (MainController* c = controller()) c->GiveCoins(RoundToInt(MainController::GetAdjustedCoins(1.0f)));
  ++score;
  ShowLamps(lamps, score, litTexture);
  if (AudioSource* goal = goalSoundSource.Get(); goal && goal->isActiveAndEnabled()) goal->PlayOneShot(goal->clip());
  if (score < kGoalsToWin) {
    if (AudioSource* cheer = cheerSoundSource.Get(); cheer && cheer->isActiveAndEnabled()) cheer->Play();
    const int index = score - 1;
    // The scene may hold fewer lamps than goals, or an empty lamp entry; the goal then counts
    // without an effect.
    if (GameObject* effect = lampEffectTemplate.Get(); effect && index < static_cast<int>(lamps.size())) {
      if (Renderer* lamp = lamps[static_cast<size_t>(index)].Get()) {
        gameObject().world().Instantiate(*effect, lamp->transform().position() + Vector3(0, 0.1f, 0),
                                         Quaternion(1, 0, 0, 0));
      }
    }
    return;
  }
  ++total;
  // Goals can still arrive in the step that ended the round; the check keeps them from entering
  // Winner a second time and showing its overlay again.
  if (state != State::Winner) EnterState(State::Winner);
}

// Repaints the whole row instead of one lamp, so the same call serves a goal and a reset: a score
// of 2 lights lamps 0 and 1 and blanks the rest, and a score of 0 blanks them all.
void GoalbrawlView::ShowLamps(std::vector<Ref<Renderer>>& lamps, std::int32_t score,
                              const std::shared_ptr<Texture>& litTexture) {
  for (size_t i = 0; i < lamps.size(); ++i) {
    Renderer* lamp = lamps[i].Get();
    if (!lamp) continue;
    if (auto material = lamp->material())
      material->SetMainTexture(static_cast<std::int32_t>(i) < score ? litTexture : blankLightTexture);
  }
}

void GoalbrawlView::ResetRound() {
  redScore = 0;
  blueScore = 0;
  ShowLamps(redlights, 0, redLightTexture);
  ShowLamps(bluelights, 0, blueLightTexture);
}

// Fingers let go before the balls are cleared, so none is left holding a ball that is being
// removed. Both components are disabled last, after their own cleanup calls. Used on leaving play
// for Winner and on hiding the view; only Winner asks for the timer reset.
void GoalbrawlView::StopPlay(bool resetSpawnerTimers) {
  if (FingerManager* fingers = fingerManager.Get()) {
    fingers->ReleaseAll();
    fingers->SetEnabled(false);
  }
  if (BallSpawner* spawner = ballSpawner.Get()) {
    spawner->ClearBalls();
    if (resetSpawnerTimers) spawner->Reset();
    spawner->SetEnabled(false);
  }
}

void GoalbrawlView::SetMusicVolume(float volume) {
  if (AudioSource* music = backgroundSoundSource.Get()) music->SetVolume(volume);
}

// Does nothing while the stadium is inactive or has no Animation, so the state changes that call
// it need no checks of their own.
void GoalbrawlView::PlayStadium(const char* clip) {
  GameObject* s = stadium.Get();
  if (!s || !s->activeInHierarchy()) return;
  if (auto* animation = s->GetComponent<Animation>()) animation->Play(clip);
}

// ---------------------------------------------------------------- scene data

void GoalbrawlView::Fields(FieldTable<GoalbrawlView>& t) {
  t.Base<GameBaseView>();
  t.Add("stadium", &GoalbrawlView::stadium);
  t.Add("crowd", &GoalbrawlView::crowd);
  t.Add("ballSpawner", &GoalbrawlView::ballSpawner);
  t.Add("fingerManager", &GoalbrawlView::fingerManager);
  t.Add("backgroundSoundSource", &GoalbrawlView::backgroundSoundSource);
  t.Add("cheerSoundSource", &GoalbrawlView::cheerSoundSource);
  t.Add("goalSoundSource", &GoalbrawlView::goalSoundSource);
  t.Add("redLightTexture", &GoalbrawlView::redLightTexture);
  t.Add("blueLightTexture", &GoalbrawlView::blueLightTexture);
  t.Add("blankLightTexture", &GoalbrawlView::blankLightTexture);
  t.Add("redlights", &GoalbrawlView::redlights);
  t.Add("bluelights", &GoalbrawlView::bluelights);
  t.Add("lampEffectTemplate", &GoalbrawlView::lampEffectTemplate);
  // Gemfall also reads this entry through the field table for its own end screen, so its name and
  // type matter outside this game.
  t.Add("endGameCupMaterial", &GoalbrawlView::endGameCupMaterial);
  t.Add("gameInGameView", &GoalbrawlView::gameInGameView);
  t.Add("gameTutorialView", &GoalbrawlView::gameTutorialView);
}

TF_REGISTER_COMPONENT(GoalbrawlView);

}  // namespace tf
