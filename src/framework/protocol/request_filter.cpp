#include "framework/protocol/request_filter.h"

#include <algorithm>
#include <functional>

namespace Tavrin {

bool RequestContentFilter::IsDuplicate(ActionId action, const std::string& request) {
  const std::int64_t bucket = clock.UtcNow().ToUnixMilliseconds() / (Period.Ticks() / TimeSpan::TicksPerMillisecond);
  const std::size_t key =
      std::hash<std::string>()(std::to_string(action) + ":" + std::to_string(bucket) + ":" + request);
  const bool duplicate = std::ranges::find(remembered, key) != remembered.end();
  remembered.push_back(key);
  if (remembered.size() > Capacity) {
    remembered.pop_front();
  }
  return duplicate;
}

}  // namespace Tavrin
