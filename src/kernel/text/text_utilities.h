// Small helpers for the library's texts and times: a text hash that stays the same from run to run, comparisons, and
// the compact texts in which dates and time spans appear in logs and dumps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "base/date_time.h"

namespace Tavrin {

enum class TimePrecision { Auto = 0, Full = 1, Seconds = 2, Minutes = 3, Date = 4 };
BOOST_DESCRIBE_ENUM(TimePrecision, Auto, Full, Seconds, Minutes, Date)

// A 32-bit hash over the text's UTF-16 units, lower-cased first when asked (letters of ASCII only). Empty gives 0.
std::int32_t TextHash(std::string_view text, bool toLower = true);

// Ordinal equality, ignoring the case of ASCII letters when asked.
bool TextEquals(std::string_view first, std::string_view second, bool ignoreCase = true);

// Whether the text holds any of the items, ignoring case. The items must not be empty.
bool ContainsAny(std::string_view text, std::span<const std::string> items);

// Midnight of 2000-01-01, from which the caches count their seconds, and the ends of the range a date may mean.
DateTime MillenniumStart();
DateTime LastDate();

// The first and last moments a DateTime can hold, the Unix epoch and the last date stand for "not set".
bool IsUndefined(DateTime moment);
bool IsUndefined(TimeSpan span);

// Whether at least `interval` has passed since `moment`. The earliest moment answers `!minValueIsFalse`.
bool IsOver(DateTime moment, TimeSpan interval, DateTime now, bool minValueIsFalse = true);

// Whole milliseconds from `moment` to `now`, cut toward zero.
std::int64_t ToDurationMilliseconds(DateTime moment, DateTime now);

// "yyyy-MM-ddTHH:mm:ss.fff", shortened as the precision allows; Auto leaves out what is zero.
std::string FormatDateTime(DateTime moment, TimePrecision precision = TimePrecision::Auto);

// "[-][dd.]hh:mm[:ss[.fff]]", or "0" for a span without a millisecond in it.
std::string FormatTimeSpan(TimeSpan span, TimePrecision precision = TimePrecision::Auto);

// The time of day on this machine's clock as "HH:mm:ss.ffff", the milliseconds with four digits, as log lines show it.
std::string FormatLocalTimeOfDay(DateTime moment);

// Wraps the text in the rich-text colour tags, inside bold tags when asked. An empty text or colour changes nothing.
std::string Colour(std::string_view text, std::string_view colour, bool bold = false);

// Appends the text with each brace doubled, for an output that reads braces as a pattern; the second form also turns
// each line break into a space.
void AppendEscapingBraces(std::string& builder, std::string_view text);
void AppendEscapingBracesAndNewlines(std::string& builder, std::string_view text);

}  // namespace Tavrin
