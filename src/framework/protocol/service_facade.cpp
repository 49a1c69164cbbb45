/*
 * Decides whether a request repeats a recent one, by reducing its kind to a 32-bit hash and
 * searching a short queue of earlier hashes. The send methods call KindHash and then IsDuplicate,
 * and only for filtered requests, so unfiltered ones leave no trace in the queue.
 */
#include "framework/protocol/service_facade.h"

#include <algorithm>

namespace Tavrin {
namespace {

std::int32_t Combine(std::uint64_t left, std::uint64_t right) {
  const std::uint64_t mixed = left ^ (right + 0x9E3779B97F4A7C15ULL + (left << 6) + (left >> 2));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(mixed ^ (mixed >> 32)));
}

}  // namespace

AServiceFacade::AServiceFacade(ClientServices services, DuplicateFilterSettings filterSettings,
                               RetrySendingSettings retrySettings)
    : services(std::move(services)), filterSettings(filterSettings), retrySettings(retrySettings) {}

std::int32_t AServiceFacade::KindHash(ServiceId service, ActionId action, const std::type_info& request,
                                      const std::type_info& response) {
  // Service 3 with action 5 gives 3 * 256 + 5 = 773.
  const std::uint64_t ids = (static_cast<std::uint64_t>(service) << 8) | action;
  return Combine(Combine(ids, request.hash_code()), response.hash_code());
}

bool AServiceFacade::IsDuplicate(std::int32_t kind) {
  std::int32_t remembered = kind;
  if (filterSettings.FilterPeriod) {
    const std::int64_t now = services.Clock.UtcNow().ToUnixMilliseconds();
    const std::int64_t period = filterSettings.FilterPeriod->Ticks() / TimeSpan::TicksPerMillisecond;
    // With a period of 2000 ms, 5999 falls in bucket 2 and 6000 in bucket 3. A period under one
    // millisecond becomes 0 and would divide by zero, so it shares one bucket.
    const std::int64_t bucket = period == 0 ? 0 : now / period;
    remembered = Combine(static_cast<std::uint32_t>(kind), static_cast<std::uint64_t>(bucket));
  }
  const bool duplicate = std::ranges::find(filterHashCache, remembered) != filterHashCache.end();
  // Refused requests are recorded too, and push older hashes out.
  filterHashCache.push_back(remembered);
  if (static_cast<int>(filterHashCache.size()) > filterSettings.HashCacheCapacity) {
    filterHashCache.pop_front();
  }
  return duplicate;
}

}  // namespace Tavrin
