/*
 * Holds what the mini-games have in common: moving between states, keeping level and win streak,
 * and quitting through a held button. Both public ways to change state go through ChangeState,
 * which records the old state, runs the game's hook and may tell the coin counter. OnLevelFinish
 * reads that recorded state and changes level and streak in memory; they reach the store only when
 * SaveData is called. ProcessAppQuitButton has to be called each frame, since the hold is tracked
 * by the clip's progress and one flag.
 */
#include "shell/views/GameBaseView.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/controller/MainController.h"
#include "toolkit/InputTouchWrapper.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <vector>

namespace tf {

namespace {

// The touches the hold-to-quit button reads (a desktop's pointer stands in as touch 0).
std::vector<Touch> ButtonTouches() {
  // Every touch is copied in order, so an index into this list is also the wrapper's touch index.
  std::vector<Touch> out;
  const int count = InputTouchWrapper::GetTouchCount();
  for (int i = 0; i < count; ++i) {
    Touch t;
    t.fingerId = InputTouchWrapper::GetFingerID(i);
    t.phase = InputTouchWrapper::GetPhase(i);
    t.position = InputTouchWrapper::GetPosition(i);
    out.push_back(t);
  }
  return out;
}

AnimationState* DefaultClipState(Animation* animation) {
  if (!animation || !animation->clip) return nullptr;
  return animation->GetState(animation->clip->name);
}

}  // namespace

const GameNames* GameBaseView::FindGameNames(std::string_view gameName) {
  const GameRow* row = FindGameRowByName(gameName);
  return row ? &row->names : nullptr;
}

GameBaseView::GameBaseView(std::string gameName, std::string shortGameName)
    : GameName(std::move(gameName)), ShortGameName(std::move(shortGameName)) {}

void GameBaseView::Fields(FieldTable<GameBaseView>& t) {
  t.Base<BaseView>();
  t.Add("appQuitButton", &GameBaseView::appQuitButton);
  t.Add("appQuitButtonRenderer", &GameBaseView::appQuitButtonRenderer);
  t.Add("appQuitAudioSource", &GameBaseView::appQuitAudioSource);
}

// --- per-game state

void GameBaseView::EnterState(State newState) { ChangeState(newState, true); }

void GameBaseView::EnterStateWithoutCounter(State newState) { ChangeState(newState, false); }

void GameBaseView::ChangeState(State newState, bool tellCoinCounter) {
  // Entering the current state again does nothing: no hook, no counter call, and the previous
  // state is kept.
  if (newState == state) return;
  previousState = state;
  // Runs while state still holds the old value, so in the hook GetState and GetPreviousState both
  // return the state being left.
  internalEnterState(newState);
  if (tellCoinCounter) {
    MainController* c = mainController.Get();
    if (GameCoinCounter* counter = c ? c->CoinCounter() : nullptr) {
      if (newState == State::EndGame) counter->OnGameEnd();
      else if (newState == State::InGame) counter->OnGameStart(*this);
    }
  }
  state = newState;
}

void GameBaseView::internalUpdate() { internalUpdateState(); }

void GameBaseView::internalHideView() {
  if (GameObject* button = appQuitButton.Get()) button->SetActive(false);
}

// --- levels

int GameBaseView::GetLevelBonusCoins(int completedLevel) {
  // Level 40 gives 2 with no remainder; level 41 gives 2 and a remainder of 1, so 3.
  int bonus = completedLevel / 20;
  if (completedLevel % 20 > 0) ++bonus;
  return bonus;
}

// Won: streak max(1, streak + 1) for a progressive game, else 1; lost: min(-1, streak - 1),
// else -1; the streak stays within -100..100 (as LoadData keeps it) and the level moves by it,
// within 1..100. Coming back from the shop changes nothing.
std::pair<int, int> GameBaseView::OnLevelFinish(float score, bool isProgressive) {
  const int before = level;
  if (previousState == State::Shop) return {before, before};
  const bool won = score >= GetRequiredLevelScore(before);
  int streak;
  // Level 10 with streak 2: a progressive win makes the streak 3 and the level 13; a loss after
  // that gives min(-1, 2) = -1 and level 12.
  if (won) streak = isProgressive ? std::max(1, winStreak + 1) : 1;
  else streak = isProgressive ? std::min(-1, winStreak - 1) : -1;
  winStreak = std::clamp(streak, -kStreakLimit, kStreakLimit);
  level = std::clamp(before + winStreak, kMinLevel, kMaxLevel);
  return {before, level};
}

// --- stored data

void GameBaseView::SaveData() {
  // The keys are built from ShortGameName, so two games with the same short name would share their
  // progress.
  PlayerPrefs::SetInt(ShortGameName + "_Level", level);
  PlayerPrefs::SetInt(ShortGameName + "_WinStreak", winStreak);
  PlayerPrefs::Save();
}

void GameBaseView::LoadData() {
  level = std::clamp(PlayerPrefs::GetInt(ShortGameName + "_Level", 1), kMinLevel, kMaxLevel);
  winStreak = std::clamp(PlayerPrefs::GetInt(ShortGameName + "_WinStreak", 0), -kStreakLimit, kStreakLimit);
}

// --- tutorial flags

bool GameBaseView::IsTutorialEnabled(const std::string& name) {
  return PlayerPrefs::GetInt("ShowTutorial_" + name, 1) != 0;
}

void GameBaseView::DisableTutorial(const std::string& name) { PlayerPrefs::SetInt("ShowTutorial_" + name, 0); }

// --- hold-to-quit button

int GameBaseView::ProcessAppQuitButton() { return ProcessAppQuitButton(mainCamera.Get()); }

int GameBaseView::ProcessAppQuitButton(Camera* camera) {
  GameObject* button = appQuitButton.Get();
  if (!button || !camera) return -1;
  Collider* collider = button->GetComponentInChildren<Collider>(true);
  Animation* animation = button->GetComponent<Animation>();
  AnimationState* hold = DefaultClipState(animation);
  AudioSource* sound = appQuitAudioSource.Get();

  int holding = -1;
  const std::vector<Touch> touches = ButtonTouches();
  // Every touch is looked at: a later one that qualifies becomes the holding touch.
  for (size_t i = 0; i < touches.size() && collider; ++i) {
    const Touch& t = touches[i];
    Ray ray = camera->ScreenPointToRay(Vector3(t.position, 0));
    if (!collider->bounds().IntersectRay(ray)) continue;
    // Checked for each touch anew, because an earlier touch in this pass may just have started the
    // clip.
    const bool playing = hold && hold->enabled;
    // A hold has to begin on the button: a finger that slides onto it while the clip is stopped is
    // ignored, but one arriving while it plays keeps the hold alive.
    if (t.phase == TouchPhase::Began && !playing) {
      if (animation && animation->Play()) {
        hold = DefaultClipState(animation);
        if (hold) hold->wrapMode = WrapMode::ClampForever;
      }
      if (sound && sound->isActiveAndEnabled()) sound->Play();
      holding = static_cast<int>(i);
    } else if ((t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) && playing) {
      holding = static_cast<int>(i);
    }
  }

  float alpha = 1;
  if (holding < 0) {
    ResetAppQuitButton();
    alpha = 0.5f;
  }
  // A released button was just rewound to time 0 by the reset, so letting go cancels the quit even
  // if the clip had reached its end.
  if (hold && hold->enabled && hold->normalizedTime() >= 1 && !appQuitFired) {
    appQuitFired = true;
    onGameQuit();
    if (MainController* c = mainController.Get()) c->TransitionToState(MainController::State::MainMenu);
  }
  if (Renderer* r = appQuitButtonRenderer.Get()) SharedFunctions::SetAlpha(*r, alpha);
  return holding;
}

void GameBaseView::ResetAppQuitButton() {
  // Clearing the flag arms the button again for the next hold.
  appQuitFired = false;
  if (GameObject* button = appQuitButton.Get()) {
    Animation* animation = button->GetComponent<Animation>();
    if (AnimationState* hold = DefaultClipState(animation)) {
      // Write the clip's first pose, then leave it stopped.
      animation->Play();
      hold->time = 0;
      animation->Sample();
      animation->Stop();
    }
  }
  if (AudioSource* sound = appQuitAudioSource.Get(); sound && sound->isPlaying()) sound->Stop();
}

}  // namespace tf
