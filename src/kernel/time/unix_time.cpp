#include "kernel/time/unix_time.h"

#include <fmt/format.h>

namespace Tavrin {

std::int64_t ToUnixTimeMs(DateTime dateTime) {
  // Tick counts are never negative and the epoch is a whole millisecond, so the division rounds down.
  return dateTime.Ticks() / TimeSpan::TicksPerMillisecond -
         DateTime::UnixEpoch().Ticks() / TimeSpan::TicksPerMillisecond;
}

DateTime FromUnixTimeMs(std::int64_t timestampMs) {
  constexpr std::int64_t Lowest = -DateTime::UnixEpoch().Ticks() / TimeSpan::TicksPerMillisecond;
  constexpr std::int64_t Highest =
      (DateTime::MaxValue().Ticks() - DateTime::UnixEpoch().Ticks()) / TimeSpan::TicksPerMillisecond;
  if (timestampMs < Lowest || timestampMs > Highest) {
    throw std::out_of_range("The Unix time lies outside the calendar");
  }
  return DateTime::FromTicks(DateTime::UnixEpoch().Ticks() + timestampMs * TimeSpan::TicksPerMillisecond);
}

std::string UnixTimestamp::ToString() const {
  return fmt::format("{} ({})", timestamp, ToDateTime().ToInvariantString());
}

}  // namespace Tavrin
