/*
 * Holds a repeat-the-tune game as two step counters over one list of notes. Play advances the
 * box's counter, and when that reaches the end Touch advances the player's. A wrong button calls
 * Restart, which clears both counters and the timer.
 */
#include "games/tombpath/TP_MusicTune.h"

#include "games/tombpath/TP_Rules.h"

#include <cmath>

namespace tf {

int TP_MusicTune::LengthForLevel(float normalizedLevel) {
  if (normalizedLevel < 0.1f) return 3;
  if (normalizedLevel < 0.3f) return 4;
  if (normalizedLevel < 0.6f) return 5;
  if (normalizedLevel < 0.8f) return 6;
  return 7;
}

// Three notes give 5.196 x 20 = 103.9, rounded to 104.
int TP_MusicTune::Gold(int length) {
  return TP_Rules::RoundHalfEven(std::pow(static_cast<float>(length), 1.5f) * 20.0f);
}

int TP_MusicTune::FailClip(int count, int draw) {
  if (count <= 0) return -1;
  if (count == 1) return 0;
  if (draw < 0) return 0;
  // With four clips, a draw of 3 or more becomes 2.
  return draw >= count - 1 ? count - 2 : draw;
}

int TP_MusicTune::Play(float dt) {
  if (!IsBoxPlaying()) return -1;
  musicSequanceLastPlayedBefore += dt;
  if (musicSequanceLastPlayedBefore < musicSqueanceTimeInterval) return -1;
  const int note = musicSequance[static_cast<size_t>(musicSequanceStep)];
  // Time beyond the interval is dropped, so a slow frame sounds one note, not several.
  musicSequanceLastPlayedBefore = 0;
  ++musicSequanceStep;
  return note;
}

TP_MusicTune::Answer TP_MusicTune::Touch(int button) {
  if (IsBoxPlaying() || IsRepeated()) return Answer::Ignored;
  if (button == musicSequance[static_cast<size_t>(playerMusicSequanceStep)]) {
    ++playerMusicSequanceStep;
    return IsRepeated() ? Answer::Complete : Answer::Right;
  }
  Restart();
  return Answer::Wrong;
}

void TP_MusicTune::Restart() {
  musicSequanceStep = 0;
  playerMusicSequanceStep = 0;
  musicSequanceLastPlayedBefore = 0;
}

}  // namespace tf
