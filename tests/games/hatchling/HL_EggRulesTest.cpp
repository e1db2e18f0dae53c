// The egg's arithmetic alone: days and progress, hatching, birthday rewards at both reward
// factors, the days left, the pile over time, the catch-up and live ageing, the thermometer
// text and the tint.
#include "games/hatchling/HL_EggRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf {
namespace {

using R = HL_EggRules;

TEST(HL_EggRulesTest, DayProgressAndHatching) {
  struct Case {
    double age;
    int day;
    double progress;
    bool hatched;
  };
  const Case cases[] = {
      {0, 1, 0, false},
      {86399, 1, 86399.0 / 86400, false},
      {86400, 2, 0, false},
      {23327999, 270, 86399.0 / 86400, false},
      {23328000, 271, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    EXPECT_EQ(R::CurrentDay(c.age), c.day);
    EXPECT_NEAR(R::DayProgress(c.age), c.progress, 1e-9);
    EXPECT_EQ(R::IsHatched(c.age), c.hatched);
  }
}

TEST(HL_EggRulesTest, BirthdayRewardShownAndPaidAtBothFactors) {
  struct Case {
    int day;
    int reward, shown2, paid2, shown25, paid25;
  };
  const Case cases[] = {
      {2, 1, 2, 200, 2, 250},
      {10, 1, 2, 200, 2, 250},
      {11, 2, 4, 400, 5, 500},
      {270, 27, 54, 5400, 67, 6750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(R::BirthdayReward(c.day), c.reward);
    EXPECT_EQ(R::BirthdayGoldShown(c.day, 2.0f), c.shown2);
    EXPECT_EQ(R::BirthdayCoinsPaid(c.day, 2.0f), c.paid2);
    EXPECT_EQ(R::BirthdayGoldShown(c.day, 2.5f), c.shown25);
    EXPECT_EQ(R::BirthdayCoinsPaid(c.day, 2.5f), c.paid25);
  }
  EXPECT_EQ(R::DaysLeft(1), 270);
  EXPECT_EQ(R::DaysLeft(3), 268);
  EXPECT_EQ(R::DaysLeft(270), 1);
}

TEST(HL_EggRulesTest, PileFillsOverFourHoursAndCaps) {
  struct Case {
    double since;
    int coins;
  };
  const Case cases[] = {{0, 0}, {17, 0}, {27, 1}, {3600, 200}, {7200, 400}, {14400, 800}, {7 * 86400.0, 800},
                        {-3600, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since);
    EXPECT_EQ(R::CoinsAccumulated(c.since, 2.0f), c.coins);
  }
  EXPECT_EQ(R::CoinsAccumulated(14400, 2.5f), 1000);
  // The idle gold follows the pile's size; none for an empty pile.
  EXPECT_EQ(R::IdleGoldIndex(0, 4), -1);
  EXPECT_EQ(R::IdleGoldIndex(99, 4), 0);
  EXPECT_EQ(R::IdleGoldIndex(250, 4), 2);
  EXPECT_EQ(R::IdleGoldIndex(1000, 4), 3);
  EXPECT_EQ(R::TakeGoldIndex(800, 4), 3);
}

TEST(HL_EggRulesTest, CatchUpAgesOnlyWhileWarmAndNeverBackwards) {
  struct Case {
    const char* what;
    R::Egg before;
    double since;
    R::Egg after;
  };
  const double h = 3600;
  const Case cases[] = {
      {"warmth 3 h, 5 h away", {1000, 3 * h}, 5 * h, {1000 + 3 * h, 0}},
      {"warmth 5 h, 3 h away", {1000, 5 * h}, 3 * h, {1000 + 3 * h, 2 * h}},
      {"cold egg", {1000, 0}, 5 * h, {1000, 0}},
      {"warmth a little below 0", {1000, -0.01}, 5 * h, {1000, 0}},
      {"clock set back", {1000, 5 * h}, -3 * 86400.0, {1000, 5 * h}},
      {"full warmth, 3 days away", {90000, R::kMaxHeatDuration}, 3 * 86400.0, {212400, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const R::Egg got = R::CatchUp(c.before, c.since);
    EXPECT_DOUBLE_EQ(got.age, c.after.age);
    EXPECT_DOUBLE_EQ(got.heat, c.after.heat);
  }
}

// With 32-bit floats a 1/60 s frame no longer changes an age of about six days.
TEST(HL_EggRulesTest, LiveAgeingKeepsTakingFramesLateInTheEgg) {
  for (double days : {7.0, 250.0}) {
    SCOPED_TRACE(days);
    R::Egg egg{days * 86400, R::kMaxHeatDuration};
    for (int i = 0; i < 600; ++i) egg = R::LiveAge(egg, 1.0 / 60);
    EXPECT_NEAR(egg.age, days * 86400 + 10, 1e-3);
    EXPECT_NEAR(egg.heat, R::kMaxHeatDuration - 10, 1e-3);
  }
  // A cold or hatched egg stays as it is.
  EXPECT_DOUBLE_EQ(R::LiveAge({500, 0}, 1.0 / 60).age, 500);
  EXPECT_DOUBLE_EQ(R::LiveAge({R::kBirthAge, 100}, 1.0 / 60).heat, 100);
}

// A screen frame ages the egg first, then the rub adds its share: 301 qualifying frames fill
// an empty egg (the frames' own ageing keeps the 300th just short).
TEST(HL_EggRulesTest, RubbingFillsAnEmptyEggInAboutFiveSecondsAndStopsAtTheTop) {
  const double dt = 1.0f / 60;  // the frame time is a 32-bit float
  R::Egg egg{0, 0};
  bool filled = false;
  int frames = 0;
  while (!filled && frames < 1000) {
    egg = R::LiveAge(egg, dt);
    egg.heat = R::Rub(egg.heat, dt, filled);
    ++frames;
  }
  EXPECT_EQ(frames, 301);
  EXPECT_DOUBLE_EQ(egg.heat, R::kMaxHeatDuration);
  EXPECT_TRUE(R::SunraysMayShine(116280));
  EXPECT_FALSE(R::SunraysMayShine(116279.9));
}

TEST(HL_EggRulesTest, ThermometerTextAndTint) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{3725.9, "1:02:05"}, {36000, "10:00:00"}, {59.5, "0:00:59"}, {122400, "34:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(R::ThermometerText(c.seconds), c.text) << c.seconds;

  const Color cold = R::Tint(0);
  EXPECT_NEAR(cold.r, 163 / 255.0f, 1e-5f);
  EXPECT_NEAR(cold.g, 202 / 255.0f, 1e-5f);
  EXPECT_NEAR(cold.b, 1.0f, 1e-5f);
  const Color half = R::Tint(7200);
  EXPECT_NEAR(half.r, (163 / 255.0f + 1) / 2, 1e-5f);
  EXPECT_NEAR(half.g, (202 / 255.0f + 1) / 2, 1e-5f);
  const Color warm = R::Tint(14400);
  EXPECT_FLOAT_EQ(warm.r, 1.0f);
  EXPECT_FLOAT_EQ(warm.g, 1.0f);
  EXPECT_FLOAT_EQ(R::Tint(122400).r, 1.0f);
}

}  // namespace
}  // namespace tf
