/*
 * Checks the process-wide clock in its two modes, real time and a fixed instant that moves only
 * through Advance. Readings come in whole seconds, so Advance must carry fractions from one call
 * to the next, and the tests probe that carry from both sides. TearDown returns to the system
 * clock, because a fixed time would otherwise leak into the next test.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace tf {
namespace {

class WallClockTest : public ::testing::Test {
 protected:
  void TearDown() override { WallClock::UseSystem(); }

  // Two seconds before the year ends, so a small step has to roll over every field from second to
  // year.
  static DateTime Start() { return *DateTime::FromParts(2026, 12, 31, 23, 59, 58); }
};

TEST_F(WallClockTest, SystemClockMatchesTheOperatingSystem) {
  ASSERT_FALSE(WallClock::IsFixed());
  // Real time is bracketed by two readings floored to whole seconds, since the exact moment of the
  // call can't be known.
  const auto before = std::chrono::floor<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  const DateTime now = WallClock::UtcNow();
  const auto after = std::chrono::floor<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_TRUE(now.IsUtc());
  EXPECT_GE(now.ToUnixSeconds(), before);
  EXPECT_LE(now.ToUnixSeconds(), after);
  EXPECT_EQ(WallClock::LocalNow().Kind(), DateTimeKind::Local);

  WallClock::Advance(3600);  // no effect on the real clock
  EXPECT_LE(WallClock::UtcNow().ToUnixSeconds(), after + 5);
}

TEST_F(WallClockTest, FixedClockMovesOnlyWhenAdvanced) {
  WallClock::SetFixed(Start());
  EXPECT_TRUE(WallClock::IsFixed());
  EXPECT_EQ(WallClock::UtcNow(), Start());
  EXPECT_EQ(WallClock::UtcNow(), Start());
  EXPECT_EQ(WallClock::LocalNow(), Start().ToLocal());

  // 58 + 2.5 s passes midnight with half a second left over; the 0.5 below completes the next
  // second.
  WallClock::Advance(2.5);
  EXPECT_EQ(WallClock::UtcNow(), *DateTime::FromParts(2027, 1, 1, 0, 0, 0));
  WallClock::Advance(0.5);
  EXPECT_EQ(WallClock::UtcNow(), *DateTime::FromParts(2027, 1, 1, 0, 0, 1));
}

TEST_F(WallClockTest, SixtyFramesMakeOneSecond) {
  WallClock::SetFixed(Start());
  for (int i = 0; i < 59; ++i) WallClock::Advance(1.0 / 60.0);
  EXPECT_EQ(WallClock::UtcNow(), Start());
  WallClock::Advance(1.0 / 60.0);
  EXPECT_EQ(WallClock::UtcNow(), Start().AddSeconds(1));

  // An hour of frames neither gains nor loses a second.
  WallClock::SetFixed(Start());
  for (int i = 0; i < 3600 * 60; ++i) WallClock::Advance(1.0 / 60.0);
  EXPECT_EQ(WallClock::UtcNow(), Start().AddSeconds(3600));
  // The carry must be almost empty after the hour: an extra 0.999 s may not reach another second.
  WallClock::Advance(0.999);
  EXPECT_EQ(WallClock::UtcNow(), Start().AddSeconds(3600));

  // Ten binary tenths sum to just under 1.0; they still make a second.
  WallClock::SetFixed(Start());
  for (int i = 0; i < 10; ++i) WallClock::Advance(0.1);
  EXPECT_EQ(WallClock::UtcNow(), Start().AddSeconds(1));
}

TEST_F(WallClockTest, BadStepsAreIgnoredAndTheEndSaturates) {
  WallClock::SetFixed(Start());
  WallClock::Advance(-5);
  WallClock::Advance(std::nan(""));
  WallClock::Advance(std::numeric_limits<double>::infinity());
  EXPECT_EQ(WallClock::UtcNow(), Start());

  WallClock::SetFixed(DateTime::MaxValue().AddSeconds(-1));
  WallClock::Advance(1e300);
  WallClock::Advance(1e300);
  EXPECT_EQ(WallClock::UtcNow(), DateTime::MaxValue());
}

TEST_F(WallClockTest, FixingALocalTimeStoresItsInstant) {
  const DateTime local = Start().ToLocal();
  WallClock::SetFixed(local);
  EXPECT_TRUE(WallClock::UtcNow().IsUtc());
  EXPECT_EQ(WallClock::UtcNow(), local.ToUtc());
}

TEST_F(WallClockTest, UseSystemReturnsToRealTime) {
  // The earliest date is far from today, so the year check below passes only if the fixed time is
  // really gone.
  WallClock::SetFixed(DateTime::MinValue());
  WallClock::UseSystem();
  EXPECT_FALSE(WallClock::IsFixed());
  EXPECT_GT(WallClock::UtcNow().Year(), 2000);
  // Fixing again starts over from the new instant.
  WallClock::SetFixed(Start());
  WallClock::Advance(0.75);
  WallClock::SetFixed(Start());
  // A fraction kept from before would give 0.75 + 0.5 = 1.25 and show one second too many.
  WallClock::Advance(0.5);
  EXPECT_EQ(WallClock::UtcNow(), Start());
}

}  // namespace
}  // namespace tf
