// A clock that only moves forward and keeps counting while the device sleeps, for measuring spans of time such as the
// age of a synchronisation with the server. Only differences between two readings mean anything.
#pragma once

#include <atomic>
#include <cstdint>

namespace Tavrin {

class IMonotonicClock {
 public:
  virtual ~IMonotonicClock() = default;

  virtual std::int64_t MonotonicMilliseconds() const = 0;
};

// The operating system's boot-time clock; when it cannot be read, the wall clock in milliseconds since the year 1.
class BootTimeClock final : public IMonotonicClock {
 public:
  std::int64_t MonotonicMilliseconds() const override;

  // The boot-time reading alone: zero or below when it cannot be had.
  static std::int64_t ReadBootTime();
};

// Moves only when told to, for tests and replays.
class ManualMonotonicClock final : public IMonotonicClock {
 public:
  explicit ManualMonotonicClock(std::int64_t start = 1'000) : now(start) {}

  std::int64_t MonotonicMilliseconds() const override { return now.load(); }
  void Advance(std::int64_t milliseconds) { now.fetch_add(milliseconds); }

 private:
  std::atomic<std::int64_t> now;
};

}  // namespace Tavrin
