/*
 * Reads the kernel's boot-time clock as whole milliseconds, falling back to the system clock when
 * that reading is not positive.
 */
#include "kernel/time/monotonic_clock.h"

#include <time.h>

#include "base/clock.h"
#include "base/date_time.h"

namespace Tavrin {

std::int64_t BootTimeClock::ReadBootTime() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
    return 0;
  }
  // Cuts the remainder: 2 s and 1,999,999 ns give 2001.
  return (static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec) / 1'000'000;
}

std::int64_t BootTimeClock::MonotonicMilliseconds() const {
  const std::int64_t bootTime = ReadBootTime();
  if (bootTime > 0) {
    return bootTime;
  }
  return SystemClock().UtcNow().Ticks() / TimeSpan::TicksPerMillisecond;
}

}  // namespace Tavrin
