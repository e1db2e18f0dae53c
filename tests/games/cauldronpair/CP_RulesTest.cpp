// The drag's finger rules, the match's scoring, pair draw and tiers, the end stars and the stored
// match time, on their own.
#include "games/cauldronpair/CP_Rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tf::cauldron {
namespace {

// Calls the rule functions directly with literal inputs, so no scene, frame step or stored value
// takes part. Most of the tests walk a table whose numbers sit just below and exactly on a
// threshold, so a shifted boundary or a changed comparison fails at one row that names itself.
// ApplyTouch works on a Drag in place and returns what happened, so both results are checked. The
// tier test chains its calls, feeding each returned step into the next.
TEST(CauldronDragRules, ATableOfTouches) {
  const TouchHits none{};
  // The fields run in the order start, path, the path's v, end, so this is a ray that met the
  // start area only.
  const TouchHits start{true, false, 0, false};
  auto onPath = [](float v) { return TouchHits{false, true, v, false}; };
  const TouchHits pastEnd{false, false, 0, true};
  struct Case {
    const char* what;
    Drag before;
    std::int32_t finger;
    Phase phase;
    TouchHits hits;
    TouchOutcome outcome;
    Drag after;
  };
  // The end area completes a drag only from 0.75 on. In the row with 0.5 and a path v of 0.98, the
  // same touch also gives the newer progress, and that is what passes the threshold: the drag ends
  // at 1, although 0.5 alone would not have been enough.
  const Case cases[] = {
      {"a touch beginning off the start", {-1, 0}, 3, Phase::Began, onPath(0.2f), TouchOutcome::Nothing, {-1, 0}},
      {"a touch beginning on the start", {-1, 0}, 3, Phase::Began, start, TouchOutcome::Began, {3, 0}},
      {"a second finger on the start", {3, 0.2f}, 4, Phase::Began, start, TouchOutcome::Nothing, {3, 0.2f}},
      {"another finger moving anywhere", {3, 0.2f}, 4, Phase::Moved, none, TouchOutcome::Nothing, {3, 0.2f}},
      {"over the path", {3, 0.2f}, 3, Phase::Moved, onPath(0.4f), TouchOutcome::Nothing, {3, 0.4f}},
      {"back down the path", {3, 0.6f}, 3, Phase::Stationary, onPath(0.3f), TouchOutcome::Nothing, {3, 0.3f}},
      {"over the start keeps the progress", {3, 0.05f}, 3, Phase::Moved, start, TouchOutcome::Nothing, {3, 0.05f}},
      {"off start, path and end", {3, 0.5f}, 3, Phase::Moved, none, TouchOutcome::Lost, {3, 0.5f}},
      {"lifted", {3, 0.5f}, 3, Phase::Ended, onPath(0.5f), TouchOutcome::Lost, {3, 0.5f}},
      {"cancelled", {3, 0.5f}, 3, Phase::Canceled, onPath(0.5f), TouchOutcome::Lost, {3, 0.5f}},
      {"end area at 0.74", {3, 0.74f}, 3, Phase::Moved, pastEnd, TouchOutcome::Nothing, {3, 0.74f}},
      {"end area at 0.75", {3, 0.75f}, 3, Phase::Moved, pastEnd, TouchOutcome::Nothing, {3, 1.0f}},
      {"end area over the path's end", {3, 0.5f}, 3, Phase::Moved, TouchHits{false, true, 0.98f, true},
       TouchOutcome::Nothing, {3, 1.0f}},
      {"a finished finger lifted", {3, 1.0f}, 3, Phase::Ended, pastEnd, TouchOutcome::Lost, {3, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ApplyTouch writes to the drag it is given, so each row works on a copy and the table stays
    // constant.
    Drag drag = c.before;
    EXPECT_EQ(ApplyTouch(drag, c.finger, c.phase, c.hits), c.outcome);
    // In the rows that end in Lost, the finger and the progress are expected unchanged. The rule
    // reports the loss but does not clear the drag, so the progress reached can still be judged
    // afterwards.
    EXPECT_EQ(drag.fingerID, c.after.fingerID);
    EXPECT_FLOAT_EQ(drag.progress, c.after.progress);
  }
}

TEST(CauldronDragRules, ALostDragIsAFailureFromATenth) {
  EXPECT_FALSE(IsFailure(0.0f));
  EXPECT_FALSE(IsFailure(0.09f));
  // The limit is inclusive: exactly 0.1 already counts as a failure.
  EXPECT_TRUE(IsFailure(0.1f));
  EXPECT_TRUE(IsFailure(1.0f));
}

TEST(CauldronDragRules, RaysAreCastOnlyForTouchesTheRuleReads) {
  EXPECT_TRUE(NeedsHits({-1, 0}, 5, Phase::Began));
  // Finger 2 holds the drag, so a new touch by finger 5 is ignored whatever it meets and needs no
  // ray.
  EXPECT_FALSE(NeedsHits({2, 0}, 5, Phase::Began));
  EXPECT_TRUE(NeedsHits({5, 0}, 5, Phase::Moved));
  EXPECT_TRUE(NeedsHits({5, 0}, 5, Phase::Stationary));
  // Lifting the dragging finger loses the drag wherever it is, so the hits would not change the
  // outcome.
  EXPECT_FALSE(NeedsHits({5, 0}, 5, Phase::Ended));
  EXPECT_FALSE(NeedsHits({5, 0}, 6, Phase::Moved));
}

TEST(CauldronMatchRules, PairDrawRoundsHalvesToEven) {
  // The results fit u times (count - 1), rounded. With three pairs, 0.25 gives 0.5, which goes to
  // the even 0, and 0.75 gives 1.5, which goes to the even 2. The first and last pair thus each
  // get a quarter of the range and the middle one gets half.
  EXPECT_EQ(PathIndex(0.25f, 3), 0);
  EXPECT_EQ(PathIndex(0.2501f, 3), 1);
  EXPECT_EQ(PathIndex(0.75f, 3), 2);
  EXPECT_EQ(PathIndex(0.7499f, 3), 1);
  EXPECT_EQ(PathIndex(0.0f, 3), 0);
  EXPECT_EQ(PathIndex(0.9999f, 3), 2);
  for (float u : {0.0f, 0.3f, 0.5f, 0.9999f}) EXPECT_EQ(PathIndex(u, 1), 0) << u;
  // An empty list gives -1, which a caller has to test for before using the result as an index.
  EXPECT_EQ(PathIndex(0.5f, 0), -1);
}

TEST(CauldronMatchRules, ACleanPairRaisesTheMultiplierBeforeItIsScored) {
  struct Case {
    std::int32_t stars;
    bool lost;
    float factor;
    std::int32_t starsAfter;
    float score;
    std::int32_t coins;
  };
  // Base score 10, base coins 3.
  const Case cases[] = {
      {1, false, 2.0f, 2, 20, 12},    // 2 x 3 x 2
      {1, false, 2.5f, 2, 20, 15},    // 2 x 3 x 2.5
      {1, true, 2.0f, 1, 10, 6},      // a failed pair at x 1
      {2, false, 2.5f, 3, 30, 22},    // 3 x 3 x 2.5 = 22.5, to even
      {4, false, 2.5f, 5, 50, 38},    // 5 x 3 x 2.5 = 37.5, to even
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stars << (c.lost ? " lost " : " clean ") << c.factor);
    const PairScore s = CompletePair(c.stars, c.lost, 10, 3, c.factor);
    EXPECT_EQ(s.starsEarned, c.starsAfter);
    EXPECT_FLOAT_EQ(s.score, c.score);
    EXPECT_EQ(s.coins, c.coins);
  }
}

TEST(CauldronMatchRules, TiersAdvanceAfterThreePairsAndStayOnTheLast) {
  TierStep s{0, 0, false};
  std::vector<std::pair<int, int>> seen;
  // Nine steps use up the first three tiers at three pairs each, and the other five show that on
  // the last tier the level goes on counting past 2.
  for (int pair = 0; pair < 14; ++pair) {
    s = NextTierStep(s.tier, s.level, 4);
    seen.emplace_back(s.tier, s.level);
  }
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1},
                                                     {2, 2}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}};
  EXPECT_EQ(seen, expected);
  // Both calls start from level 2, where a tier is full. Only the one with a tier left to move to
  // reports an advance.
  EXPECT_TRUE(NextTierStep(0, 2, 4).advanced);
  EXPECT_FALSE(NextTierStep(3, 2, 4).advanced);
}

TEST(CauldronMatchRules, EndStarsByCoins) {
  // Each limit (25, 75, 150, 300 and 500) is tried one coin below and exactly on it.
  const std::pair<int, int> cases[] = {{0, 0},   {24, 0},  {25, 1},  {74, 1},  {75, 2},  {149, 2},
                                       {150, 3}, {299, 3}, {300, 4}, {499, 4}, {500, 5}, {100000, 5}};
  for (auto [coins, stars] : cases) EXPECT_EQ(EndStars(coins), stars) << coins;
}

TEST(CauldronMatchRules, TheMatchTimeIsReadWithinTwentyToNinety) {
  const std::pair<float, float> cases[] = {{5, 20},  {0, 20},     {-3, 20},   {20, 20},
                                           {37.5f, 37.5f}, {90, 90}, {95, 90}, {std::numeric_limits<float>::infinity(), 90}};
  for (auto [stored, read] : cases) EXPECT_FLOAT_EQ(ClampMatchTime(stored), read) << stored;
  // Ordered comparisons with NaN are false, so a clamp made only of them could hand it back. It
  // has to read as the floor instead.
  EXPECT_FLOAT_EQ(ClampMatchTime(std::numeric_limits<float>::quiet_NaN()), 20);
}

TEST(CauldronMatchRules, TheTimerTurnsRedAndBackOverItsTick) {
  EXPECT_FLOAT_EQ(TickRedWeight(0), 0);
  EXPECT_FLOAT_EQ(TickRedWeight(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(TickRedWeight(0.5f), 1);
  EXPECT_FLOAT_EQ(TickRedWeight(0.75f), 0.5f);
  EXPECT_FLOAT_EQ(TickRedWeight(1), 0);
  EXPECT_FLOAT_EQ(TickRedWeight(1.5f), 0) << "past its end the clip leaves the digits white";
}

}  // namespace
}  // namespace tf::cauldron

namespace tf::cauldron {
namespace {

TEST(CauldronShopRules, TheNextSecondCostsItsWholeSecondsLessNineteen) {
  // The fraction is dropped before the subtraction: 20.9 counts as 20 and costs 20 - 19 = 1, and
  // 89.9 counts as 89 and costs 70.
  const std::pair<float, int> prices[] = {{20, 1}, {20.9f, 1}, {21, 2}, {55, 36}, {89, 70}, {89.9f, 70}};
  for (auto [time, price] : prices) EXPECT_EQ(SecondPrice(time), price) << time;
  EXPECT_EQ(SecondPrice(5), 1) << "a stored time below the floor reads as 20";
  struct Case {
    float time;
    int gold;
    bool can;
  };
  // The price must be covered in full, so 69 gold is one short at 89 seconds. From 90 on no amount
  // of gold helps, because the match time is already at its upper bound.
  for (const Case c : {Case{20, 1, true}, Case{20, 0, false}, Case{89, 70, true}, Case{89, 69, false},
                       Case{90, 1000, false}, Case{95, 1000, false}})
    EXPECT_EQ(CanBuySecond(c.time, c.gold), c.can) << c.time << " s with " << c.gold << " gold";
}

TEST(CauldronShopRules, TheCountUpRunsFromATwentyEighthToFiftyFivePercent) {
  // 0.415 lies halfway between 0.28 and 0.55, so the count stands halfway from 100 to 300, at 200.
  // Outside that stretch it holds its first or last value.
  const std::pair<float, float> cases[] = {{0, 100}, {0.28f, 100}, {0.415f, 200}, {0.55f, 300}, {0.9f, 300}};
  for (auto [t, coins] : cases) EXPECT_NEAR(CountUpCoins(100, 300, t), coins, 1e-3f) << t;
}

TEST(CauldronTutorialRules, TheFingersFollowTheClipsFrameWindows) {
  using F = TutorialFinger;
  struct Case {
    float frame;
    F red;
    F blue;
  };
  // The half frames probe the edges of the windows. Taking lasts up to 205 and letting go starts
  // at 206, so 205.5 falls between them and gives Keep. Later only red takes again, from 285 until
  // just before 340.
  const Case cases[] = {{0, F::Keep, F::Keep},     {49.5f, F::Keep, F::Keep},  {50, F::Take, F::Keep},
                        {63.5f, F::Take, F::Keep}, {64, F::Take, F::Take},     {205, F::Take, F::Take},
                        {205.5f, F::Keep, F::Keep}, {206, F::LetGo, F::LetGo}, {284.5f, F::LetGo, F::LetGo},
                        {285, F::Take, F::LetGo},  {339.5f, F::Take, F::LetGo}, {340, F::LetGo, F::LetGo}};
  for (const Case& c : cases) {
    EXPECT_EQ(TutorialRed(c.frame), c.red) << c.frame;
    EXPECT_EQ(TutorialBlue(c.frame), c.blue) << c.frame;
  }
}

}  // namespace
}  // namespace tf::cauldron
