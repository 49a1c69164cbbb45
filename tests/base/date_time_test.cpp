#include "base/date_time.h"

#include <gtest/gtest.h>

namespace Tavrin {
namespace {

TEST(DateTime, ReadsAndWritesIsoText) {
  const std::pair<std::string_view, std::string_view> cases[] = {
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
  for (const auto& [text, expected] : cases) {
    const auto moment = DateTime::Parse(text);
    EXPECT_EQ(moment ? moment->ToString() : "invalid", expected) << text;
  }
}

TEST(DateTime, ReadsAndWritesInvariantText) {
  const std::pair<std::string_view, std::string_view> cases[] = {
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
  for (const auto& [text, expected] : cases) {
    const auto moment = DateTime::ParseInvariant(text);
    EXPECT_EQ(moment ? moment->ToInvariantString() : "invalid", expected) << text;
  }
}

TEST(DateTime, AgreesWithTheUnixCalendarAndStaysInsideItsOwn) {
  const auto moment = DateTime::FromUnixMilliseconds(1'799'064'000'001);

  EXPECT_EQ(moment.ToString(), "2027-01-04T12:00:00.001Z");
  EXPECT_EQ(moment.ToUnixMilliseconds(), 1'799'064'000'001);
  EXPECT_EQ(moment.DayOfWeek(), DayOfWeek::Monday);
  EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
  EXPECT_THROW(moment.AddDays(1e300), std::out_of_range);
}

TEST(TimeSpan, RoundTripsItsText) {
  for (const std::string_view text : {"00:00:00", "1.02:03:04", "-00:00:01.5000000"}) {
    EXPECT_EQ(TimeSpan::Parse(text).value().ToString(), text);
  }
  EXPECT_EQ(TimeSpan::Parse("1.02:00:00"), TimeSpan::FromHours(26));
}

}  // namespace
}  // namespace Tavrin
