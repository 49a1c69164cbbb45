/*
 * Checks clocks that correct local time with offsets measured against a server, and the averaging
 * behind them. An offset is client time minus server time, so a clock subtracts it: a negative
 * offset moves the reading forward. Manual device and monotonic clocks are advanced separately,
 * which shows which of the two each version follows. The last test covers a moving average that
 * takes plain samples.
 */
#include "kernel/time/synchronized_time.h"

#include <thread>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

TimeSynchronizationPacket Packet(std::int64_t t1, std::int64_t t2, std::int64_t t3, std::int64_t t4) {
  return {UnixTimestamp(t1), UnixTimestamp(t2), UnixTimestamp(t3), UnixTimestamp(t4)};
}

TimeSpan Ms(double count) {
  return TimeSpan::FromMilliseconds(count);
}

TEST(SynchronizedTime, MeasuresTheDelayAndTheOffsetOfAnExchange) {
  // The round trip took 100 ms, of which the server used 20, so one way is (100 - 20) / 2 = 40.
  // The offset is the mean of 1000 - 1500 and 1100 - 1520, that is (-500 - 420) / 2 = -460.
  const auto packet = Packet(1000, 1500, 1520, 1100);
  EXPECT_EQ(packet.NetworkDelay(), Ms(40));
  EXPECT_EQ(packet.ClientOffset(), Ms(-460));
  // Half of 5 ms is 2.5, which is rounded away from zero to whole milliseconds: 3 here, and -3 for
  // the mirrored case.
  EXPECT_EQ(Packet(0, 5, 0, 0).NetworkDelay(), Ms(3));
  EXPECT_EQ(Packet(0, -5, 0, 0).NetworkDelay(), Ms(-3));
  EXPECT_THROW(Packet(0, 0, -70'000'000'000'000, 0).ClientOffset(), std::out_of_range);

  const ManualClock device;
  SynchronizedTime time(device);
  time.SynchronizeTime(packet);
  EXPECT_EQ(time.UtcNow(), device.UtcNow() + Ms(460));
  EXPECT_EQ(time.Now(), UnixTimestamp(device.UtcNow() + Ms(460)));
}

TEST(SynchronizedTime, AveragesTheOffsetsLeavingOutTheFirstExtremes) {
  struct Case {
    std::vector<std::int64_t> Ticks;
    std::int64_t Average;
  };
  const std::int64_t ms = TimeSpan::TicksPerMillisecond;
  // The row with 5, 5, 9, 9, 9 gives 9, where dropping a single lowest and highest value would
  // give about 7.67. The last two rows fix the rounding of half ticks to the even neighbour: 0.5
  // becomes 0 and 1.5 becomes 2.
  for (const auto& test : std::vector<Case>{
           {{10 * ms, 20 * ms, 30 * ms, 40 * ms, 100 * ms}, 30 * ms},
           {{10 * ms, 20 * ms, 30 * ms, 40 * ms}, 25 * ms},
           {{5 * ms, 5 * ms, 9 * ms, 9 * ms, 9 * ms}, 9 * ms},
           {{9 * ms, 5 * ms, 5 * ms, 9 * ms, 7 * ms}, 7 * ms},
           {{0, 1}, 0},
           {{1, 2}, 2},
       }) {
    TimeSynchronization ntp(20);
    for (const auto ticks : test.Ticks) {
      ntp.SynchronizeTime(TimeSpan::FromTicks(ticks));
    }
    EXPECT_EQ(ntp.LastAverageOffset().Ticks(), test.Average) << testing::PrintToString(test.Ticks);
  }

  TimeSynchronization ntp(20);
  // One offset more than the window of 20 holds, so the count must stay at 20.
  for (int index = 0; index < 21; ++index) {
    ntp.SynchronizeTime(Ms(index == 0 ? 1'000'000 : 7));
  }
  EXPECT_EQ(ntp.CountOfOffsets(), 20);
  EXPECT_EQ(ntp.LastAverageOffset(), Ms(7)) << "the first offset was evicted";
  EXPECT_THROW(TimeSynchronization(0), std::out_of_range);
}

TEST(SynchronizedTime, SecondVersionRunsOnTheMonotonicClock) {
  ManualClock device;
  ManualMonotonicClock monotonic;
  SynchronizedTime2 time(device, monotonic);
  const auto start = device.UtcNow();
  device.Advance(TimeSpan::FromHours(5));
  monotonic.Advance(1500);
  time.SynchronizeTime(Ms(500));
  // 1500 ms passed on the monotonic clock, less the offset of 500. The five hours added to the
  // device clock leave no trace.
  EXPECT_EQ(time.UtcNow(), start + Ms(1000));
  EXPECT_EQ(time.Now(), UnixTimestamp(start + Ms(1000)));
}

TEST(SynchronizedTime, ThirdVersionAdoptsTheServersTimeOnce) {
  ManualClock device;
  ManualMonotonicClock monotonic;
  SynchronizedTime3 time(device, monotonic);
  const auto start = device.UtcNow();
  device.Advance(TimeSpan::FromHours(1));
  monotonic.Advance(250);
  EXPECT_EQ(time.UtcNow(), start + Ms(250)) << "the device's clock is not followed";

  const auto answered = UnixTimestamp(device.UtcNow()).Milliseconds();
  device.Advance(Ms(30));
  // The clock takes the server's third stamp, 5,000,010, and adds the 30 ms that the device clock
  // ran since the fourth stamp. Going by the halved offset instead would give 45 ms more.
  time.SynchronizeTime(Packet(answered - 100, 5'000'000, 5'000'010, answered));
  EXPECT_TRUE(time.IsInitialized());
  const auto server = FromUnixTimeMs(5'000'010) + Ms(30);
  EXPECT_EQ(time.UtcNow(), server);

  // Once initialised, the clock ignores further packets and offsets alike, so only the monotonic
  // second below moves it.
  time.SynchronizeTime(Packet(1, 2, 3, 4));
  time.SynchronizeTime(TimeSpan::FromDays(1));
  monotonic.Advance(1000);
  EXPECT_EQ(time.UtcNow(), server + Ms(1000));

  SynchronizedTime3 byOffset(device, monotonic);
  // A packet that fails leaves the clock uninitialised, so the next offset is still accepted.
  EXPECT_THROW(byOffset.SynchronizeTime(Packet(0, 0, -70'000'000'000'000, 0)), std::out_of_range);
  EXPECT_FALSE(byOffset.IsInitialized());
  byOffset.SynchronizeTime(Ms(-200));
  EXPECT_EQ(byOffset.UtcNow(), device.UtcNow() + Ms(200));
}

TEST(SynchronizedTime, ThirdVersionIsReadWhileItSynchronises) {
  ManualClock device;
  ManualMonotonicClock monotonic;
  SynchronizedTime3 time(device, monotonic);
  const auto start = device.UtcNow();
  std::thread reader([&] {
    for (int read = 0; read < 2000; ++read) {
      const auto now = time.UtcNow();
      // Neither manual clock moves, so only the readings from before and after the switch are
      // valid; anything else would be a half-applied update.
      ASSERT_TRUE(now == start || now == start + TimeSpan::FromDays(1));
    }
  });
  time.SynchronizeTime(-TimeSpan::FromDays(1));
  reader.join();
}

TEST(MovingAverage, RampsUpThenWeighsEachSampleByTheWindow) {
  MovingAverage average(3);
  std::vector<float> results;
  for (const double sample : {3.0, 6.0, 9.0, 12.0, 15.0}) {
    results.push_back(average.AddSample(sample));
  }
  // Until three samples are in, the plain mean is returned: 3, 4.5, 6. After that the average
  // moves a third of the way to each sample: 6 + (12 - 6) / 3 = 8, then 8 + (15 - 8) / 3 = 10.33.
  // A true sliding window would give 9 and 12.
  EXPECT_THAT(results, testing::ElementsAre(3.0f, 4.5f, 6.0f, 8.0f, testing::FloatEq(10.333333f)));
  EXPECT_EQ(average.SampleCount(), 5u);
  EXPECT_FLOAT_EQ(average.CurrentAverage(), 10.333333f);

  MovingAverage single(1);
  single.AddSample(4);
  EXPECT_EQ(single.AddSample(7), 7.0f);
  EXPECT_THROW(MovingAverage(0), std::out_of_range);
}

}  // namespace
}  // namespace Tavrin
