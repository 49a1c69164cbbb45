#include "kernel/collections/cache.h"

#include "kernel/app/application_error.h"
#include "kernel/async/scheduler.h"
#include "kernel/registry/instance_provider.h"

namespace Tavrin {
namespace {

struct DefaultCache {
  std::mutex Mutex;
  std::weak_ptr<CustomCache> Reference;
};

DefaultCache& Default() {
  static auto* held = new DefaultCache;
  return *held;
}

}  // namespace

CacheTable& CacheFactory::Caches() {
  static auto* caches = new CacheTable;
  return *caches;
}

std::shared_ptr<CustomCache> CacheHelper::Cache() {
  auto& held = Default();
  if (auto cache = held.Reference.lock()) {
    return cache;
  }
  const std::scoped_lock lock(held.Mutex);
  if (auto cache = held.Reference.lock()) {
    return cache;
  }
  if (!InstanceProvider::IsReady()) {
    throw ApplicationError("Cannot create 'CustomCache' instance before Application.OnPrepare() is not done!");
  }
  auto cache = InstanceProvider::Get<CustomCache>();
  held.Reference = cache;
  cache->Initialize(Scheduler::Default().get());
  CacheFactory::Caches().Add(cache->Name(), cache);
  return cache;
}

void CacheHelper::Add(const std::string& key, std::any value) {
  Cache()->Add(key, std::move(value), TimeSpan::Zero(), CacheExpiration::None);
}

void CacheHelper::Destroy() {
  auto& held = Default();
  const std::scoped_lock lock(held.Mutex);
  held.Reference.reset();
}

std::int32_t CacheSeconds(DateTime utc) {
  static const DateTime Millennium = DateTime::FromDate(2000, 1, 1);
  return static_cast<std::int32_t>((utc - Millennium).Ticks() / TimeSpan::TicksPerSecond);
}

}  // namespace Tavrin
