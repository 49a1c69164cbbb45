// Moments and lengths of time, counted in ticks of 100 nanoseconds. Every DateTime is UTC.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavrin {

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;

  // These round to the nearest tick, and throw std::out_of_range for what no span can hold.
  static constexpr TimeSpan FromTicks(std::int64_t count) { return TimeSpan(count); }
  static constexpr TimeSpan FromMilliseconds(double count) { return FromUnits(count, TicksPerMillisecond); }
  static constexpr TimeSpan FromSeconds(double count) { return FromUnits(count, TicksPerSecond); }
  static constexpr TimeSpan FromMinutes(double count) { return FromUnits(count, TicksPerMinute); }
  static constexpr TimeSpan FromHours(double count) { return FromUnits(count, TicksPerHour); }
  static constexpr TimeSpan FromDays(double count) { return FromUnits(count, TicksPerDay); }
  static constexpr TimeSpan Zero() { return {}; }

  // The form is "[-][d.]hh:mm:ss[.fffffff]".
  static std::optional<TimeSpan> Parse(std::string_view text);
  std::string ToString() const;

  constexpr std::int64_t Ticks() const { return ticks; }

  // The span as a clock would show it.
  constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

  constexpr auto operator<=>(const TimeSpan&) const = default;
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
  constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks + other.ticks); }
  constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks - other.ticks); }
  constexpr TimeSpan operator*(double factor) const { return FromUnits(factor, ticks); }
  constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

 private:
  constexpr explicit TimeSpan(std::int64_t count) : ticks(count) {}

  [[noreturn]] static void ThrowOutOfRange();

  static constexpr TimeSpan FromUnits(double count, std::int64_t unit) {
    // Small enough that the sum of two spans cannot overflow, and longer than the whole calendar.
    constexpr long double Limit = 4e18L;
    const long double exact = static_cast<long double>(count) * unit;
    if (!(exact > -Limit && exact < Limit)) {
      ThrowOutOfRange();
    }
    return TimeSpan(static_cast<std::int64_t>(exact < 0 ? exact - 0.5L : exact + 0.5L));
  }

  std::int64_t ticks = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A moment from the start of year 1, which is the default, to the end of year 9999. Arithmetic that leaves this range
// throws std::out_of_range.
class DateTime {
 public:
  constexpr DateTime() = default;

  static DateTime FromTicks(std::int64_t count);
  static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromUnixSeconds(std::int64_t seconds);
  static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
  static constexpr DateTime MinValue() { return {}; }
  static constexpr DateTime MaxValue() { return DateTime(3'155'378'975'999'999'999); }
  static constexpr DateTime UnixEpoch() { return DateTime(621'355'968'000'000'000); }

  // ISO 8601: a date, optionally followed by a time with a fraction and an offset. Without an offset it is UTC.
  static std::optional<DateTime> Parse(std::string_view text);

  // Such as "2027-01-04T12:00:00.25Z".
  std::string ToString() const;

  // Month, day and year, then the 24-hour time to the second, such as "01/04/2027 21:05:09": the form that settings
  // and stored preferences hold dates in, whatever the machine's language.
  static std::optional<DateTime> ParseInvariant(std::string_view text);
  std::string ToInvariantString() const;

  constexpr std::int64_t Ticks() const { return ticks; }
  std::int64_t ToUnixSeconds() const;
  std::int64_t ToUnixMilliseconds() const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return TimeOfDay().Hours(); }
  int Minute() const { return TimeOfDay().Minutes(); }
  int Second() const { return TimeOfDay().Seconds(); }
  int Millisecond() const { return TimeOfDay().Milliseconds(); }
  Tavrin::DayOfWeek DayOfWeek() const;
  constexpr TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks % TimeSpan::TicksPerDay); }

  // The midnight that began this day.
  constexpr DateTime Date() const { return DateTime(ticks - TimeOfDay().Ticks()); }

  DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
  DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
  DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
  DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
  DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }

  constexpr auto operator<=>(const DateTime&) const = default;
  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const { return *this + -span; }
  constexpr TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(ticks - other.ticks); }
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

 private:
  constexpr explicit DateTime(std::int64_t count) : ticks(count) {}

  std::int64_t ticks = 0;
};

}  // namespace Tavrin
