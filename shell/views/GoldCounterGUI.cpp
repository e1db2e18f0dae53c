/*
 * Animates the purse from its value at the start of play to its present value. OnGameStart records
 * the starting amount, OnGameEnd makes the counter visible, and Update then drives the animator
 * and moves lastCoinCollected towards the controller's purse. The purse itself is only read here;
 * the shown amount and the last announced gold are the counter's own state. Counting begins only
 * after the leagues panel has finished its steps.
 */
#include "shell/views/GoldCounterGUI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/controller/MainController.h"
#include "shell/views/LeaguesView.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>

namespace tf {

void GoldCounterGUI::Fields(FieldTable<GoldCounterGUI>& t) {
  t.Add("go", &GoldCounterGUI::go);
  t.Add("coinsIcon", &GoldCounterGUI::coinsIcon);
  t.Add("coinsLabel", &GoldCounterGUI::coinsLabel);
  t.Add("gainGoldFX", &GoldCounterGUI::gainGoldFX);
  t.Add("gainGoldAudioSource", &GoldCounterGUI::gainGoldAudioSource);
  t.Add("coinCounterSoundSource", &GoldCounterGUI::coinCounterSoundSource);
  t.Add("coinCounterSounds", &GoldCounterGUI::coinCounterSounds);
}

TF_REGISTER_COMPONENT(GoldCounterGUI);

MainController* GoldCounterGUI::Controller() const {
  if (GameBaseView* view = gameView.Get())
    if (MainController* c = view->controller()) return c;
  GameObject* tagged = gameObject().world().FindWithTag("MainController");
  return tagged ? tagged->GetComponent<MainController>() : nullptr;
}

Animator* GoldCounterGUI::CounterAnimator() const {
  GameObject* root = go.Get();
  return root ? root->GetComponent<Animator>() : nullptr;
}

// The icon shows the silver part as a share of 100, so 40 silver fills 0.4 of it.
void GoldCounterGUI::ShowAmount(std::int32_t coins) {
  if (Image* icon = coinsIcon.Get())
    icon->fillAmount = std::min(1.0f, static_cast<float>(MainController::GetSilverCollected(coins)) / 100.0f);
  if (Text* label = coinsLabel.Get()) label->SetText(std::to_string(MainController::GetGoldCollected(coins)));
}

void GoldCounterGUI::OnGameStart(GameBaseView& view) {
  // The view is stored first because Controller looks through it before falling back to the tagged
  // object.
  gameView = &view;
  if (GameObject* root = go.Get()) root->SetActive(false);
  const MainController* c = Controller();
  const std::int32_t purse = c ? c->coinsCollected : 0;
  // These two values are the baseline: what the purse gains during play is the difference that
  // Update later counts up.
  lastCoinCollected = purse;
  lastGoldCollected = MainController::GetGoldCollected(purse);
  ShowAmount(purse);
  coinSoundDelay = 0;
}

void GoldCounterGUI::OnGameEnd() {
  if (GameObject* root = go.Get()) root->SetActive(true);
  if (const MainController* c = Controller(); c && c->coinsCollected < lastCoinCollected) {
    lastCoinCollected = c->coinsCollected;
    ShowAmount(lastCoinCollected);
  }
}

void GoldCounterGUI::Update() {
  const MainController* c = Controller();
  if (!c) return;
  const std::int32_t purse = c->coinsCollected;
  if (purse < lastCoinCollected) {
    lastCoinCollected = purse;
    ShowAmount(purse);
  }

  Animator* animator = CounterAnimator();
  if (!animator) return;
  // The state is copied once per frame, so starting the outro below does not stop the rest of this
  // frame's Idle work. That last pass draws the final amount, which the blend reached only after
  // the previous frame had been drawn.
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  if (lastCoinCollected == purse && info.IsName(kIdle)) animator->Play(kOutro);
  if (lastCoinCollected < purse && info.IsName(kHidden)) {
    // The intro waits while the leagues panel still steps through levels; a hidden panel counts as
    // complete.
    const LeaguesView* leagues = c->leaguesView.Get();
    if (!leagues || leagues->IsComplete()) animator->Play(kIntro);
  }
  if (!info.IsName(kIdle)) return;

  ShowAmount(lastCoinCollected);
  const std::int32_t gold = MainController::GetGoldCollected(lastCoinCollected);
  AudioSource* fanfare = gainGoldAudioSource.Get();
  // While the fanfare still plays, lastGoldCollected stays as it was, so the change is announced
  // in a later Idle frame. Several gold coins reached meanwhile share one fanfare.
  if (gold != lastGoldCollected && !(fanfare && fanfare->isPlaying())) {
    lastGoldCollected = gold;
    if (fanfare && fanfare->isActiveAndEnabled()) fanfare->Play();
    if (Animator* fx = gainGoldFX.Get()) fx->Play(kGainGoldState, 0, 0);
  }

  coinSoundDelay -= Time::deltaTime();
  // The frame time is the share of the remaining gap closed in this frame, so counting slows down
  // near the end. Rounding up guarantees at least one coin per frame while time advances: from 100
  // towards 200 at 0.02 s the result is 102, and from 199 it is 200. The minimum with the purse
  // prevents overshooting.
  const double t = std::clamp(static_cast<double>(Time::deltaTime()), 0.0, 1.0);
  const double blended = lastCoinCollected + (static_cast<double>(purse) - lastCoinCollected) * t;
  lastCoinCollected = static_cast<std::int32_t>(std::min<double>(std::ceil(blended), purse));

  if (lastCoinCollected != purse && coinSoundDelay <= 0 && !coinCounterSounds.empty()) {
    AudioSource* source = coinCounterSoundSource.Get();
    const int count = static_cast<int>(coinCounterSounds.size());
    // Range(0, 0) is 0, so a single clip still ticks.
    const int index = Random::Range(0, count - 1);
    if (source) {
      AudioSystem& audio = AudioSystem::Of(gameObject().world());
      if (AudioClipPtr clip = audio.Clip(coinCounterSounds[static_cast<size_t>(index)]))
        SharedFunctions::PlayOneShot(*source, clip, 1.0f);
      // The gap between ticks is a quarter of the first clip's length, whichever clip was drawn: a
      // first clip of 0.4 s allows a tick every 0.1 s.
      if (AudioClipPtr first = audio.Clip(coinCounterSounds.front()))
        coinSoundDelay = static_cast<float>(first->length()) / 4.0f;
    }
  }
}

void GoldCounterGUI::HideView() {
  if (GameObject* root = go.Get()) root->SetActive(false);
}

bool GoldCounterGUI::IsActive() const {
  const GameObject* root = go.Get();
  return root && root->activeSelf();
}

}  // namespace tf
