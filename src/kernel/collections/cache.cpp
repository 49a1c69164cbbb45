#include "kernel/collections/cache.h"

namespace Tavrin {

std::int32_t CacheSeconds(DateTime utc) {
  static const DateTime Millennium = DateTime::FromDate(2000, 1, 1);
  return static_cast<std::int32_t>((utc - Millennium).Ticks() / TimeSpan::TicksPerSecond);
}

}  // namespace Tavrin
