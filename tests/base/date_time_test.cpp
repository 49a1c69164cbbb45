/*
 * Runs tables of texts through the readers and writers of DateTime, then checks its calendar
 * limits and the text of TimeSpan. A table row pairs an input with the text it is written back as,
 * so it tests both directions at once.
 */
#include "base/date_time.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace Tavrin {
namespace {

using TextCases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Each text read and written again, or "invalid" where it is refused.
template <typename Read, typename Write>
void ExpectReadAndWritten(TextCases cases, Read read, Write write) {
  for (const auto& [text, expected] : cases) {
    const auto moment = read(text);
    EXPECT_EQ(moment ? write(*moment) : "invalid", expected) << text;
  }
}

// A text without an offset is taken as UTC, and an offset is worked into the result: 01:30 at
// +02:00 is 23:30 of the day before, here in the previous year. Trailing zeros of the fraction are
// dropped, so .120 becomes .12. The first moment of year 1 at +01:00 would lie before the calendar
// begins and is refused.
TEST(DateTime, ReadsAndWritesIsoText) {
  const TextCases cases = {
      {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z"},
      {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z"},
      {"2028-02-29", "2028-02-29T00:00:00Z"},
      {"2027-01-01T01:30:00.120+02:00", "2026-12-31T23:30:00.12Z"},
      {"2027-02-29", "invalid"},
      {"2027-01-01T24:00:00", "invalid"},
      {"2027-01-01T10:00:00Zx", "invalid"},
      {"0001-01-01T00:00:00+01:00", "invalid"},
      {"99999999999-01-01", "invalid"},
  };
  ExpectReadAndWritten(cases, DateTime::Parse, [](const DateTime& moment) { return moment.ToString(); });
}

// The month comes first, as 12/31 shows. One digit is accepted for month, day or hour and written
// as two, but three digits are refused.
TEST(DateTime, ReadsAndWritesInvariantText) {
  const TextCases cases = {
      {"01/04/2027 21:05:09", "01/04/2027 21:05:09"},
      {"12/31/9999 23:59:59", "12/31/9999 23:59:59"},
      {"1/4/2027 1:05:09", "01/04/2027 01:05:09"},
      {"02/31/2027 10:00:00", "invalid"},
      {"01/04/2027 24:00:00", "invalid"},
      {"01/04/2027 23:60:00", "invalid"},
      {"01/04/2027 -1:00:00", "invalid"},
      {"01/04/2027 21:05:09 PM", "invalid"},
      {"001/04/2027 21:05:09", "invalid"},
      {"2027-01-04", "invalid"},
      {"", "invalid"},
  };
  ExpectReadAndWritten(cases, DateTime::ParseInvariant,
                       [](const DateTime& moment) { return moment.ToInvariantString(); });
}

TEST(DateTime, AgreesWithTheUnixCalendarAndStaysInsideItsOwn) {
  const auto moment = DateTime::FromUnixMilliseconds(1'799'064'000'001);

  EXPECT_EQ(moment.ToString(), "2027-01-04T12:00:00.001Z");
  EXPECT_EQ(moment.ToUnixMilliseconds(), 1'799'064'000'001);
  EXPECT_EQ(moment.DayOfWeek(), DayOfWeek::Monday);
  EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
  // No integer holds 1e300 days, and converting such a double to one is undefined in C++, so the
  // range has to be checked before any conversion.
  EXPECT_THROW(moment.AddDays(1e300), std::out_of_range);
}

TEST(TimeSpan, RoundTripsItsText) {
  // A dot before the hours ends the days, one after the seconds starts a fraction of seven digits;
  // so 1.02:00:00 is 24 + 2 = 26 hours.
  for (const std::string_view text : {"00:00:00", "1.02:03:04", "-00:00:01.5000000"}) {
    EXPECT_EQ(TimeSpan::Parse(text).value().ToString(), text);
  }
  EXPECT_EQ(TimeSpan::Parse("1.02:00:00"), TimeSpan::FromHours(26));
}

}  // namespace
}  // namespace Tavrin
