/*
 * Stores a date as a count of seconds from 0001-01-01 and derives calendar fields from it on
 * demand. Two functions convert between a civil date and a day number relative to 1970, and the
 * epoch constants shift that to the year 1 origin. Parsers read digits and separators, then leave
 * range checks to FromParts, while arithmetic and zone changes end in Clamped. Both routes keep
 * the count between 0 and kMaxSeconds, which the field getters rely on. Zone changes ask the C
 * library for the offset at an instant.
 */
#include "engine/platform/DateTime.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <limits>

namespace tf {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

struct CivilDate {
  int64_t year;
  int month;
  int day;
};

// Day count relative to 1970-01-01 in the proleptic Gregorian calendar. Eras of 400 years
// (146097 days) repeat exactly; the year is shifted to start in March so February's length
// only matters at the end of a shifted year.
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are lowered by 399 first to get a floor:
  // year -1 belongs to era -1, not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 31
  // for April (m = 1), 61 for May (m = 2).
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the distance from 0000-03-01, where era 0 starts, to 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

// Inverse of DaysFromCivil: moves the origin to 0000-03-01, then peels off era, year, month and
// day in that order.
constexpr CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days passed so far so that a plain division by 365 works. Day 1460 is a 29
  // February: (1460 - 1) / 365 gives year 3, leaving day-of-year 365, where an uncorrected
  // division would give year 4.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February close the shifted year, so the civil year is one higher for them.
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 719162 days, the bridge between the stored origin and the 1970 origin of the calendar functions.
constexpr int64_t kUnixEpochDaysFromMin = -DaysFromCivil(1, 1, 1);
constexpr int64_t kUnixEpochFromMin = kUnixEpochDaysFromMin * kSecondsPerDay;
// The last second of 9999-12-31, not the midnight after it.
constexpr int64_t kMaxSeconds =
    (DaysFromCivil(9999, 12, 31) + kUnixEpochDaysFromMin) * kSecondsPerDay + kSecondsPerDay - 1;

static_assert(CivilFromDays(0).year == 1970 && CivilFromDays(0).month == 1);
static_assert(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28) == 2);

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) {
    // A zero factor cannot overflow, so comparing the two signs is enough to choose the end.
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                              : std::numeric_limits<int64_t>::max();
  }
  return product;
}

// Seconds east of UTC in force at the given Unix instant, from the process time zone.
int64_t LocalOffsetAt(int64_t unixSeconds) {
  // Read TZ again on every call so a zone change (tests, a user switching zones) applies.
  tzset();
  constexpr int64_t kMinTime = std::numeric_limits<time_t>::min();
  constexpr int64_t kMaxTime = std::numeric_limits<time_t>::max();
  const time_t t = static_cast<time_t>(
      unixSeconds < kMinTime ? kMinTime : (unixSeconds > kMaxTime ? kMaxTime : unixSeconds));
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) {
    return 0;
  }
  // Reads the local fields as if they were UTC; the difference from t is the offset. For t = 0 in
  // a zone one hour east the fields say 01:00, giving 3600. tm_year counts from 1900 and tm_mon
  // from 0.
  const int64_t localSeconds =
      DaysFromCivil(int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday) *
          kSecondsPerDay +
      local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return localSeconds - static_cast<int64_t>(t);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads minDigits..maxDigits decimal digits at pos; no sign, no spaces.
bool ReadNumber(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& out) {
  int digits = 0;
  int value = 0;
  while (pos < text.size() && digits < maxDigits && IsDigit(text[pos])) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  // A digit left over after maxDigits is a failure, so "123/" is not taken as month 12. On failure
  // pos may already have moved, but out is untouched.
  if (digits < minDigits || (pos < text.size() && IsDigit(text[pos]))) {
    return false;
  }
  out = value;
  return true;
}

// Leaves pos alone on a mismatch, which lets ParseIsoUtc use it for an optional character.
bool ReadChar(std::string_view text, size_t& pos, char expected) {
  if (pos < text.size() && text[pos] == expected) {
    ++pos;
    return true;
  }
  return false;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, DateTimeKind kind) {
  if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  const int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDaysFromMin;
  return DateTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second, kind);
}

DateTime DateTime::MinValue(DateTimeKind kind) { return DateTime(0, kind); }
DateTime DateTime::MaxValue(DateTimeKind kind) { return DateTime(kMaxSeconds, kind); }

// The constructor checks nothing, so any computed count that could leave the range has to come
// through here.
DateTime DateTime::Clamped(int64_t secondsSinceMin, DateTimeKind kind) {
  if (secondsSinceMin < 0) return DateTime(0, kind);
  if (secondsSinceMin > kMaxSeconds) return DateTime(kMaxSeconds, kind);
  return DateTime(secondsSinceMin, kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  // The shift to the year 1 origin could overflow for huge inputs; it saturates first and is then
  // clamped, so the largest int64_t gives MaxValue.
  return Clamped(SaturatingAdd(seconds, kUnixEpochFromMin), DateTimeKind::Utc);
}

int64_t DateTime::ToUnixSeconds() const { return ToUtc().seconds_ - kUnixEpochFromMin; }

bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[static_cast<size_t>(month - 1)];
}

int DateTime::Year() const {
  // The count is never negative, so this division is a true floor to the day.
  return static_cast<int>(CivilFromDays(seconds_ / kSecondsPerDay - kUnixEpochDaysFromMin).year);
}
int DateTime::Month() const {
  return CivilFromDays(seconds_ / kSecondsPerDay - kUnixEpochDaysFromMin).month;
}
int DateTime::Day() const {
  return CivilFromDays(seconds_ / kSecondsPerDay - kUnixEpochDaysFromMin).day;
}
// % and / run left to right: the seconds within the day, then whole hours. A remainder of 59465
// reads as 16:31:05.
int DateTime::Hour() const { return static_cast<int>(seconds_ % kSecondsPerDay / 3600); }
int DateTime::Minute() const { return static_cast<int>(seconds_ % 3600 / 60); }
int DateTime::Second() const { return static_cast<int>(seconds_ % 60); }

int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((seconds_ / kSecondsPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
  const int64_t days = seconds_ / kSecondsPerDay - kUnixEpochDaysFromMin;
  return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::WithKind(DateTimeKind kind) const { return DateTime(seconds_, kind); }

DateTime DateTime::Date() const {
  return DateTime(seconds_ - seconds_ % kSecondsPerDay, kind_);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
  // The other Add methods end here, so an enormous day count saturates in the multiplication,
  // again in this sum, and lands on MinValue or MaxValue.
  return Clamped(SaturatingAdd(seconds_, seconds), kind_);
}
DateTime DateTime::AddMinutes(int64_t minutes) const {
  return AddSeconds(SaturatingMul(minutes, 60));
}
DateTime DateTime::AddHours(int64_t hours) const { return AddSeconds(SaturatingMul(hours, 3600)); }
DateTime DateTime::AddDays(int64_t days) const {
  return AddSeconds(SaturatingMul(days, kSecondsPerDay));
}

int64_t DateTime::SecondsSince(const DateTime& earlier) const {
  // Cannot overflow, since both counts lie within 0 .. kMaxSeconds.
  return seconds_ - earlier.seconds_;
}

DateTime DateTime::ToLocal() const {
  if (kind_ == DateTimeKind::Local) return *this;
  const int64_t unix = seconds_ - kUnixEpochFromMin;
  return Clamped(seconds_ + LocalOffsetAt(unix), DateTimeKind::Local);
}

DateTime DateTime::ToUtc() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // The reading as if it were UTC; the instant we want is that minus the offset in force then.
  // Offsets from a day and a half either side cover the transition this reading may sit in.
  const int64_t reading = seconds_ - kUnixEpochFromMin;
  const int64_t before = LocalOffsetAt(reading - 36 * 3600);
  const int64_t candidates[] = {before, LocalOffsetAt(reading), LocalOffsetAt(reading + 36 * 3600)};
  bool found = false;
  int64_t best = 0;
  for (int64_t offset : candidates) {
    const int64_t instant = reading - offset;
    // An offset counts only if the zone really uses it at the instant it produces. When clocks go
    // back from -4 h to -5 h, 01:30 fits both 05:30 and 06:30 UTC, and the smaller instant is the
    // first occurrence.
    if (LocalOffsetAt(instant) == offset && (!found || instant < best)) {
      best = instant;
      found = true;
    }
  }
  // Going from -5 h to -4 h at 02:00, a reading of 02:30 fits neither offset; the earlier one
  // gives 07:30 UTC, which is 03:30 local.
  if (!found) {
    // A reading skipped by a forward jump: keep the earlier offset, landing after the jump.
    best = reading - before;
  }
  return Clamped(best + kUnixEpochFromMin, DateTimeKind::Utc);
}

std::string FormatCulture(const DateTime& dt) {
  const int hour = dt.Hour();
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", dt.Month(), dt.Day(), dt.Year(), hour12,
                     dt.Minute(), dt.Second(), hour < 12 ? "AM" : "PM");
}

std::optional<DateTime> ParseCulture(std::string_view text, DateTimeKind kind) {
  size_t pos = 0;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!ReadNumber(text, pos, 1, 2, month) || !ReadChar(text, pos, '/') ||
      !ReadNumber(text, pos, 1, 2, day) || !ReadChar(text, pos, '/') ||
      !ReadNumber(text, pos, 1, 4, year) || !ReadChar(text, pos, ' ') ||
      !ReadNumber(text, pos, 1, 2, hour) || !ReadChar(text, pos, ':') ||
      !ReadNumber(text, pos, 2, 2, minute) || !ReadChar(text, pos, ':') ||
      !ReadNumber(text, pos, 2, 2, second) || !ReadChar(text, pos, ' ')) {
    return std::nullopt;
  }
  // Exactly two characters must remain; testing that first also keeps both index reads inside the
  // text.
  if (text.size() - pos != 2 || Upper(text[pos + 1]) != 'M') return std::nullopt;
  const char meridiem = Upper(text[pos]);
  if ((meridiem != 'A' && meridiem != 'P') || hour < 1 || hour > 12) return std::nullopt;
  // Taking hour % 12 before adding turns 12 AM into 0 and 12 PM into 12, while 4 PM becomes 16.
  const int hour24 = (hour % 12) + (meridiem == 'P' ? 12 : 0);
  return DateTime::FromParts(year, month, day, hour24, minute, second, kind);
}

std::string FormatIsoUtc(const DateTime& dt) {
  const DateTime utc = dt.ToUtc();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.Year(), utc.Month(), utc.Day(),
                     utc.Hour(), utc.Minute(), utc.Second());
}

std::optional<DateTime> ParseIsoUtc(std::string_view text) {
  size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadNumber(text, pos, 4, 4, year) || !ReadChar(text, pos, '-') ||
      !ReadNumber(text, pos, 2, 2, month) || !ReadChar(text, pos, '-') ||
      !ReadNumber(text, pos, 2, 2, day) || !ReadChar(text, pos, 'T') ||
      !ReadNumber(text, pos, 2, 2, hour) || !ReadChar(text, pos, ':') ||
      !ReadNumber(text, pos, 2, 2, minute) || !ReadChar(text, pos, ':') ||
      !ReadNumber(text, pos, 2, 2, second)) {
    return std::nullopt;
  }
  // The result is ignored because the Z is optional; the length test below rejects anything else
  // that follows.
  ReadChar(text, pos, 'Z');
  if (pos != text.size()) return std::nullopt;
  return DateTime::FromParts(year, month, day, hour, minute, second, DateTimeKind::Utc);
}

}  // namespace tf
