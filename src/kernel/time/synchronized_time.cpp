/*
 * Turns the timestamps of an exchange with the server into clock corrections. A packet yields an
 * offset, which either joins a window whose trimmed mean is published atomically, or fixes a
 * reference pair of server time and monotonic reading that SynchronizedTime3 extends from then on.
 * That pair is written under a mutex and published through `initialized`, so readers take no lock.
 * The running average at the end is independent of both.
 */
#include "kernel/time/synchronized_time.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Tavrin {

TimeSpan TimeSynchronizationPacket::NetworkDelay() const {
  // With T1 = 1000, T2 = 5040, T3 = 5050 and T4 = 1100 the sum is 90 and the delay 45 ms;
  // ClientOffset then gives 1100 - 5095 = -3995 ms, a client behind the server.
  const std::int64_t sum = T4.Milliseconds() - T1.Milliseconds() - T3.Milliseconds() + T2.Milliseconds();
  return TimeSpan::FromTicks(static_cast<std::int64_t>(std::round(static_cast<double>(sum) * 0.5)) *
                             TimeSpan::TicksPerMillisecond);
}

TimeSpan TimeSynchronizationPacket::ClientOffset() const {
  const TimeSpan delay = NetworkDelay();
  return ClientReceiveTime() - (ServerResponseTime() + delay);
}

// A negative maximum wraps to a huge size here, but the body throws before the object can be used.
TimeSynchronization::TimeSynchronization(int maximum) : maxOffsets(static_cast<std::size_t>(maximum)) {
  if (maximum < 1) {
    throw std::out_of_range("maxOffsets: Must be positive number");
  }
}

void TimeSynchronization::SynchronizeTime(TimeSpan clientOffset) {
  const std::scoped_lock lock(mutex);
  if (offsets.size() >= maxOffsets) {
    offsets.pop_front();
  }
  offsets.push_back(clientOffset);

  // Below five offsets these bounds stay crossed at the extremes, so ordinary offsets match
  // neither and all are averaged.
  auto low = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max());
  auto high = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min());
  if (offsets.size() >= 5) {
    for (const TimeSpan offset : offsets) {
      low = std::min(low, offset);
      high = std::max(high, offset);
    }
  }
  // At most two are left out: the first two, in arrival order, that equal the smallest or the largest.
  std::int64_t sum = 0;
  int skipped = 0;
  int counted = 0;
  for (const TimeSpan offset : offsets) {
    if (skipped <= 1 && (offset == low || offset == high)) {
      ++skipped;
      continue;
    }
    sum += offset.Ticks();
    ++counted;
  }
  if (counted == 0) {
    averageTicks.store(0);
    return;
  }
  // Rounded to the nearest tick, halves to even.
  averageTicks.store(static_cast<std::int64_t>(std::nearbyint(static_cast<double>(sum) / counted)));
}

int TimeSynchronization::CountOfOffsets() const {
  const std::scoped_lock lock(mutex);
  return static_cast<int>(offsets.size());
}

SynchronizedTime3::SynchronizedTime3(const IClock& device, const IMonotonicClock& monotonicClock)
    : clock(device), monotonic(monotonicClock), constructed{device.UtcNow(), monotonicClock.MonotonicMilliseconds()} {}

DateTime SynchronizedTime3::UtcNow() const {
  // The acquire load pairs with the release store in Adopt: whoever sees true also sees `adopted`
  // complete.
  const Reference& reference = initialized.load(std::memory_order_acquire) ? adopted : constructed;
  return reference.ServerTime +
         TimeSpan::FromTicks((monotonic.MonotonicMilliseconds() - reference.MonotonicMilliseconds) *
                             TimeSpan::TicksPerMillisecond);
}

template <typename MakeServerTime>
void SynchronizedTime3::Adopt(MakeServerTime serverTime) {
  const std::scoped_lock lock(adopting);
  // Two threads can both pass the callers' unlocked check, so it is repeated under the mutex; the
  // second one leaves the published reference untouched.
  if (initialized.load(std::memory_order_relaxed)) {
    return;
  }
  const std::int64_t now = monotonic.MonotonicMilliseconds();
  adopted = Reference{serverTime(), now};
  initialized.store(true, std::memory_order_release);
}

void SynchronizedTime3::SynchronizeTime(const TimeSynchronizationPacket& packet) {
  if (IsInitialized()) {
    return;
  }
  // The server's send time plus the device time that passed since the answer arrived.
  Adopt([&] { return packet.ServerResponseTime() + (clock.UtcNow() - packet.ClientReceiveTime()); });
}

void SynchronizedTime3::SynchronizeTime(TimeSpan clientOffset) {
  if (IsInitialized()) {
    return;
  }
  // The offset is client minus server, hence subtracted: a device at 12:00:05 that is 5 s ahead
  // gives 12:00:00.
  Adopt([&] { return clock.UtcNow() - clientOffset; });
}

MovingAverage::MovingAverage(int averageWindowSize) : windowSize(averageWindowSize) {
  if (averageWindowSize < 1) {
    throw std::out_of_range("averageWindowSize: Windows size must positive non-zero number (actual value " +
                            std::to_string(averageWindowSize) + ")");
  }
}

float MovingAverage::AddSample(double sample) {
  const std::scoped_lock lock(calculationLock);
  sampleCounter.fetch_add(1);
  float next = 0;
  if (windowSize == 1) {
    next = static_cast<float>(sample);
  } else {
    // The ramp-up count stops at the window size, which fixes the weight of later samples, while
    // `sampleCounter` goes on.
    if (rampUpCounter < windowSize) {
      ++rampUpCounter;
    }
    const double count = rampUpCounter;
    // With a window of 3, the samples 3, 6, 9, 12 give 3, 4.5, 6 and 8; the first has weight 1, so
    // the initial 0 drops out.
    next = static_cast<float>((count - 1) / count * static_cast<double>(average.load()) + 1 / count * sample);
  }
  average.store(next, std::memory_order_release);
  return next;
}

}  // namespace Tavrin
