// The in-game coin count of a one-player game: the count shown during play ticks towards the
// purse in shrinking steps with a tick sound. Quicksum holds one and Paperraid's in-game view
// derives from it; the game calls ShowView when play starts and Update each frame during play,
// and shows lastCoinCollected as its running coin count.
// Rules:
// - A tick adds floor(max(1, gap / 1.5)) while the purse is above the count (100 -> 400 goes
//   200, 66, 22, 8, 2, 1, 1); a purse below the count is taken at once.
// - With a tick sound source, each tick plays one clip chosen at random among all but the last
//   of coinCounterSounds (the only one when there is one; none when the list is empty) and
//   waits a quarter of the first clip's length before the next tick; without a source the
//   count moves every frame.
// - Without a game view or controller the count stays as it is; a clip name the sound library
//   does not know plays nothing (the delay then follows the first known clip, or 0).
#pragma once

#include "shell/views/GameInGameBaseView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class AudioSource;

class OnePlayerGameInGameView : public GameInGameBaseView {
  TF_COMPONENT(OnePlayerGameInGameView)

 public:
  // --- scene data
  Ref<AudioSource> gainGoldAudioSource;
  Ref<AudioSource> coinCounterSoundSource;  // may be absent
  std::vector<std::string> coinCounterSounds;  // clip names of the sound library
  // --- run time
  std::int32_t lastCoinCollected = 0;  // the coin count shown
  float coinSoundDelay = 0;            // seconds until the next tick

  void ShowView() override;
  virtual void Update() override;

  static void Fields(FieldTable<OnePlayerGameInGameView>& t);

 protected:
  // The purse, or nothing without a controller.
  bool ReadPurse(std::int32_t& purse) const;
};

}  // namespace tf
