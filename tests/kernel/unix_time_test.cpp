/*
 * Checks the conversion between moments and whole milliseconds since the Unix epoch, the timestamp
 * type built on it, and the clocks that return both forms. Moments are counted in ticks, 10,000 to
 * the millisecond, and whatever lies below a millisecond is rounded down.
 */
#include "kernel/time/unix_time.h"

#include <unordered_set>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

const DateTime Epoch = DateTime::UnixEpoch();

TEST(UnixTime, RoundsDownToWholeMillisecondsOnBothSidesOfTheEpoch) {
  EXPECT_EQ(ToUnixTimeMs(Epoch + TimeSpan::FromTicks(5'000)), 0);
  // Half a millisecond before the epoch gives -1, since rounding goes down and not toward zero.
  EXPECT_EQ(ToUnixTimeMs(Epoch - TimeSpan::FromTicks(5'000)), -1);
  EXPECT_EQ(ToUnixTimeMs(DateTime::MinValue()), -62'135'596'800'000);
  EXPECT_EQ(FromUnixTimeMs(0), Epoch);
  EXPECT_EQ(FromUnixTimeMs(-1), DateTime::FromDate(1969, 12, 31, 23, 59, 59).AddMilliseconds(999));
  // Both bounds are exact: one millisecond before the first moment of year 1 or after the last of
  // year 9999 is refused.
  EXPECT_THROW(FromUnixTimeMs(-62'135'596'800'001), std::out_of_range);
  EXPECT_THROW(FromUnixTimeMs(253'402'300'800'000), std::out_of_range);
  EXPECT_NO_THROW(FromUnixTimeMs(253'402'300'799'999));
}

TEST(UnixTime, TimestampsCompareWithEveryMomentOfTheirMillisecond) {
  const UnixTimestamp second(1'000);
  EXPECT_TRUE(second == Epoch.AddSeconds(1));
  // Millisecond 1000 spans ticks 10,000,000 to 10,009,999, and the next tick belongs to
  // millisecond 1001.
  EXPECT_TRUE(second == Epoch + TimeSpan::FromTicks(10'009'999));
  EXPECT_FALSE(second == Epoch + TimeSpan::FromTicks(10'010'000));
  EXPECT_TRUE(second > Epoch.AddMilliseconds(999));
  EXPECT_TRUE(UnixTimestamp(-5) < UnixTimestamp::UnixEpoch());
  EXPECT_EQ(UnixTimestamp(Epoch.AddMilliseconds(1.5)).Milliseconds(), 1);
}

TEST(UnixTime, HashesFoldTheHighHalfIntoTheLow) {
  // The halves are combined by exclusive or: 1 ^ 3 = 2, and for -1 two equal halves cancel to 0.
  EXPECT_EQ(UnixTimestamp(0x0000'0001'0000'0003).GetHashCode(), 2);
  EXPECT_EQ(UnixTimestamp(-1).GetHashCode(), 0);
  const std::unordered_set<UnixTimestamp> set{UnixTimestamp(1), UnixTimestamp(1), UnixTimestamp(2)};
  EXPECT_EQ(set.size(), 2u);
}

TEST(UnixTime, PrintsTheCountAndTheMoment) {
  EXPECT_EQ(UnixTimestamp::UnixEpoch().ToString(), "0 (01/01/1970 00:00:00)");
  // The month is printed first, so this is 4 January, and the 123 ms show only in the count.
  EXPECT_EQ(UnixTimestamp(1'799'064'000'123).ToString(), "1799064000123 (01/04/2027 12:00:00)");
}

TEST(UnixTime, StaticTimeKeepsWholeMilliseconds) {
  StaticTime time;
  EXPECT_EQ(time.Now(), UnixTimestamp::UnixEpoch());
  EXPECT_EQ(time.UtcNow(), Epoch);

  // 9,000 ticks are 0.9 ms and are dropped when the time is set.
  time.Set(DateTime::FromDate(2027, 1, 4, 10) + TimeSpan::FromTicks(9'000));
  EXPECT_EQ(time.UtcNow(), DateTime::FromDate(2027, 1, 4, 10));
  time.Set(UnixTimestamp(42));
  EXPECT_EQ(time.Now().Milliseconds(), 42);
}

TEST(UnixTime, SystemTimeReadsTheMachinesClock) {
  const SystemTime time;
  const auto before = SystemClock().UtcNow();
  const auto reading = time.UtcNow();
  const auto now = time.Now();
  EXPECT_LE(before, reading);
  // The reading is cut to milliseconds before comparing, because the timestamp it is held against
  // has no finer part.
  EXPECT_LE(UnixTimestamp(reading), now);
}

}  // namespace
}  // namespace Tavrin
