// Hopchords' arithmetic: height rows by name, the slot and id ranges by difficulty, the level's
// required score, the halves of the screen, and the shop's paging, badge and stored selections.
#include "engine/core/Random.h"
#include "games/hopchords/HC_Rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tf {
namespace {

using Range = HC_Rules::Range;

// Checks the duel's arithmetic from small tables of inputs and expected results, with no scene
// loaded. Ranges are half-open: Pick draws from lo up to hi - 1. Random is seeded again before
// each batch of picks, so the draws repeat from run to run. Height names must match H1 to H5
// exactly; H6, an empty name and a lower-case h2 give row 0, the same as H1.
TEST(HC_Rules, HeightRowsByName) {
  const struct {
    const char* name;
    int row;
  } cases[] = {{"H1", 0}, {"H2", 1}, {"H3", 2}, {"H4", 3}, {"H5", 4}, {"H6", 0}, {"Platform(Clone)", 0}, {"", 0}, {"h2", 0}};
  for (const auto& c : cases) EXPECT_EQ(HC_Rules::PlatformNameToHeightID(c.name), c.row) << c.name;
}

// With five slots the range slides from {0, 2} through {1, 4} to {2, 5}, that is from slots 0-1 to
// slots 2-4. One slot at d = 0 gives the empty range {0, 0}, for which Pick must still return slot
// 0.
TEST(HC_Rules, SlotsMoveFromTheFirstHalfToTheSecondAsTheRoundGetsHarder) {
  const struct {
    int slots;
    float d;
    Range range;
  } cases[] = {{5, 0, {0, 2}}, {5, 0.5f, {1, 4}}, {5, 1, {2, 5}}, {1, 0, {0, 0}}, {1, 1, {0, 1}}, {4, 0, {0, 2}}, {4, 1, {2, 4}}};
  for (const auto& c : cases) {
    EXPECT_EQ(HC_Rules::SlotRange(c.slots, c.d), c.range) << c.slots << " slots at d = " << c.d;
    Random::InitState(5);
    for (int i = 0; i < 50; ++i) {
      const int slot = HC_Rules::Pick(HC_Rules::SlotRange(c.slots, c.d));
      EXPECT_GE(slot, 0);
      EXPECT_LT(slot, c.slots) << "a pick from an empty range gives its low end, a real slot";
    }
  }
}

TEST(HC_Rules, PlatformIdsGrowWithDifficultyAndNeverPickTheStartPlatform) {
  const struct {
    float d;
    Range range;
  } cases[] = {{0, {1, 4}}, {0.5f, {2, 7}}, {1, {4, 9}}};
  for (const auto& c : cases) {
    EXPECT_EQ(HC_Rules::PlatformIDRange(c.d), c.range) << "d = " << c.d;
    std::set<int> seen;
    Random::InitState(11);
    // 400 draws over at most five ids make both ends of the range turn up, and the ordered set
    // then holds the lowest and highest id drawn. At d = 1 these are 4 and 8.
    for (int i = 0; i < 400; ++i) seen.insert(HC_Rules::Pick(HC_Rules::PlatformIDRange(c.d)));
    EXPECT_EQ(*seen.begin(), c.range.lo);
    EXPECT_EQ(*seen.rbegin(), c.range.hi - 1) << "the upper bound is excluded";
  }
}

TEST(HC_Rules, DifficultyIsTheScoreOverItsScaleCappedAtOne) {
  EXPECT_FLOAT_EQ(HC_Rules::Difficulty(0), 0);
  EXPECT_FLOAT_EQ(HC_Rules::Difficulty(496.5f), 0.5f);
  EXPECT_FLOAT_EQ(HC_Rules::Difficulty(993), 1);
  EXPECT_FLOAT_EQ(HC_Rules::Difficulty(1200), 1);
}

// The three values lie on 300 + 7 * (level - 1): level 100 gives 300 + 693 = 993, the score at
// which Difficulty reaches 1.
TEST(HC_Rules, RequiredScoreByLevel) {
  const struct {
    int level;
    float score;
  } cases[] = {{1, 300}, {2, 307}, {100, 993}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(HC_Rules::RequiredLevelScore(c.level), c.score) << "level " << c.level;
}

TEST(HC_Rules, TheMiddleLineBelongsToNeitherHalf) {
  using H = HC_Rules::Half;
  EXPECT_EQ(HC_Rules::TouchHalf(269.9f, 540), H::Bottom);
  EXPECT_EQ(HC_Rules::TouchHalf(270, 540), H::None);
  EXPECT_EQ(HC_Rules::TouchHalf(270.1f, 540), H::Top);
  EXPECT_EQ(HC_Rules::TouchHalf(0, 540), H::Bottom);
  EXPECT_EQ(HC_Rules::TouchHalf(540, 540), H::Top);
}

// The ten ids wrap at both ends, and the skip applies after the wrap: next from 9 reaches 0, held
// by the other player, and goes on to 1.
TEST(HC_Rules, PagingSkipsTheOtherPlayersCharacter) {
  const struct {
    bool next;
    int shown, other, expected;
  } cases[] = {{true, 3, 4, 5}, {true, 9, 0, 1}, {false, 0, 9, 8}, {true, 2, 7, 3}, {false, 5, 4, 3}, {true, 9, 4, 0},
               {false, 1, 0, 9}};
  for (const auto& c : cases) {
    const int got = c.next ? HC_Rules::NextCharacter(c.shown, c.other, 10) : HC_Rules::PreviousCharacter(c.shown, c.other, 10);
    EXPECT_EQ(got, c.expected) << (c.next ? "next" : "previous") << " from " << c.shown << " past " << c.other;
  }
}

TEST(HC_Rules, BadgeCountsWhatTheGoldBuysAmongTheLockedCharacters) {
  // The returned predicate holds its own copy of the set, because the parameter is gone once
  // lockedOnly returns.
  auto lockedOnly = [](std::set<int> locked) { return [locked](int id) { return locked.count(id) == 0; }; };
  auto defaultsOnly = [](int id) { return id == 4 || id == 7; };
  EXPECT_EQ(HC_Rules::Badge(25, lockedOnly({1, 2, 3})), 2);
  // A character costs ten gold. 100 gold would pay for ten, but with 4 and 7 unlocked eight
  // remain, so the count stops at 8.
  EXPECT_EQ(HC_Rules::Badge(100, defaultsOnly), 8);
  EXPECT_EQ(HC_Rules::Badge(9, defaultsOnly), 0);
  EXPECT_EQ(HC_Rules::Badge(1000, defaultsOnly), 8);
  EXPECT_EQ(HC_Rules::Badge(50, [](int) { return true; }), 0);
}

TEST(HC_Rules, StoredSelectionsOutOfRangeOrLockedFallBack) {
  auto unlocked = [](int id) { return id == 4 || id == 7 || id == 2; };
  const struct {
    int stored, expected;
  } cases[] = {{-1, 4}, {10, 4}, {99, 4}, {5, 4}, {2, 2}, {7, 7}, {4, 4}};
  for (const auto& c : cases) EXPECT_EQ(HC_Rules::CheckedSelection(c.stored, 10, 4, unlocked), c.expected) << c.stored;
}

}  // namespace
}  // namespace tf
