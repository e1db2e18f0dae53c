// A calendar date and time of day to the second, labelled UTC or local, for saved timestamps,
// daily rewards and the clock shown in menus. WallClock hands these out; game code formats
// them with the device culture text ("12/26/2026 4:31:05 PM") and the command line uses ISO.
//
// Rules:
// - Range 0001-01-01 00:00:00 .. 9999-12-31 23:59:59 (proleptic Gregorian). Arithmetic and
//   conversions saturate at those ends instead of wrapping.
// - Comparison and SecondsSince look at the civil reading only and ignore the kind; convert
//   with ToUtc/ToLocal first when the kinds differ.
// - Local conversion uses the process time zone (TZ, else /etc/localtime). A local time that
//   falls in a daylight-saving gap is read with the offset in force before the gap (02:30 on a
//   spring-forward night becomes 03:30); a repeated local time maps to its first occurrence.
//   Instants outside time_t use the offset of the nearest representable instant; if the
//   system cannot convert at all the offset is taken as zero (UTC).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

enum class DateTimeKind { Utc, Local };

class DateTime {
 public:
  static constexpr int kMinYear = 1;
  static constexpr int kMaxYear = 9999;

  // MinValue, UTC.
  DateTime() = default;

  // Nullopt when any field is out of range (month 13, 30 February, hour 24, second 60, ...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0,
                                           DateTimeKind kind = DateTimeKind::Utc);
  static DateTime MinValue(DateTimeKind kind = DateTimeKind::Utc);
  static DateTime MaxValue(DateTimeKind kind = DateTimeKind::Utc);

  // Seconds since 1970-01-01 00:00:00 UTC. From: the result is UTC, clamped to the range.
  // To: a local value is converted to UTC first.
  static DateTime FromUnixSeconds(int64_t seconds);
  int64_t ToUnixSeconds() const;

  static bool IsLeapYear(int year);
  // 0 for a month outside 1..12.
  static int DaysInMonth(int year, int month);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // 0 = Sunday .. 6 = Saturday.
  int DayOfWeek() const;
  // 1..366.
  int DayOfYear() const;
  DateTimeKind Kind() const { return kind_; }
  bool IsUtc() const { return kind_ == DateTimeKind::Utc; }

  // Same reading, other label; no conversion.
  DateTime WithKind(DateTimeKind kind) const;
  // Midnight of the same day, same kind.
  DateTime Date() const;

  DateTime AddSeconds(int64_t seconds) const;
  DateTime AddMinutes(int64_t minutes) const;
  DateTime AddHours(int64_t hours) const;
  DateTime AddDays(int64_t days) const;
  // this - earlier, in seconds (negative when this is earlier).
  int64_t SecondsSince(const DateTime& earlier) const;

  DateTime ToUtc() const;
  DateTime ToLocal() const;

  // Seconds since 0001-01-01 00:00:00 of the civil reading.
  int64_t SecondsSinceMin() const { return seconds_; }

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.seconds_ == b.seconds_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.seconds_ <=> b.seconds_;
  }

 private:
  DateTime(int64_t secondsSinceMin, DateTimeKind kind) : seconds_(secondsSinceMin), kind_(kind) {}
  static DateTime Clamped(int64_t secondsSinceMin, DateTimeKind kind);

  int64_t seconds_ = 0;
  DateTimeKind kind_ = DateTimeKind::Utc;
};

// Device culture text: "M/D/YYYY h:mm:ss AM|PM", e.g. "12/26/2026 4:31:05 PM". Month, day
// and hour carry no leading zero, the year is four digits, 12:00:00 AM is midnight.
std::string FormatCulture(const DateTime& dt);
// Strict reverse of FormatCulture. Accepts month, day and hour of one or two digits (a leading
// zero is tolerated), a year of one to four digits, exactly two digits for minutes and
// seconds, single spaces, and "AM"/"PM" in either letter case. Anything else, including
// leading or trailing whitespace and impossible dates, gives nullopt. The text carries no
// zone, so the caller names the kind (device texts are local).
std::optional<DateTime> ParseCulture(std::string_view text,
                                     DateTimeKind kind = DateTimeKind::Local);

// "YYYY-MM-DDTHH:MM:SSZ"; a local value is converted to UTC first.
std::string FormatIsoUtc(const DateTime& dt);
// Accepts exactly "YYYY-MM-DDTHH:MM:SS" with an optional trailing "Z"; the result is UTC.
std::optional<DateTime> ParseIsoUtc(std::string_view text);

}  // namespace tf
