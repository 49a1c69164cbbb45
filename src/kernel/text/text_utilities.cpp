/*
 * Hashes, searches and marks up texts, and tests and formats moments and spans. The functions keep
 * no state between calls: the caller passes in the current time or the string to append to. Under
 * TimePrecision::Auto the two formatters first settle on a concrete precision from the value's
 * non-zero parts, then print by it.
 */
#include "kernel/text/text_utilities.h"

#include <ctime>

#include <fmt/format.h>

#include "base/strings.h"
#include "kernel/app/application_error.h"

namespace Tavrin {

std::int32_t TextHash(std::string_view text, bool toLower) {
  if (text.empty()) {
    return 0;
  }
  const auto units = ToUtf16(toLower ? ToLower(text) : std::string(text));
  std::uint32_t accumulators[2] = {352654597u, 352654597u};
  std::size_t word = 0;
  // Takes two UTF-16 units at a time and feeds the pairs to the two accumulators in turn. For
  // "abc" the first gets 'a' | 'b' << 16, the second 'c' with a zero upper half.
  for (std::size_t index = 0; index < units.size(); index += 2, ++word) {
    const std::uint32_t low = units[index];
    const std::uint32_t high = index + 1 < units.size() ? units[index + 1] : 0u;
    auto& accumulator = accumulators[word % 2];
    // The signed cast makes the shift copy the top bit downwards; an unsigned shift would give
    // other hashes once that bit is set.
    const auto shifted = static_cast<std::uint32_t>(static_cast<std::int32_t>(accumulator) >> 27);
    accumulator = ((accumulator << 5) + accumulator + shifted) ^ (low | (high << 16));
  }
  return static_cast<std::int32_t>(accumulators[0] + accumulators[1] * 1566083941u);
}

bool TextEquals(std::string_view first, std::string_view second, bool ignoreCase) {
  return ignoreCase ? EqualsIgnoringCase(first, second) : first == second;
}

bool ContainsAny(std::string_view text, std::span<const std::string> items) {
  if (text.empty()) {
    return false;
  }
  // Checked after the text, so an empty text gives false even with no items, while a non-empty
  // text with none throws.
  if (items.empty()) {
    throw ArgumentNullError("items");
  }
  const auto lowered = ToLower(text);
  for (const auto& item : items) {
    // An empty item is found in any non-empty text.
    if (lowered.find(ToLower(item)) != std::string::npos) {
      return true;
    }
  }
  return false;
}

DateTime MillenniumStart() {
  return DateTime::FromDate(2000, 1, 1);
}

DateTime LastDate() {
  return DateTime::FromDate(9999, 12, 31);
}

bool IsUndefined(DateTime moment) {
  return moment == DateTime::MinValue() || moment == DateTime::MaxValue() || moment == DateTime::UnixEpoch() ||
         moment == LastDate();
}

bool IsUndefined(TimeSpan span) {
  return span == TimeSpan::Zero() || span.Ticks() == std::numeric_limits<std::int64_t>::min();
}

bool IsOver(DateTime moment, TimeSpan interval, DateTime now, bool minValueIsFalse) {
  if (moment == DateTime::MinValue()) {
    return !minValueIsFalse;
  }
  // Reaching the interval exactly counts as over: with 5 seconds, a moment 5 seconds ago gives
  // true.
  return now - moment >= interval;
}

std::int64_t ToDurationMilliseconds(DateTime moment, DateTime now) {
  // Integer division drops the fraction towards zero, and a moment later than now gives a negative
  // result.
  return (now - moment).Ticks() / TimeSpan::TicksPerMillisecond;
}

std::string FormatDateTime(DateTime moment, TimePrecision precision) {
  if (precision == TimePrecision::Auto) {
    // The finest non-zero part decides, so 07:00:30 prints seconds, 07:00:00 stops at "T07:00",
    // and midnight leaves the date alone.
    precision = moment.Millisecond() != 0                    ? TimePrecision::Full
                : moment.Second() != 0                       ? TimePrecision::Seconds
                : moment.Minute() != 0 || moment.Hour() != 0 ? TimePrecision::Minutes
                                                             : TimePrecision::Date;
  }
  const auto date = fmt::format("{:04}-{:02}-{:02}", moment.Year(), moment.Month(), moment.Day());
  switch (precision) {
    case TimePrecision::Full:
      return fmt::format("{}T{:02}:{:02}:{:02}.{:03}", date, moment.Hour(), moment.Minute(), moment.Second(),
                         moment.Millisecond());
    case TimePrecision::Seconds:
      return fmt::format("{}T{:02}:{:02}:{:02}", date, moment.Hour(), moment.Minute(), moment.Second());
    case TimePrecision::Minutes:
      return fmt::format("{}T{:02}:{:02}", date, moment.Hour(), moment.Minute());
    case TimePrecision::Date:
      return date;
    default:
      throw NotSupportedError(fmt::format("Not supported formating for '{}'", static_cast<int>(precision)));
  }
}

std::string FormatTimeSpan(TimeSpan span, TimePrecision precision) {
  if (precision == TimePrecision::Auto) {
    precision = span.Milliseconds() != 0 ? TimePrecision::Full : TimePrecision::Seconds;
    // A span shorter than a millisecond has no part to print, so it is zeroed to come out as "0"
    // instead of "00:00:00".
    if (span.Milliseconds() == 0 && span.Seconds() == 0 && span.Minutes() == 0 && span.Hours() == 0 &&
        span.Days() == 0) {
      span = TimeSpan::Zero();
    }
  }
  if (span == TimeSpan::Zero()) {
    return "0";
  }
  std::string text;
  if (span < TimeSpan::Zero()) {
    text += '-';
    // The sign is already written, so the parts below must be positive; minus 90 seconds becomes
    // "-00:01:30".
    span = -span;
  }
  // Days appear only when there are some: 26 hours print as "01.02:00", followed by the seconds if
  // the precision has them.
  if (span.Days() > 0) {
    text += fmt::format("{:02}.", span.Days());
  }
  text += fmt::format("{:02}:{:02}", span.Hours(), span.Minutes());
  if (precision == TimePrecision::Full || precision == TimePrecision::Seconds) {
    text += fmt::format(":{:02}", span.Seconds());
    if (precision == TimePrecision::Full && span.Milliseconds() > 0) {
      text += fmt::format(".{:03}", span.Milliseconds());
    }
  }
  return text;
}

std::string FormatLocalTimeOfDay(DateTime moment) {
  const std::time_t seconds = moment.ToUnixSeconds();
  std::tm local{};
  // Fills the caller's own struct, unlike localtime, whose shared buffer another thread could
  // overwrite.
  localtime_r(&seconds, &local);
  return fmt::format("{:02}:{:02}:{:02}.{:04}", local.tm_hour, local.tm_min, local.tm_sec, moment.Millisecond());
}

std::string Colour(std::string_view text, std::string_view colour, bool bold) {
  if (text.empty() || colour.empty()) {
    return std::string(text);
  }
  return bold ? fmt::format("<color={}><b>{}</b></color>", colour, text)
              : fmt::format("<color={}>{}</color>", colour, text);
}

void AppendEscapingBraces(std::string& builder, std::string_view text) {
  for (const char character : text) {
    // Doubled braces read as literal ones in a format string: "{0}" becomes "{{0}}".
    if (character == '{' || character == '}') {
      builder += character;
    }
    builder += character;
  }
}

void AppendEscapingBracesAndNewlines(std::string& builder, std::string_view text) {
  for (const char character : text) {
    // Each line-break character becomes its own space, so "\r\n" leaves two.
    if (character == '\n' || character == '\r') {
      builder += ' ';
      continue;
    }
    if (character == '{' || character == '}') {
      builder += character;
    }
    builder += character;
  }
}

}  // namespace Tavrin
