/*
 * Checks the calendar, arithmetic, Unix-time, text and time-zone behaviour of DateTime against
 * fixed expected values. Make turns fields into a value and ExpectParts takes a value apart again,
 * so most tests build an input, apply one operation and compare the fields. Equality looks at the
 * reading alone, not at the kind, which is why kinds are asserted separately. The zone tests
 * change the TZ variable of the whole process through ScopedTimeZone, which must stay alive while
 * conversions run.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

namespace tf {

// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in tf itself and
// not in the unnamed namespace below. The ISO text ends in Z for both kinds, hence the extra
// suffix on a Local value.
void PrintTo(const DateTime& dt, std::ostream* os) {
  *os << FormatIsoUtc(dt.WithKind(DateTimeKind::Utc))
      << (dt.Kind() == DateTimeKind::Local ? " (local)" : "");
}

namespace {

// Impossible fields record a failure and yield DateTime(), which equals MinValue, so the calling
// test runs on without reading an empty optional.
DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0,
              DateTimeKind kind = DateTimeKind::Utc) {
  const std::optional<DateTime> dt = DateTime::FromParts(y, mo, d, h, mi, s, kind);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function returning DateTime.
  EXPECT_TRUE(dt.has_value()) << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s;
  return dt.value_or(DateTime());
}

// Compares the six fields but not the kind. A failure is reported at these lines, so the values
// printed have to lead back to the call.
void ExpectParts(const DateTime& dt, int y, int mo, int d, int h, int mi, int s) {
  EXPECT_EQ(dt.Year(), y);
  EXPECT_EQ(dt.Month(), mo);
  EXPECT_EQ(dt.Day(), d);
  EXPECT_EQ(dt.Hour(), h);
  EXPECT_EQ(dt.Minute(), mi);
  EXPECT_EQ(dt.Second(), s);
}

TEST(DateTimeCalendar, LeapYearsAndMonthLengths) {
  // Century years are leap only when divisible by 400: 1900 and 2100 are not, 2000 is.
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_FALSE(DateTime::IsLeapYear(2025));
  EXPECT_FALSE(DateTime::IsLeapYear(2100));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 12), 31);
  // A month outside 1..12 gives 0 days rather than an error.
  EXPECT_EQ(DateTime::DaysInMonth(2026, 0), 0);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 13), 0);
}

// Weekdays count from 0 for Sunday to 6 for Saturday.
TEST(DateTimeCalendar, DayOfWeekOfKnownDates) {
  struct Case {
    int y, m, d, weekday;
  };
  const Case cases[] = {
      {1, 1, 1, 1},       // Monday
      {1970, 1, 1, 4},    // Thursday
      {2000, 1, 1, 6},    // Saturday
      {2000, 2, 29, 2},   // Tuesday
      {2024, 2, 29, 4},   // Thursday
      {2026, 12, 26, 6},  // Saturday
      {2026, 12, 27, 0},  // Sunday
      {1900, 3, 1, 4},    // Thursday
      {9999, 12, 31, 5},  // Friday
  };
  for (const Case& c : cases) {
    // The last second of the day is used so that a day count rounded up instead of down would show
    // as the next weekday.
    EXPECT_EQ(Make(c.y, c.m, c.d, 23, 59, 59).DayOfWeek(), c.weekday)
        << c.y << "-" << c.m << "-" << c.d;
  }
}

// Accepted fields are years 1..9999, real days of the month, hours 0..23, and minutes and seconds
// 0..59, so a leap second written as 60 is refused. The last line checks that a real 29 February
// still passes at the top of the time range.
TEST(DateTimeCalendar, FromPartsRejectsImpossibleFields) {
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
  EXPECT_FALSE(DateTime::FromParts(10000, 1, 1));
  EXPECT_FALSE(DateTime::FromParts(2026, 13, 1));
  EXPECT_FALSE(DateTime::FromParts(2026, 2, 29));
  EXPECT_FALSE(DateTime::FromParts(2026, 4, 31));
  EXPECT_FALSE(DateTime::FromParts(2026, 1, 0));
  EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 24));
  EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 0, 60));
  EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 0, 0, 60));
  EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, -1));
  EXPECT_TRUE(DateTime::FromParts(2024, 2, 29, 23, 59, 59));
}

TEST(DateTimeCalendar, EveryDayOfFourCenturiesRoundTrips) {
  // Walks day by day across 1899..2301 so century and leap rules are all crossed.
  DateTime dt = Make(1899, 12, 31);
  // A second calendar kept by hand, sharing only DaysInMonth with the code under test. On the
  // first step d becomes 32, past December's 31, so it wraps to 1, m wraps from 13 to 1 and y
  // becomes 1900.
  int y = 1899, m = 12, d = 31;
  // 146097 days are 400 Gregorian years, which reach 2299-12-31; the 730 more cover 2300 and 2301,
  // both of 365 days.
  for (int i = 0; i < 146097 + 730; ++i) {
    dt = dt.AddDays(1);
    if (++d > DateTime::DaysInMonth(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
    // Fatal assertions, since one wrong step would otherwise repeat as a failure for each day that
    // follows.
    ASSERT_EQ(dt.Year(), y);
    ASSERT_EQ(dt.Month(), m);
    ASSERT_EQ(dt.Day(), d);
    // Ties the two routes together: stepping with AddDays must land on the same value as building
    // the date from its fields.
    ASSERT_EQ(dt, Make(y, m, d));
  }
}

TEST(DateTimeArithmetic, AddAndDiffAcrossMonthAndYearEnds) {
  ExpectParts(Make(2026, 1, 31, 23, 59, 59).AddSeconds(1), 2026, 2, 1, 0, 0, 0);
  ExpectParts(Make(2024, 2, 28, 12).AddDays(1), 2024, 2, 29, 12, 0, 0);
  ExpectParts(Make(2025, 2, 28, 12).AddDays(1), 2025, 3, 1, 12, 0, 0);
  ExpectParts(Make(2026, 12, 31, 23, 0, 0).AddHours(2), 2027, 1, 1, 1, 0, 0);
  ExpectParts(Make(2026, 3, 1).AddSeconds(-1), 2026, 2, 28, 23, 59, 59);
  ExpectParts(Make(2026, 1, 1).AddMinutes(-1), 2025, 12, 31, 23, 59, 0);

  // The same pair of dates is one day apart in 2026 and two in 2024, where 29 February lies
  // between them.
  EXPECT_EQ(Make(2026, 3, 1).SecondsSince(Make(2026, 2, 28)), 86400);
  EXPECT_EQ(Make(2024, 3, 1).SecondsSince(Make(2024, 2, 28)), 2 * 86400);
  EXPECT_EQ(Make(2027, 1, 1).SecondsSince(Make(2026, 12, 31, 23, 59, 59)), 1);
  EXPECT_EQ(Make(2026, 1, 1).SecondsSince(Make(2027, 1, 1)), -365 * 86400);
  // Years 1 to 9999 hold 3652059 days; from the first second to the last is one less than their
  // total. The product is about 3.2e11, so it needs 64 bits.
  EXPECT_EQ(DateTime::MaxValue().SecondsSince(DateTime::MinValue()),
            int64_t{3652059} * 86400 - 1);
}

TEST(DateTimeArithmetic, SaturatesAtTheEndsOfTheCalendar) {
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
  // INT64_MAX days cannot be turned into seconds in 64 bits, so the limit has to be applied
  // without overflowing first.
  EXPECT_EQ(DateTime::MinValue().AddDays(INT64_MAX), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(INT64_MIN), DateTime::MinValue());
  ExpectParts(DateTime::MaxValue(), 9999, 12, 31, 23, 59, 59);
  // Clamping keeps the kind of the value it started from; EXPECT_EQ on the values alone would not
  // notice a change.
  EXPECT_EQ(DateTime::MaxValue(DateTimeKind::Local).AddDays(1).Kind(), DateTimeKind::Local);
}

TEST(DateTimeArithmetic, ComparisonFollowsTheReading) {
  EXPECT_LT(Make(2026, 1, 1), Make(2026, 1, 1, 0, 0, 1));
  EXPECT_GT(Make(2026, 1, 1), Make(2025, 12, 31, 23, 59, 59));
  // Two equal readings compare equal even when one is Utc and the other Local, whatever the zone.
  EXPECT_EQ(Make(2026, 1, 1), Make(2026, 1, 1, 0, 0, 0, DateTimeKind::Local));
  EXPECT_EQ(DateTime(), DateTime::MinValue());
  ExpectParts(DateTime::MinValue(), 1, 1, 1, 0, 0, 0);
  ExpectParts(Make(2026, 12, 26, 16, 31, 5).Date(), 2026, 12, 26, 0, 0, 0);
  // The day of the year counts from 1: 31 December is 366 in a leap year, and 1 March 2025 is 31 +
  // 28 + 1 = 60.
  EXPECT_EQ(Make(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(Make(2025, 3, 1).DayOfYear(), 60);
}

TEST(DateTimeUnix, KnownInstantsAndClamping) {
  EXPECT_EQ(Make(1970, 1, 1).ToUnixSeconds(), 0);
  EXPECT_EQ(Make(2026, 12, 26, 16, 31, 5).ToUnixSeconds(), 1798302665);
  EXPECT_EQ(Make(1969, 12, 31, 23, 59, 59).ToUnixSeconds(), -1);
  EXPECT_EQ(DateTime::MinValue().ToUnixSeconds(), -62135596800);
  ExpectParts(DateTime::FromUnixSeconds(1798302665), 2026, 12, 26, 16, 31, 5);
  // Times before 1970 must round towards the earlier day: -1 is second 86399 of day -1, not a
  // negative time on day 0.
  ExpectParts(DateTime::FromUnixSeconds(-1), 1969, 12, 31, 23, 59, 59);
  // One second before the earliest value, which is -62135596800, already clamps.
  EXPECT_EQ(DateTime::FromUnixSeconds(-62135596801), DateTime::MinValue());
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX), DateTime::MaxValue());
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MIN), DateTime::MinValue());
  EXPECT_TRUE(DateTime::FromUnixSeconds(0).IsUtc());
}

TEST(DateTimeCulture, RoundTrips) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* text;
  };
  // Month, day and hour are written without padding, minutes and seconds with two digits, the year
  // with four. The hours cover both turns of the 12-hour clock: 0 is 12 AM, 12 is 12 PM and 13 is
  // 1 PM.
  const Case cases[] = {
      {2026, 12, 26, 16, 31, 5, "12/26/2026 4:31:05 PM"},
      {1, 1, 1, 0, 0, 0, "1/1/0001 12:00:00 AM"},
      {9999, 12, 31, 23, 59, 59, "12/31/9999 11:59:59 PM"},
      {2026, 1, 2, 0, 0, 0, "1/2/2026 12:00:00 AM"},
      {2026, 1, 2, 0, 59, 59, "1/2/2026 12:59:59 AM"},
      {2026, 1, 2, 1, 0, 0, "1/2/2026 1:00:00 AM"},
      {2026, 1, 2, 11, 59, 59, "1/2/2026 11:59:59 AM"},
      {2026, 1, 2, 12, 0, 0, "1/2/2026 12:00:00 PM"},
      {2026, 1, 2, 12, 30, 0, "1/2/2026 12:30:00 PM"},
      {2026, 1, 2, 13, 0, 0, "1/2/2026 1:00:00 PM"},
      {2024, 2, 29, 9, 5, 7, "2/29/2024 9:05:07 AM"},
      {2000, 2, 29, 23, 0, 0, "2/29/2000 11:00:00 PM"},
  };
  for (const Case& c : cases) {
    const DateTime dt = Make(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::Local);
    EXPECT_EQ(FormatCulture(dt), c.text);
    const std::optional<DateTime> parsed = ParseCulture(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    ExpectParts(*parsed, c.y, c.mo, c.d, c.h, c.mi, c.s);
    // ParseCulture was given no kind here, so this pins its default to Local.
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
  }
}

TEST(DateTimeCulture, ToleratedVariants) {
  ExpectParts(ParseCulture("01/02/2026 04:05:06 pm").value_or(DateTime()), 2026, 1, 2, 16, 5, 6);
  // The fallback is MaxValue because the expected date equals DateTime(); with that as the
  // fallback a failed parse would pass.
  ExpectParts(ParseCulture("1/1/1 12:00:00 AM").value_or(DateTime::MaxValue()), 1, 1, 1, 0, 0, 0);
  EXPECT_EQ(ParseCulture("1/1/2026 1:00:00 AM", DateTimeKind::Utc)->Kind(), DateTimeKind::Utc);
}

TEST(DateTimeCulture, RejectsMalformedText) {
  // One fault per entry: fields out of range, minutes or seconds of one digit, three-digit months
  // or hours, signs, other separators, and doubled, leading or trailing white space. Nothing is
  // trimmed.
  const char* rejects[] = {
      "",
      "13/1/2026 1:00:00 PM",
      "0/1/2026 1:00:00 PM",
      "2/30/2026 1:00:00 PM",
      "2/29/2025 1:00:00 PM",
      "2/29/1900 1:00:00 PM",
      "4/31/2026 1:00:00 PM",
      "1/0/2026 1:00:00 PM",
      "1/1/0000 1:00:00 PM",
      "1/1/10000 1:00:00 PM",
      "1/1/2026 0:00:00 AM",
      "1/1/2026 13:00:00 PM",
      "1/1/2026 1:60:00 PM",
      "1/1/2026 1:00:60 PM",
      "1/1/2026 1:5:00 PM",
      "1/1/2026 1:05:0 PM",
      "1/1/2026 1:00:00",
      "1/1/2026 1:00:00 ",
      "1/1/2026 1:00:00 XM",
      "1/1/2026 1:00:00 P",
      "1/1/2026 1:00:00 PMX",
      "1/1/2026 1:00:00 PM ",
      " 1/1/2026 1:00:00 PM",
      "x1/1/2026 1:00:00 PM",
      "1/1/2026  1:00:00 PM",
      "1/1/2026 1:00:00  PM",
      "+1/1/2026 1:00:00 PM",
      "-1/1/2026 1:00:00 PM",
      "001/1/2026 1:00:00 PM",
      "1/1/2026 012:00:00 PM",
      "1-1-2026 1:00:00 PM",
      "1/1/2026T1:00:00 PM",
      "1/1/2026 1:00:00 PM\n",
      "2026-12-26T16:31:05Z",
  };
  for (const char* text : rejects) {
    EXPECT_FALSE(ParseCulture(text).has_value()) << '"' << text << '"';
  }
  // The length is given explicitly: 19 visible characters and the NUL. Built from the pointer
  // alone, the string would end at the NUL and be valid text.
  const std::string withNul("1/1/2026 1:00:00 PM\0", 20);
  EXPECT_FALSE(ParseCulture(withNul).has_value());
}

TEST(DateTimeIso, FormatsAndParses) {
  const DateTime dt = Make(2026, 12, 26, 16, 31, 5);
  EXPECT_EQ(FormatIsoUtc(dt), "2026-12-26T16:31:05Z");
  EXPECT_EQ(FormatIsoUtc(DateTime::MinValue()), "0001-01-01T00:00:00Z");
  EXPECT_EQ(ParseIsoUtc("2026-12-26T16:31:05Z"), dt);
  // The final Z may be left out when reading, and the result is still Utc.
  EXPECT_EQ(ParseIsoUtc("2026-12-26T16:31:05"), dt);
  EXPECT_TRUE(ParseIsoUtc("2026-12-26T16:31:05")->IsUtc());
  EXPECT_EQ(ParseIsoUtc("0001-01-01T00:00:00Z"), DateTime::MinValue());

  // Fields have fixed widths and only Z may follow the seconds, so a numeric offset such as +01:00
  // is refused rather than applied.
  const char* rejects[] = {
      "",
      "2026-12-26",
      "2026-12-26 16:31:05Z",
      "2026-13-26T16:31:05Z",
      "2025-02-29T16:31:05Z",
      "2026-12-26T24:00:00Z",
      "2026-12-26T16:31:05ZZ",
      "2026-12-26T16:31:05+01:00",
      "26-12-26T16:31:05Z",
      "2026-1-26T16:31:05Z",
      " 2026-12-26T16:31:05Z",
      "0000-01-01T00:00:00Z",
  };
  for (const char* text : rejects) {
    EXPECT_FALSE(ParseIsoUtc(text).has_value()) << '"' << text << '"';
  }
}

// Pins the process zone to a rule-based zone (no tzdata needed) for one test.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // Copied into a string before setenv runs, since changing the environment may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; without it conversions could go on using the previous
    // zone.
    tzset();
  }
  ~ScopedTimeZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set, which differs from TZ set to an empty string, so the destructor
  // knows whether to restore or unset it.
  std::optional<std::string> saved_;
};

TEST(DateTimeZone, ConvertsWithDaylightSaving) {
  // Five hours behind UTC in winter and four in summer, with daylight time from the second Sunday
  // of March to the first Sunday of November. Noon UTC therefore reads 07:00 in January and 08:00
  // in July.
  ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  const DateTime winter = Make(2026, 1, 15, 12).ToLocal();
  EXPECT_EQ(winter.Kind(), DateTimeKind::Local);
  ExpectParts(winter, 2026, 1, 15, 7, 0, 0);
  ExpectParts(Make(2026, 7, 1, 12).ToLocal(), 2026, 7, 1, 8, 0, 0);
  ExpectParts(Make(2026, 1, 1, 3).ToLocal(), 2025, 12, 31, 22, 0, 0);

  const DateTime summerLocal = Make(2026, 7, 1, 8, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(summerLocal.ToUtc(), Make(2026, 7, 1, 12));
  EXPECT_TRUE(summerLocal.ToUtc().IsUtc());
  // For a Local value the Unix time goes through the zone as well, so it matches the UTC instant
  // and not the bare reading.
  EXPECT_EQ(summerLocal.ToUnixSeconds(), Make(2026, 7, 1, 12).ToUnixSeconds());

  // 2026-03-08 02:30 never happens locally: read with the standard offset, it is 03:30 EDT.
  EXPECT_EQ(Make(2026, 3, 8, 2, 30, 0, DateTimeKind::Local).ToUtc(), Make(2026, 3, 8, 7, 30));
  // 2026-11-01 01:30 happens twice: the first (daylight) occurrence wins.
  EXPECT_EQ(Make(2026, 11, 1, 1, 30, 0, DateTimeKind::Local).ToUtc(), Make(2026, 11, 1, 5, 30));
  // Both sides of the overlap come back as the same local reading.
  ExpectParts(Make(2026, 11, 1, 5, 30).ToLocal(), 2026, 11, 1, 1, 30, 0);
  // The clocks go back at 06:00 UTC, so 05:30 less four hours and 06:30 less five both read 01:30.
  // A trip to local time and back thus cannot restore the second one.
  ExpectParts(Make(2026, 11, 1, 6, 30).ToLocal(), 2026, 11, 1, 1, 30, 0);
}

TEST(DateTimeZone, CalendarEndsSaturate) {
  ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  // Five hours earlier would fall before year 1, so the reading stays at the limit. Twelve hours
  // inside either end, the last two checks get the full shift.
  EXPECT_EQ(DateTime::MinValue().ToLocal(), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue(DateTimeKind::Local).ToUtc(), DateTime::MaxValue());
  ExpectParts(Make(1, 1, 1, 12).ToLocal(), 1, 1, 1, 7, 0, 0);
  ExpectParts(Make(9999, 12, 31, 12, 0, 0, DateTimeKind::Local).ToUtc(), 9999, 12, 31, 17, 0, 0);
}

TEST(DateTimeZone, UtcZoneIsIdentity) {
  ScopedTimeZone zone("UTC0");
  const DateTime dt = Make(2026, 12, 26, 16, 31, 5);
  EXPECT_EQ(dt.ToLocal(), dt);
  EXPECT_EQ(dt.ToLocal().ToUtc(), dt);
  // With a zero offset a Local reading and its UTC text agree, so relabelling the value leaves the
  // output unchanged.
  EXPECT_EQ(FormatIsoUtc(dt.WithKind(DateTimeKind::Local)), "2026-12-26T16:31:05Z");
}

}  // namespace
}  // namespace tf
