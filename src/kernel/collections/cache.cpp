/*
 * Hands out the default cache, fetched and initialised on first use and held weakly, and converts
 * times to cache seconds.
 */
#include "kernel/collections/cache.h"

#include "kernel/app/application_error.h"
#include "kernel/async/scheduler.h"
#include "kernel/async/weak_default.h"
#include "kernel/registry/instance_provider.h"

namespace Tavrin {
namespace {

WeakDefault<CustomCache>& Default() {
  static auto* held = new WeakDefault<CustomCache>;
  return *held;
}

}  // namespace

CacheTable& CacheFactory::Caches() {
  static auto* caches = new CacheTable;
  return *caches;
}

std::shared_ptr<CustomCache> CacheHelper::Cache() {
  return Default().GetOrMake([] {
    if (!InstanceProvider::IsReady()) {
      throw ApplicationError("Cannot create 'CustomCache' instance before Application.OnPrepare() is not done!");
    }
    auto cache = InstanceProvider::Get<CustomCache>();
    // The expiry queue is built before the cache is published by name; a throw at any step leaves
    // no cache held.
    cache->Initialize(Scheduler::Default().get());
    CacheFactory::Caches().Add(cache->Name(), cache);
    return cache;
  });
}

void CacheHelper::Add(const std::string& key, std::any value) {
  // Mode None skips the check for a positive interval, so zero is accepted.
  Cache()->Add(key, std::move(value), TimeSpan::Zero(), CacheExpiration::None);
}

void CacheHelper::Destroy() {
  Default().Reset();
}

std::int32_t CacheSeconds(DateTime utc) {
  static const DateTime Millennium = DateTime::FromDate(2000, 1, 1);
  // One minute past midnight on 2000-01-01 gives 60.
  return static_cast<std::int32_t>((utc - Millennium).Ticks() / TimeSpan::TicksPerSecond);
}

}  // namespace Tavrin
