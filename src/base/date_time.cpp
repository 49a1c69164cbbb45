/*
 * Turns text, calendar dates and Unix times into tick counts and back. Both Parse methods run a
 * Scanner, which reads on after a mistake and reports it at the end, while ParseInvariant relies
 * on sscanf and FromDate. Calendar work goes through std::chrono, with EpochDay linking its days
 * to those counted from year 1. Unreadable text yields nothing, whereas bad numbers throw, and
 * adding a span to a DateTime ends in the range check of FromTicks.
 */
#include "base/date_time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

namespace Tavrin {
namespace {

constexpr int FractionDigits = 7;
// Days from 0001-01-01 to 1970-01-01: 621,355,968,000,000,000 / 864,000,000,000 = 719,162.
constexpr std::int64_t EpochDay = DateTime::UnixEpoch().Ticks() / TimeSpan::TicksPerDay;

// Reads a date or a span from left to right, and remembers whether anything was amiss.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : rest(text) {}

  bool Succeeded() const { return valid && rest.empty(); }

  bool Accept(char character) {
    const bool found = rest.starts_with(character);
    rest.remove_prefix(found ? 1 : 0);
    return found;
  }

  void Expect(char character) { valid = Accept(character) && valid; }

  // Stops taking digits once the number passes the maximum, so a long run cannot overflow. After a
  // failure it returns 0, and callers may go on calculating until they ask Succeeded.
  int Number(int maximum) {
    valid = valid && AtDigit();
    int number = 0;
    while (AtDigit() && number <= maximum) {
      number = number * 10 + TakeDigit();
    }
    valid = valid && number <= maximum;
    return valid ? number : 0;
  }

  // "hh:mm[:ss[.fffffff]]" in ticks.
  std::int64_t TimeOfDay() {
    std::int64_t ticks = Number(23) * TimeSpan::TicksPerHour;
    Expect(':');
    ticks += Number(59) * TimeSpan::TicksPerMinute;
    if (Accept(':')) {
      ticks += Number(59) * TimeSpan::TicksPerSecond;
    }
    if (Accept('.')) {
      // The first digit counts tenths: ".25" gives 2 * 1,000,000 + 5 * 100,000 = 2,500,000 ticks.
      // From the eighth digit on the unit is 0, so digits are taken but add nothing.
      for (std::int64_t unit = TimeSpan::TicksPerSecond / 10; AtDigit(); unit /= 10) {
        ticks += TakeDigit() * unit;
      }
    }
    return ticks;
  }

 private:
  bool AtDigit() const { return !rest.empty() && rest.front() >= '0' && rest.front() <= '9'; }

  int TakeDigit() {
    const int digit = rest.front() - '0';
    rest.remove_prefix(1);
    return digit;
  }

  std::string_view rest;
  bool valid = true;
};

std::chrono::year_month_day CalendarDate(DateTime moment) {
  return std::chrono::sys_days(std::chrono::days(moment.Ticks() / TimeSpan::TicksPerDay - EpochDay));
}

std::optional<std::int64_t> TicksAtMidnight(int year, int month, int day) {
  const auto date = std::chrono::year(year) / month / day;
  // std::chrono also knows years below 1, so ok(), which refuses 30 February, is not enough by
  // itself.
  if (year < 1 || year > 9999 || !date.ok()) {
    return std::nullopt;
  }
  return (std::chrono::sys_days(date).time_since_epoch().count() + EpochDay) * TimeSpan::TicksPerDay;
}

bool IsInCalendar(std::int64_t ticks) {
  return ticks >= 0 && ticks <= DateTime::MaxValue().Ticks();
}

}  // namespace

void TimeSpan::ThrowOutOfRange() {
  throw std::out_of_range("The time span is too long");
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
  constexpr int MaximumDays = 4'000'000;

  Scanner scanner(text);
  const int sign = scanner.Accept('-') ? -1 : 1;
  std::int64_t total = 0;
  // A point before the first colon ends the days, as in "1.02:03:04"; a later one begins the
  // fraction. Without a point, find returns the largest value and the test fails.
  if (text.find('.') < text.find(':')) {
    total = scanner.Number(MaximumDays) * TicksPerDay;
    scanner.Expect('.');
  }
  total += scanner.TimeOfDay();
  return scanner.Succeeded() ? std::optional(TimeSpan(sign * total)) : std::nullopt;
}

std::string TimeSpan::ToString() const {
  std::string text = ticks < 0 ? "-" : "";
  if (Days() != 0) {
    text += fmt::format("{}.", std::abs(Days()));
  }
  // Each part carries the sign of the ticks, so the sign is written once in front and dropped
  // here: minus 90 minutes gives "-01:30:00".
  text += fmt::format("{:02}:{:02}:{:02}", std::abs(Hours()), std::abs(Minutes()), std::abs(Seconds()));
  if (const auto fraction = std::abs(ticks % TicksPerSecond)) {
    text += fmt::format(".{:0{}}", fraction, FractionDigits);
  }
  return text;
}

DateTime DateTime::FromTicks(std::int64_t count) {
  if (!IsInCalendar(count)) {
    throw std::out_of_range("The date lies outside the years 1 to 9999");
  }
  return DateTime(count);
}

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
  const auto midnight = TicksAtMidnight(year, month, day);
  if (!midnight) {
    throw std::out_of_range(fmt::format("There is no date {}-{}-{}", year, month, day));
  }
  // The time of day is not limited here and carries over: hour 24 gives the next midnight.
  return DateTime(*midnight).AddHours(hour).AddMinutes(minute).AddSeconds(second);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
  // A count of seconds inside the calendar lies far below 2^53, so the double holds it exactly.
  return UnixEpoch().AddSeconds(static_cast<double>(seconds));
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
  return UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds));
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  Scanner scanner(text);
  const int year = scanner.Number(9999);
  scanner.Expect('-');
  const int month = scanner.Number(12);
  scanner.Expect('-');
  const int day = scanner.Number(31);

  std::int64_t time = scanner.Accept('T') || scanner.Accept(' ') ? scanner.TimeOfDay() : 0;
  if (scanner.Accept('+')) {
    // An offset ahead of UTC is taken away: 12:00+02:00 is 10:00 UTC. The time may fall below
    // zero, which moves the date back, so the sum is checked below.
    time -= scanner.TimeOfDay();
  } else if (scanner.Accept('-')) {
    time += scanner.TimeOfDay();
  } else {
    scanner.Accept('Z');
  }

  const auto midnight = TicksAtMidnight(year, month, day);
  if (!scanner.Succeeded() || !midnight || !IsInCalendar(*midnight + time)) {
    return std::nullopt;
  }
  return DateTime(*midnight + time);
}

std::string DateTime::ToString() const {
  auto text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
  if (const auto fraction = ticks % TimeSpan::TicksPerSecond) {
    text += fmt::format(".{:0{}}", fraction, FractionDigits);
    // The fraction is not zero, so a digit always stays after the point: ".2500000" becomes ".25".
    text.erase(text.find_last_not_of('0') + 1);
  }
  return text + 'Z';
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
  const std::string terminated(text);
  int month = 0;
  int day = 0;
  int year = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  char end = 0;
  // The last %c matches only when something follows the seconds, which makes the count 7; exactly
  // 6 means that nothing was left over.
  if (std::sscanf(terminated.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &month, &day, &year, &hour, &minute, &second,
                  &end) != 6) {
    return std::nullopt;
  }
  // The calendar checks the date; the time of day is checked here, as adding it would carry over into the next day.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  try {
    return FromDate(year, month, day, hour, minute, second);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

std::string DateTime::ToInvariantString() const {
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", Month(), Day(), Year(), Hour(), Minute(), Second());
}

std::int64_t DateTime::ToUnixSeconds() const {
  // Dividing before subtracting keeps both sides from being negative, so times before 1970 round
  // down: half a second before it gives -1, not 0.
  return ticks / TimeSpan::TicksPerSecond - UnixEpoch().ticks / TimeSpan::TicksPerSecond;
}

std::int64_t DateTime::ToUnixMilliseconds() const {
  return ticks / TimeSpan::TicksPerMillisecond - UnixEpoch().ticks / TimeSpan::TicksPerMillisecond;
}

int DateTime::Year() const {
  return static_cast<int>(CalendarDate(*this).year());
}

int DateTime::Month() const {
  return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).month()));
}

int DateTime::Day() const {
  return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).day()));
}

DayOfWeek DateTime::DayOfWeek() const {
  // The calendar begins on a Monday.
  return static_cast<Tavrin::DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::operator+(TimeSpan span) const {
  std::int64_t sum = 0;
  // An overflowing sum becomes -1, which FromTicks refuses, so it throws like any other sum
  // outside the calendar.
  return FromTicks(__builtin_add_overflow(ticks, span.Ticks(), &sum) ? -1 : sum);
}

}  // namespace Tavrin
