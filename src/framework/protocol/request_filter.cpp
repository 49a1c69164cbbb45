/*
 * Spots repeats by hashing action, second and contents into one key, and looking it up among the
 * latest keys.
 */
#include "framework/protocol/request_filter.h"

#include <algorithm>
#include <functional>

namespace Tavrin {

std::optional<std::size_t> RequestContentFilter::Admit(ActionId action, const std::string& request) {
  // Seconds are fixed slots: 1999 ms falls in 1 and 2000 ms in 2, so equal requests either side of
  // that edge both pass.
  const std::int64_t bucket = clock.UtcNow().ToUnixMilliseconds() / (Period.Ticks() / TimeSpan::TicksPerMillisecond);
  const std::size_t key =
      std::hash<std::string>()(std::to_string(action) + ":" + std::to_string(bucket) + ":" + request);
  if (std::ranges::find(remembered, key) != remembered.end()) {
    return std::nullopt;
  }
  remembered.push_back(key);
  if (remembered.size() > Capacity) {
    remembered.pop_front();
  }
  return key;
}

void RequestContentFilter::Forget(std::size_t key) {
  // The key may be gone already, pushed out by ten later requests.
  if (const auto found = std::ranges::find(remembered, key); found != remembered.end()) {
    remembered.erase(found);
  }
}

}  // namespace Tavrin
