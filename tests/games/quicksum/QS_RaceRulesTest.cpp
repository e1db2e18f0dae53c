/*
 * Checks the race arithmetic of QS_RaceRules with tables of inputs and expected results; no race
 * is run. The answer test is the one that carries state: the speed and coin tier returned for one
 * answer are passed into the next, so a wrong step shows in the rest of its sequence. The other
 * tests cover independent calls for texts, costs, running clips and the checking of stored values.
 */
#include "games/quicksum/QS_RaceRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf {
namespace {

struct Sequence {
  const char* name;
  float startSpeed;
  float factor;
  std::string answers;  // R right, W wrong or missed
  std::vector<float> speeds;
  std::vector<int> coins;
};

TEST(QS_RaceRulesTest, AnswerSequencesGiveSpeedsAndCoins) {
  // A right answer adds 1 to speed and tier, and the coins are tier times factor with halves
  // rounded to even: 3 * 2.5 = 7.5 pays 8, 5 * 2.5 = 12.5 pays 12. A wrong one clears the tier and
  // takes a fifth of the speed, rounded up, but never below 6: 26 loses 6, while 7 would lose 2
  // and stops at 6.
  const std::vector<Sequence> table = {
      {"streak then miss", 6, 2.0f, "RRRWR", {7, 8, 9, 7, 8}, {2, 4, 6, 0, 2}},
      {"floor of six", 6, 2.0f, "WW", {6, 6}, {0, 0}},
      {"thirteen loses three", 13, 2.0f, "W", {10}, {0}},
      {"fast runner loses a fifth rounded up", 26, 2.0f, "WW", {20, 16}, {0, 0}},
      {"gold rush rounds halves to even", 6, 2.5f, "RRRRRR", {7, 8, 9, 10, 11, 12}, {2, 5, 8, 10, 12, 15}},
      {"gold rush after a miss", 6, 2.5f, "RWRRR", {7, 6, 7, 8, 9}, {2, 0, 2, 5, 8}},
  };
  for (const Sequence& s : table) {
    float speed = s.startSpeed;
    int tier = 0;
    for (size_t i = 0; i < s.answers.size(); ++i) {
      const QS_AnswerResult r = QS_RaceRules::Answer(speed, tier, s.answers[i] == 'R', s.factor);
      speed = r.runnerSpeed;
      tier = r.coinTier;
      EXPECT_FLOAT_EQ(speed, s.speeds[i]) << s.name << " answer " << i;
      EXPECT_EQ(r.coins, s.coins[i]) << s.name << " answer " << i;
    }
  }
}

TEST(QS_RaceRulesTest, ClockTextPadsSecondsAndShowsMinutes) {
  // Time is rounded up to whole seconds before it is split into minutes, so 59.5 shows 1:00 and
  // 0.01 still shows 0:01. Negative time shows as zero.
  const std::vector<std::pair<float, const char*>> table = {
      {9.0f, "0:09"},  {10.0f, "0:10"}, {8.2f, "0:09"},   {0.01f, "0:01"}, {0.0f, "0:00"},
      {-2.0f, "0:00"}, {59.5f, "1:00"}, {75.0f, "1:15"}, {60.0f, "1:00"}, {125.0f, "2:05"},
  };
  for (const auto& [t, text] : table) EXPECT_EQ(QS_RaceRules::ClockText(t), text) << t;
}

TEST(QS_RaceRulesTest, RequiredScoreAndLevelOneDistance) {
  // The score is 45 plus 4 per level: 49, 53, and 445 at level 100.
  EXPECT_FLOAT_EQ(QS_RaceRules::RequiredLevelScore(1), 49);
  EXPECT_FLOAT_EQ(QS_RaceRules::RequiredLevelScore(2), 53);
  EXPECT_FLOAT_EQ(QS_RaceRules::RequiredLevelScore(100), 445);
  // Score is distance / 4: level 1 needs 196 units.
  EXPECT_FLOAT_EQ(196.0f * 0.25f, QS_RaceRules::RequiredLevelScore(1));
}

TEST(QS_RaceRulesTest, CoinBoardCapsAtNinetyNine) {
  EXPECT_EQ(QS_RaceRules::CoinBoardValue(7), 7);
  EXPECT_EQ(QS_RaceRules::CoinBoardValue(12), 12);
  EXPECT_EQ(QS_RaceRules::CoinBoardValue(99), 99);
  EXPECT_EQ(QS_RaceRules::CoinBoardValue(104), 99);
  EXPECT_EQ(QS_RaceRules::CoinBoardValue(250), 99);
}

TEST(QS_RaceRulesTest, RunClipFollowsSpeedBands) {
  EXPECT_EQ(QS_RaceRules::RunClipChange(10, "run2"), "run1");
  // An empty result means that the playing clip stays. The bands are run1 up to 10, run2 from 11
  // to 17 and run3 from 18.
  EXPECT_EQ(QS_RaceRules::RunClipChange(10, "run1"), "");
  EXPECT_EQ(QS_RaceRules::RunClipChange(11, "run1"), "run2");
  EXPECT_EQ(QS_RaceRules::RunClipChange(17, "run3"), "run2");
  EXPECT_EQ(QS_RaceRules::RunClipChange(18, "run2"), "run3");
  EXPECT_EQ(QS_RaceRules::RunClipChange(18, "run1"), "");  // only a playing run2 moves up to run3
  EXPECT_FLOAT_EQ(QS_RaceRules::StepInterval(6), 0.5f);
  // Above speed 11 the half second shrinks in proportion, to about 0.458 at 12; at 6 it is not
  // stretched.
  EXPECT_FLOAT_EQ(QS_RaceRules::StepInterval(12), 0.5f / (12.0f / 11.0f));
  EXPECT_FLOAT_EQ(QS_RaceRules::StartSpeed(3), 12.0f);
}

TEST(QS_RaceRulesTest, BadgeCountsAffordableRunnersAndSpeedStep) {
  auto none = [](int i) { return i == 0; };
  // 15 gold, speed step costs 14 (startingSpeed 6), locked runners cost 10 and 30.
  EXPECT_EQ(QS_RaceRules::StartingSpeedCost(6), 14);
  // The speed step at 14 and the runner at 10 both count, though 15 gold cannot buy both. Runner 0
  // is already unlocked.
  EXPECT_EQ(QS_RaceRules::NotificationCount(15, {0, 10, 30}, none, 6), 2);
  EXPECT_EQ(QS_RaceRules::NotificationCount(15, {0, 10, 30}, [](int i) { return i != 2; }, 6), 1);
  // At the last step the upgrade no longer counts.
  EXPECT_EQ(QS_RaceRules::NotificationCount(1000, {0}, none, 10), 0);
  // The cost is 2 * (step + 1), so it runs from 2 at step 0 to 20 at step 9, the last one on sale.
  EXPECT_EQ(QS_RaceRules::StartingSpeedCost(0), 2);
  EXPECT_EQ(QS_RaceRules::StartingSpeedCost(9), 20);
}

TEST(QS_RaceRulesTest, StoredValuesAreChecked) {
  auto unlocked = [](int i) { return i == 0 || i == 2; };
  // A stored runner that is locked or outside the list falls back to runner 0, while a stored
  // speed step is moved to the nearest end of 0 to 10.
  EXPECT_EQ(QS_RaceRules::CheckedSelectedRunner(2, 4, unlocked), 2);
  EXPECT_EQ(QS_RaceRules::CheckedSelectedRunner(1, 4, unlocked), 0);   // locked
  EXPECT_EQ(QS_RaceRules::CheckedSelectedRunner(4, 4, unlocked), 0);   // past the list
  EXPECT_EQ(QS_RaceRules::CheckedSelectedRunner(-1, 4, unlocked), 0);  // negative
  EXPECT_EQ(QS_RaceRules::CheckedStartingSpeed(-3), 0);
  EXPECT_EQ(QS_RaceRules::CheckedStartingSpeed(7), 7);
  EXPECT_EQ(QS_RaceRules::CheckedStartingSpeed(42), 10);
}

TEST(QS_RaceRulesTest, TutorialStrings) {
  using A = SD_MathLogic::MathAction;
  EXPECT_EQ(QS_RaceRules::TutorialString(A::Addition, 3, 5), "3 + 5 =");
  // The comparison is exact, and subtraction has no blank before the equals sign, unlike the other
  // three.
  EXPECT_EQ(QS_RaceRules::TutorialString(A::Substraction, 9, 4), "9 - 4=");
  EXPECT_EQ(QS_RaceRules::TutorialString(A::Multiplication, 6, 2), "6 x 2 =");
  EXPECT_EQ(QS_RaceRules::TutorialString(A::Division, 8, 4), "8 / 4 =");
}

}  // namespace
}  // namespace tf
