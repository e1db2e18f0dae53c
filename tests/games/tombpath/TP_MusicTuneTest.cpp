// The music box's tune on its own: its length by level, what a chest pays at both reward
// factors, the box's note timing, the player's turn with repeated, wrong and seventh-string
// touches, and the fail clip that is never the last.
#include "games/tombpath/TP_MusicTune.h"
#include "games/tombpath/TP_Rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tf::tptest {
namespace {

using Answer = TP_MusicTune::Answer;

// The levels sit on both sides of each step: 9 / 99 = 0.091 still gives 3 notes and 10 / 99 =
// 0.101 gives 4. Level 100 makes 1.01, a little above one, and stays at 7.
TEST(TombpathMusicTune, LengthFollowsTheLevelAfterTheWinWasCounted) {
  const struct {
    int level, notes;
  } cases[] = {{1, 3}, {9, 3}, {10, 4}, {29, 4}, {30, 5}, {59, 5}, {60, 6}, {79, 6}, {80, 7}, {100, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(TP_MusicTune::LengthForLevel(static_cast<float>(c.level) / 99.0f), c.notes) << "level " << c.level;
}

TEST(TombpathMusicTune, AChestPaysByItsLengthAtBothRewardFactors) {
  const struct {
    int notes, gold, atTwo, atGoldRush;
  } cases[] = {{3, 104, 208, 260}, {4, 160, 320, 400}, {5, 224, 448, 560}, {6, 294, 588, 735}, {7, 370, 740, 925}};
  // A chest's gold goes through the same conversion as other treasure, with no ambers. Each
  // product is whole, as in 294 * 2.5 = 735, so the rounding half to even does not show.
  for (const auto& c : cases) {
    const int gold = TP_MusicTune::Gold(c.notes);
    EXPECT_EQ(gold, c.gold) << c.notes << " notes";
    EXPECT_EQ(TP_Rules::TreasureCoins(gold, 0, 2.0f), c.atTwo) << c.notes << " notes";
    EXPECT_EQ(TP_Rules::TreasureCoins(gold, 0, 2.5f), c.atGoldRush) << c.notes << " notes";
  }
}

// Steps the box in frames of `dt` until it sounds a note; the frames it took.
int FramesToNextNote(TP_MusicTune& tune, float dt, int& oNote) {
  // The cap ends the search when the tune is over and Play keeps returning -1; oNote is then -1 as
  // well. Note 0 is a real string, so the test has to be >= 0.
  for (int frame = 1; frame < 1000; ++frame)
    if ((oNote = tune.Play(dt)) >= 0) return frame;
  return -1;
}

TEST(TombpathMusicTune, TheBoxSoundsOneNoteEachIntervalAndIgnoresTouchesMeanwhile) {
  TP_MusicTune tune;
  tune.musicSequance = {4, 0, 3};
  int note = -1;
  // 0.8 s is not yet the interval, 0.9 s is: the ninth frame of 0.1 s.
  EXPECT_EQ(FramesToNextNote(tune, 0.1f, note), 9);
  EXPECT_EQ(note, 4);
  EXPECT_EQ(tune.Touch(0), Answer::Ignored) << "a touch while the box plays";
  EXPECT_EQ(tune.playerMusicSequanceStep, 0);
  EXPECT_EQ(FramesToNextNote(tune, 0.1f, note), 9) << "the timer starts again at each note";
  EXPECT_EQ(note, 0);
  EXPECT_EQ(FramesToNextNote(tune, 0.1f, note), 9);
  EXPECT_EQ(note, 3);
  EXPECT_FALSE(tune.IsBoxPlaying());
  // This is far longer than the interval, so a box that still counted time would sound a note or
  // move its timer off 0.
  EXPECT_EQ(tune.Play(5.0f), -1) << "a played tune sounds no more notes";
  EXPECT_EQ(tune.musicSequanceLastPlayedBefore, 0.0f) << "its timer stands";
}

TEST(TombpathMusicTune, ThePlayersTurnRightWrongAndRepeatedNotes) {
  struct Case {
    const char* what;
    std::vector<int> tune;
    std::vector<int> touches;
    // answers[i] belongs to touches[i], so both lists need the same length. A touch after Complete
    // is Ignored, not Wrong.
    std::vector<Answer> answers;
  };
  const Case cases[] = {
      {"a string twice in a row", {2, 2, 5}, {2, 2, 5}, {Answer::Right, Answer::Right, Answer::Complete}},
      {"the seventh string is always wrong", {5, 1, 0}, {5, 6}, {Answer::Right, Answer::Wrong}},
      {"a wrong note mid-way", {1, 3, 4, 0}, {1, 3, 0}, {Answer::Right, Answer::Right, Answer::Wrong}},
      {"a touch once the tune is repeated", {0, 0, 0}, {0, 0, 0, 0}, {Answer::Right, Answer::Right, Answer::Complete, Answer::Ignored}},
  };
  for (const Case& c : cases) {
    TP_MusicTune tune;
    tune.musicSequance = c.tune;
    // Without this the box would still count as playing and answer each touch with Ignored.
    tune.musicSequanceStep = tune.length();  // the box has played it
    for (size_t i = 0; i < c.touches.size(); ++i)
      EXPECT_EQ(tune.Touch(c.touches[i]), c.answers[i]) << c.what << ", touch " << i;
  }
}

TEST(TombpathMusicTune, AWrongNoteReplaysTheWholeTuneAndWhatWasRepeatedCountsForNothing) {
  TP_MusicTune tune;
  tune.musicSequance = {1, 3, 4};
  tune.musicSequanceStep = 3;
  ASSERT_EQ(tune.Touch(1), Answer::Right);
  ASSERT_EQ(tune.Touch(3), Answer::Right);
  // Half a second is left on the timer; unless the wrong note clears it, the first note of the
  // replay would come that much early.
  tune.musicSequanceLastPlayedBefore = 0.5f;
  ASSERT_EQ(tune.Touch(2), Answer::Wrong);
  EXPECT_EQ(tune.musicSequanceStep, 0);
  EXPECT_EQ(tune.playerMusicSequanceStep, 0);
  EXPECT_EQ(tune.musicSequanceLastPlayedBefore, 0.0f);
  EXPECT_TRUE(tune.IsBoxPlaying());
  EXPECT_EQ(tune.Touch(4), Answer::Ignored) << "the box plays again: the note that was next is ignored";
  // Gathers the replay note by note; the loop ends when 999 frames pass in silence.
  std::vector<int> played;
  int note = -1;
  while (FramesToNextNote(tune, 0.1f, note) > 0) played.push_back(note);
  EXPECT_EQ(played, (std::vector<int>{1, 3, 4})) << "from its first note";
  EXPECT_EQ(tune.Touch(4), Answer::Wrong) << "the third note is not next: the player starts over too";
  // The wrong touch just before started the box again. Moving its step to the end skips that
  // replay, so the next touches count.
  tune.musicSequanceStep = 3;
  EXPECT_EQ(tune.Touch(1), Answer::Right);
  EXPECT_EQ(tune.Touch(3), Answer::Right);
  EXPECT_EQ(tune.Touch(4), Answer::Complete);
}

TEST(TombpathMusicTune, TheFailClipIsNeverTheLast) {
  EXPECT_EQ(TP_MusicTune::FailClip(0, 0), -1);
  EXPECT_EQ(TP_MusicTune::FailClip(1, 0), 0) << "a lone clip is the only one to play";
  // With 3 clips there are 2 choices: draws 0 and 1 play the clip of that number, and a draw of 2
  // is held to 1, so clip 2 is not picked.
  for (int count = 2; count <= 5; ++count) {
    const int choices = TP_MusicTune::FailClipChoices(count);
    EXPECT_EQ(choices, count - 1);
    for (int draw = 0; draw < choices; ++draw) EXPECT_EQ(TP_MusicTune::FailClip(count, draw), draw);
    EXPECT_EQ(TP_MusicTune::FailClip(count, count - 1), count - 2) << "an out-of-range draw stays short of the last";
  }
}

}  // namespace
}  // namespace tf::tptest
