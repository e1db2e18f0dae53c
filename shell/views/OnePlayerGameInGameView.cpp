/*
 * Moves a displayed coin count after the controller's purse, one tick at a time. ShowView sets the
 * count to the purse, and each Update lowers the delay, takes one step if the two differ, then
 * plays a clip and sets the next delay. Both go through ReadPurse and change nothing when it
 * fails.
 */
#include "shell/views/OnePlayerGameInGameView.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/controller/MainController.h"
#include "toolkit/SharedFunctions.h"

#include <algorithm>
#include <cmath>

namespace tf {

void OnePlayerGameInGameView::Fields(FieldTable<OnePlayerGameInGameView>& t) {
  t.Base<GameInGameBaseView>();
  t.Add("gainGoldAudioSource", &OnePlayerGameInGameView::gainGoldAudioSource);
  t.Add("coinCounterSoundSource", &OnePlayerGameInGameView::coinCounterSoundSource);
  t.Add("coinCounterSounds", &OnePlayerGameInGameView::coinCounterSounds);
}

TF_REGISTER_COMPONENT(OnePlayerGameInGameView);

bool OnePlayerGameInGameView::ReadPurse(std::int32_t& purse) const {
  MainController* c = Controller();
  if (!c) return false;
  purse = c->coinsCollected;
  return true;
}

void OnePlayerGameInGameView::ShowView() {
  std::int32_t purse = 0;
  if (ReadPurse(purse)) lastCoinCollected = purse;
  coinSoundDelay = 0;
}

void OnePlayerGameInGameView::Update() {
  std::int32_t purse = 0;
  if (!ReadPurse(purse)) return;
  // The delay keeps falling while nothing changes, so the first coin after a pause ticks at once.
  coinSoundDelay -= Time::deltaTime();
  if (coinSoundDelay > 0 || lastCoinCollected == purse) return;

  if (purse > lastCoinCollected) {
    // Subtracted in 64 bits, since the difference of two 32-bit counts can overflow. The minimum
    // step of 1 lets the last coin arrive: a gap of 1 gives 0.67, which would floor to 0.
    const float gap = static_cast<float>(static_cast<std::int64_t>(purse) - lastCoinCollected);
    const std::int64_t step = static_cast<std::int64_t>(std::floor(std::max(1.0f, gap / 1.5f)));
    lastCoinCollected = static_cast<std::int32_t>(std::min<std::int64_t>(lastCoinCollected + step, purse));
  } else {
    lastCoinCollected = purse;
  }

  AudioSource* source = coinCounterSoundSource.Get();
  if (!source) return;
  if (!coinCounterSounds.empty()) {
    AudioSystem& audio = AudioSystem::Of(gameObject().world());
    // The upper bound of Range is exclusive: four clips give last = 3 and an index of 0 to 2.
    const int last = static_cast<int>(coinCounterSounds.size()) - 1;
    // Range(0, 0) is 0, so a single clip still ticks.
    const int index = Random::Range(0, std::max(last, 0));
    if (AudioClipPtr clip = audio.Clip(coinCounterSounds[static_cast<size_t>(index)]); clip && source->isActiveAndEnabled())
      SharedFunctions::PlayOneShot(*source, clip, 1.0f);
    // The wait depends on the first clip whichever one played, which keeps the rhythm even: 0.2
    // seconds of sound gives 0.05 seconds between ticks.
    AudioClipPtr first = audio.Clip(coinCounterSounds.front());
    coinSoundDelay = first ? static_cast<float>(first->length()) / 4.0f : 0.0f;
  }
}

}  // namespace tf
