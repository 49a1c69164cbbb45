// Clocks that follow the game server's clock rather than the device's. After every request the communication layer
// hands the clock the four timestamps of the exchange; SynchronizedTime3, the one the game registers, adopts the
// server's time once and then runs on the monotonic clock, while the other two correct themselves at every exchange by
// a trimmed mean of the last 20 measured offsets.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "base/clock.h"
#include "kernel/time/monotonic_clock.h"
#include "kernel/time/unix_time.h"

namespace Tavrin {

// The four timestamps of one request: sent and received by the client, received and answered by the server.
struct TimeSynchronizationPacket {
  UnixTimestamp T1;
  UnixTimestamp T2;
  UnixTimestamp T3;
  UnixTimestamp T4;

  // Half the round trip less the server's time, to the nearest millisecond, halves away from zero.
  TimeSpan NetworkDelay() const;
  // How far the client's clock is ahead of the server's. These three throw std::out_of_range for timestamps outside
  // the calendar.
  TimeSpan ClientOffset() const;
  DateTime ServerResponseTime() const { return FromUnixTimeMs(T3.Milliseconds()); }
  DateTime ClientReceiveTime() const { return FromUnixTimeMs(T4.Milliseconds()); }
};

// The mean of the last offsets, leaving out the first smallest and the first largest of them once there are five.
class TimeSynchronization {
 public:
  // Throws std::out_of_range for fewer than one.
  explicit TimeSynchronization(int maxOffsets);

  void SynchronizeTime(const TimeSynchronizationPacket& packet) { SynchronizeTime(packet.ClientOffset()); }
  void SynchronizeTime(TimeSpan clientOffset);

  int CountOfOffsets() const;
  TimeSpan LastAverageOffset() const { return TimeSpan::FromTicks(averageTicks.load()); }

 private:
  const std::size_t maxOffsets;
  mutable std::mutex mutex;
  std::deque<TimeSpan> offsets;
  std::atomic<std::int64_t> averageTicks = 0;
};

class ITimeSynchronized : public ITime {
 public:
  virtual void SynchronizeTime(const TimeSynchronizationPacket& synchronizationPacket) = 0;
  virtual void SynchronizeTime(TimeSpan clientOffset) = 0;
};

// The device's clock less the mean offset.
class SynchronizedTime final : public ITimeSynchronized {
 public:
  explicit SynchronizedTime(const IClock& device) : clock(device) {}

  DateTime UtcNow() const override { return clock.UtcNow() - ntp.LastAverageOffset(); }
  UnixTimestamp Now() const override { return UnixTimestamp(UtcNow()); }
  void SynchronizeTime(const TimeSynchronizationPacket& packet) override { ntp.SynchronizeTime(packet); }
  void SynchronizeTime(TimeSpan clientOffset) override { ntp.SynchronizeTime(clientOffset); }

 private:
  const IClock& clock;
  TimeSynchronization ntp{20};
};

// The device's time at construction, moved on by the monotonic clock, less the mean offset.
class SynchronizedTime2 final : public ITimeSynchronized {
 public:
  SynchronizedTime2(const IClock& device, const IMonotonicClock& monotonicClock)
      : monotonic(monotonicClock),
        epochTimestamp(device.UtcNow()),
        startMilliseconds(monotonic.MonotonicMilliseconds()) {}

  DateTime UtcNow() const override {
    return epochTimestamp +
           TimeSpan::FromTicks((monotonic.MonotonicMilliseconds() - startMilliseconds) *
                               TimeSpan::TicksPerMillisecond) -
           ntp.LastAverageOffset();
  }
  UnixTimestamp Now() const override { return UnixTimestamp(UtcNow()); }
  void SynchronizeTime(const TimeSynchronizationPacket& packet) override { ntp.SynchronizeTime(packet); }
  void SynchronizeTime(TimeSpan clientOffset) override { ntp.SynchronizeTime(clientOffset); }

 private:
  const IMonotonicClock& monotonic;
  const DateTime epochTimestamp;
  const std::int64_t startMilliseconds;
  TimeSynchronization ntp{20};
};

// Adopts the server's time at the first synchronisation, of either form, and ignores every later one. Until then it
// reads the device's time at construction moved on by the monotonic clock; changes of the device's clock are not
// followed.
class SynchronizedTime3 final : public ITimeSynchronized {
 public:
  SynchronizedTime3(const IClock& device, const IMonotonicClock& monotonicClock);

  DateTime UtcNow() const override;
  UnixTimestamp Now() const override { return UnixTimestamp(UtcNow()); }
  void SynchronizeTime(const TimeSynchronizationPacket& packet) override;
  void SynchronizeTime(TimeSpan clientOffset) override;

  bool IsInitialized() const { return initialized.load(std::memory_order_acquire); }

 private:
  struct Reference {
    DateTime ServerTime;
    std::int64_t MonotonicMilliseconds = 0;
  };

  // Computes the whole reference before anything is stored, so a failure leaves the clock as it was.
  template <typename MakeServerTime>
  void Adopt(MakeServerTime serverTime);

  const IClock& clock;
  const IMonotonicClock& monotonic;
  const Reference constructed;
  // Written once, before `initialized` is published.
  Reference adopted;
  std::atomic<bool> initialized = false;
  std::mutex adopting;
};

// A running average: the mean of the first `windowSize` samples, then each new one weighs 1 / windowSize.
class MovingAverage {
 public:
  // Throws std::out_of_range for a window below one.
  explicit MovingAverage(int averageWindowSize);

  float AddSample(double sample);
  float CurrentAverage() const { return average.load(std::memory_order_acquire); }
  std::uint64_t SampleCount() const { return sampleCounter.load(); }

 private:
  const int windowSize;
  std::mutex calculationLock;
  int rampUpCounter = 0;
  std::atomic<std::uint64_t> sampleCounter = 0;
  std::atomic<float> average = 0;
};

}  // namespace Tavrin
