// The wall clock, behind an interface so that tests and lumex-drive can run on one of their own.
#pragma once

#include <atomic>

#include "base/date_time.h"

namespace Tavrin {

class IClock {
 public:
  virtual ~IClock() = default;

  virtual DateTime UtcNow() const = 0;
};

class SystemClock final : public IClock {
 public:
  DateTime UtcNow() const override;
};

// Stands still until it is moved. Any thread may read it.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(DateTime start = DateTime::FromDate(2027, 1, 4, 12)) : now(start) {}

  DateTime UtcNow() const override { return now; }
  void Set(DateTime moment) { now = moment; }
  void Advance(TimeSpan span) { now = UtcNow() + span; }

 private:
  std::atomic<DateTime> now;
};

}  // namespace Tavrin
