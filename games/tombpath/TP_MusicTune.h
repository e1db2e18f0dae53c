// The music box's tune and the player's answer, free of the scene and the clock: how long a
// tune is at a level, what a chest pays, which fail clip may sound, and the two turns. The
// box plays one note every 0.85 s; once it has played them all the player repeats them on the
// seven buttons, and a wrong button sends the whole tune back to the box. TP_MusicChest drives
// it each frame and acts on what it answers; tests and benchmarks drive it alone.
// Rules:
// - Tune length by normalised level (level / 99): below 0.1 three notes, below 0.3 four,
//   below 0.6 five, below 0.8 six, else seven.
// - A chest pays round(length^1.5 x 20) before the reward factor (104, 160, 224, 294, 370).
// - The box's timer runs only while it plays (step < length); a note sounds once the time
//   since the last one reaches 0.85 s, then the timer starts again from 0. The first note thus
//   sounds 0.85 s after the box starts.
// - While the box plays every touch is ignored, as is any touch once the player has repeated
//   the whole tune. A button equal to the next note advances the player; any other (the
//   seventh button always) puts both steps and the timer back to 0.
#pragma once

#include <vector>

namespace tf {

class TP_MusicTune {
 public:
  static constexpr int kStrings = 7;
  static constexpr int kAskedStrings = 6;  // notes are strings 0 to 5; the seventh is never asked
  static constexpr float kNoteInterval = 0.85f;

  static int LengthForLevel(float normalizedLevel);
  // Gold a chest of this tune length pays, before the reward factor.
  static int Gold(int length);
  // The fail clip for a draw over [0, count - 1): never the last of two or more clips; 0 when
  // there is only one, -1 when there is none.
  static int FailClip(int count, int draw);
  // How many values the fail clip is drawn from (the upper bound of that draw).
  static int FailClipChoices(int count) { return count > 1 ? count - 1 : 1; }

  enum class Answer { Ignored, Right, Wrong, Complete };

  std::vector<int> musicSequance;  // string indexes, 0 to 5
  float musicSqueanceTimeInterval = kNoteInterval;
  float musicSequanceLastPlayedBefore = 0;
  int musicSequanceStep = 0;        // notes played by the box
  int playerMusicSequanceStep = 0;  // notes repeated by the player

  int length() const { return static_cast<int>(musicSequance.size()); }
  bool IsBoxPlaying() const { return musicSequanceStep < length(); }
  bool IsRepeated() const { return length() > 0 && playerMusicSequanceStep >= length(); }

  // The box's turn: advances its timer by `dt` and returns the string to sound now, or -1.
  int Play(float dt);
  // A touch on button `button` (0 to 6) in the player's turn.
  Answer Touch(int button);
  // Back to the start of the tune: the box plays it all again.
  void Restart();
};

}  // namespace tf
