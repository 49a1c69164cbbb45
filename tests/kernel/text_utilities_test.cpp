/*
 * Checks the helpers that hash, compare, format and mark up text, together with those that judge
 * moments and spans. The formatting tests run through tables of value, precision and expected
 * text. Automatic precision drops parts that carry no information, while a named precision cuts or
 * pads to a fixed form.
 */
#include "kernel/text/text_utilities.h"

#include <gmock/gmock.h>

#include "kernel/app/application_error.h"

namespace Tavrin {
namespace {

TEST(TextUtilities, HashIsStableAndIgnoresCaseWhenAsked) {
  // Expecting a literal pins the hash across runs and builds. Case is folded by default, so abc
  // and ABC share it, and passing false separates them.
  EXPECT_EQ(TextHash("abc"), 536991770);
  EXPECT_EQ(TextHash("ABC"), 536991770);
  EXPECT_NE(TextHash("ABC", false), 536991770);
  EXPECT_EQ(TextHash(""), 0);
  // One or two letters feed one word into the first accumulator alone.
  EXPECT_EQ(TextHash("a"), static_cast<std::int32_t>(((352654597u << 5) + 352654597u + (352654597u >> 27)) ^ 97u) +
                               static_cast<std::int32_t>(352654597u * 1566083941u));
}

TEST(TextUtilities, ContainsAnyIgnoresCaseAndNeedsItems) {
  const std::vector<std::string> items = {"xx", "LL"};
  // "LL" is found as the "ll" in Hello. An empty text merely yields false, whereas an empty list
  // of items is an error.
  EXPECT_TRUE(ContainsAny("Hello", items));
  EXPECT_FALSE(ContainsAny("", items));
  EXPECT_THROW(ContainsAny("Hello", {}), ArgumentNullError);
}

TEST(TextUtilities, DateTimeTextShortensAsThePrecisionAllows) {
  const auto day = DateTime::FromDate(2024, 3, 5);
  struct Case {
    DateTime Moment;
    TimePrecision Precision;
    std::string Text;
  };
  // With Auto, midnight leaves the date alone, a whole minute drops the seconds, and milliseconds
  // appear only when they are not zero. 14 * 60 + 30 minutes is 14:30.
  const Case cases[] = {
      {day, TimePrecision::Auto, "2024-03-05"},
      {day.AddMinutes(14 * 60 + 30), TimePrecision::Auto, "2024-03-05T14:30"},
      {day.AddMilliseconds(250), TimePrecision::Auto, "2024-03-05T00:00:00.250"},
      {day.AddSeconds(7), TimePrecision::Auto, "2024-03-05T00:00:07"},
      {day.AddSeconds(7), TimePrecision::Date, "2024-03-05"},
      {day, TimePrecision::Full, "2024-03-05T00:00:00.000"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(FormatDateTime(entry.Moment, entry.Precision), entry.Text);
  }
  // 9 is not an enumerator, and such a value is refused rather than treated as Auto.
  EXPECT_THROW(FormatDateTime(day, static_cast<TimePrecision>(9)), NotSupportedError);
}

TEST(TextUtilities, TimeSpanText) {
  struct Case {
    TimeSpan Span;
    TimePrecision Precision;
    std::string Text;
  };
  // 51 hours split into 2 days and 3 hours, and whole days still show their zero time. 500 ticks
  // are less than a millisecond and print as 0. A negative span is written as its size behind a
  // minus sign. 3723 seconds are 01:02:03, from which Minutes drops the 3.
  const Case cases[] = {
      {TimeSpan::FromMinutes(90), TimePrecision::Auto, "01:30:00"},
      {TimeSpan::FromSeconds(1.5), TimePrecision::Auto, "00:00:01.500"},
      {TimeSpan::FromHours(51), TimePrecision::Auto, "02.03:00:00"},
      {TimeSpan::FromDays(2), TimePrecision::Auto, "02.00:00:00"},
      {TimeSpan::FromTicks(500), TimePrecision::Auto, "0"},
      {TimeSpan::FromSeconds(-90), TimePrecision::Auto, "-00:01:30"},
      {TimeSpan::FromSeconds(3723), TimePrecision::Minutes, "01:02"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(FormatTimeSpan(entry.Span, entry.Precision), entry.Text);
  }
}

TEST(TextUtilities, UndefinedMomentsAndSpans) {
  EXPECT_TRUE(IsUndefined(DateTime::MinValue()));
  EXPECT_TRUE(IsUndefined(DateTime::UnixEpoch()));
  EXPECT_TRUE(IsUndefined(LastDate()));
  EXPECT_FALSE(IsUndefined(MillenniumStart()));
  EXPECT_TRUE(IsUndefined(TimeSpan::Zero()));
  const auto now = DateTime::FromDate(2027, 1, 4);
  EXPECT_TRUE(IsOver(now.AddHours(-2), TimeSpan::FromHours(1), now));
  // An undefined start counts as not over by default. Passing false turns that check off, so the
  // enormous age of the minimum date decides.
  EXPECT_FALSE(IsOver(DateTime::MinValue(), TimeSpan::FromHours(1), now));
  EXPECT_TRUE(IsOver(DateTime::MinValue(), TimeSpan::FromHours(1), now, false));
  const auto tick = TimeSpan::FromTicks(1);
  // The span is one tick short of 2 ms and is cut toward zero on both sides: 1.9999 gives 1, and
  // -1.9999 gives -1 rather than -2.
  EXPECT_EQ(ToDurationMilliseconds(now - TimeSpan::FromMilliseconds(2) + tick, now), 1);
  EXPECT_EQ(ToDurationMilliseconds(now + TimeSpan::FromMilliseconds(2) - tick, now), -1);
}

TEST(TextUtilities, ColourAndBraces) {
  EXPECT_EQ(Colour("word", "red"), "<color=red>word</color>");
  EXPECT_EQ(Colour("word", "red", true), "<color=red><b>word</b></color>");
  // Empty text gets no tags at all.
  EXPECT_EQ(Colour("", "red"), "");

  std::string plain;
  std::string oneLine;
  AppendEscapingBraces(plain, "{a}\r\n");
  AppendEscapingBracesAndNewlines(oneLine, "{a}\r\n");
  EXPECT_EQ(plain, "{{a}}\r\n");
  // Carriage return and line feed become one space each, hence two spaces at the end.
  EXPECT_EQ(oneLine, "{{a}}  ");
}

}  // namespace
}  // namespace Tavrin
