#include "base/clock.h"

#include <chrono>

namespace Tavrin {

DateTime SystemClock::UtcNow() const {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
  const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime::UnixEpoch() + TimeSpan::FromTicks(sinceEpoch.count());
}

}  // namespace Tavrin
