// In-memory caches whose entries fall due after whole seconds. Nothing is tested on access: each cache owns a heap
// queue that the scheduler polls, and a due entry is handed back to the cache, which renews or removes it.
//
// CustomCache, the application's general cache, has text keys that ignore letter case and holds any value; StateCache
// holds the states of pending requests. A value held as a shared_ptr is asked whether it has really expired when it
// is a ICacheable, and is disposed on expiry when it has a Dispose().
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/report.h"
#include "kernel/collections/heap_queue.h"
#include "kernel/collections/sync_table.h"
#include "kernel/text/text_keys.h"

namespace Tavrin {

enum class CacheExpiration { None = 0, Absolute = 1, Sliding = 2 };
enum class CacheEntryReason { Removed = 1, Expired = 2 };

// A value that is asked, when its entry falls due, whether it really goes.
class ICacheable {
 public:
  virtual ~ICacheable() = default;

  virtual bool IsExpired() const = 0;
};

struct CacheOptions {
  bool Enabled = true;
  // Added after an entry's time before it falls due.
  TimeSpan Expiration;
  bool SlidingExpiration = true;
  // Whether values removed on expiry are disposed.
  bool DisposeDisposable = true;
};

// Whole seconds since 2000-01-01 00:00:00 UTC, cut toward zero; positive until 2068.
std::int32_t CacheSeconds(DateTime utc);

// What every cache is to the cache factory.
class ICache {
 public:
  virtual ~ICache() = default;

  virtual const std::string& Name() const = 0;
  virtual std::size_t Count() const = 0;
};

// Caches by name; names ignore letter case.
using CacheTable = SyncTable<std::string, std::shared_ptr<ICache>>;

// Every cache of the process that was registered by name: the default cache and each socket client's. Nothing
// removes them.
class CacheFactory {
 public:
  static CacheTable& Caches();
};

namespace Detail {

template <typename T>
constexpr bool IsSharedPointer = false;
template <typename T>
constexpr bool IsSharedPointer<std::shared_ptr<T>> = true;

// Whether the value answers that it has not expired yet.
template <typename Value>
bool AnswersNotExpired(const Value& value) {
  if constexpr (std::is_same_v<Value, std::any>) {
    const auto* cacheable = std::any_cast<std::shared_ptr<ICacheable>>(&value);
    return cacheable != nullptr && *cacheable && !(*cacheable)->IsExpired();
  } else if constexpr (IsSharedPointer<Value>) {
    if constexpr (std::is_base_of_v<ICacheable, typename Value::element_type>) {
      return value && !value->IsExpired();
    }
  }
  return false;
}

template <typename Value>
void DisposeValue(const Value& value) {
  if constexpr (IsSharedPointer<Value>) {
    if constexpr (requires { value->Dispose(); }) {
      if (value) {
        value->Dispose();
      }
    }
  }
}

}  // namespace Detail

template <typename TKey, typename TValue, typename Hash = DefaultKeyHash<TKey>, typename Equal = DefaultKeyEqual<TKey>>
class Cache final : public ICache,
                    public ISerializable,
                    public std::enable_shared_from_this<Cache<TKey, TValue, Hash, Equal>> {
 public:
  using RemovedHandler = std::function<void(const TKey& key, const TValue& value, CacheEntryReason reason)>;

  // One entry; its heap priority is the cache second at which it falls due.
  class CacheEntry final : public IHeapEntry<std::int32_t> {
   public:
    CacheEntry(TKey key, TValue value, std::int32_t time, CacheExpiration mode, std::int32_t interval,
               RemovedHandler removed)
        : Key(std::move(key)),
          Value(std::move(value)),
          Mode(mode),
          Interval(interval),
          Removed(std::move(removed)),
          accessTime(time + interval) {}

    std::int32_t Priority() const override { return accessTime.load(); }
    bool Canceled() const override { return accessTime.load() < 1; }
    int Position() const override { return position.load(); }
    void SetPosition(int value) override { position.store(value); }

    std::int32_t AccessTime() const { return accessTime.load(); }
    void Cancel() { accessTime.store(-1); }
    void SetAccess(std::int32_t time) { accessTime.store(Mode == CacheExpiration::Sliding ? time + Interval : time); }

    const TKey Key;
    // The rest is guarded by the cache's lock.
    TValue Value;
    CacheExpiration Mode;
    std::int32_t Interval;
    // Called at most once.
    RemovedHandler Removed;
    // Whether the entry has been handed to the queue and not yet come due or been taken back.
    bool Queued = false;

   private:
    std::atomic<std::int32_t> accessTime;
    std::atomic<int> position = -1;
  };

  using EntryPointer = std::shared_ptr<CacheEntry>;

  Cache(std::string cacheName, const IClock& cacheClock) : name(std::move(cacheName)), clock(cacheClock) {
    table.reserve(128);
  }

  Cache(const Cache&) = delete;
  Cache& operator=(const Cache&) = delete;

  // Builds the expiry queue and registers it with the poller. The cache must be held by a shared_ptr.
  void Initialize(IHeapQueuePoller* poller) {
    const std::weak_ptr<Cache> self = this->weak_from_this();
    if (self.expired()) {
      throw std::logic_error("A cache must be held by a shared_ptr before it is initialised");
    }
    auto built = HeapQueue<std::int32_t, CacheEntry>::Create(
        poller, name,
        [self](const EntryPointer& entry) {
          if (const auto cache = self.lock()) {
            cache->OnQueueRemoved(entry);
          }
        },
        [self] {
          const auto cache = self.lock();
          return cache ? cache->OnIntervalTimer() : 0;
        },
        HeapPriorityTypes::Seconds);
    const std::scoped_lock lock(mutex);
    queue = std::move(built);
  }

  const std::string& Name() const override { return name; }
  const CacheOptions& Options() const { return options; }

  std::size_t Count() const override {
    const std::scoped_lock lock(mutex);
    return table.size();
  }

  // Stores or updates the entry of a key. An expiring entry first falls due `interval` after it was added, cut to
  // whole seconds. Re-adding a key follows the new mode: an entry that stops expiring leaves the queue, one that starts
  // expiring joins it; one that stays queued keeps its heap slot, so the queue meets its new time when the old one
  // comes due. Throws std::invalid_argument, and changes nothing, for an expiring mode without a positive interval,
  // and std::logic_error when the cache has not been initialised for an expiring entry.
  void Add(const TKey& key, TValue value, TimeSpan interval, CacheExpiration expiration, RemovedHandler removed = {}) {
    const bool expires = expiration != CacheExpiration::None;
    if (expires && interval <= TimeSpan::Zero()) {
      throw std::invalid_argument("interval");
    }
    const auto seconds = static_cast<std::int32_t>(interval.Ticks() / TimeSpan::TicksPerSecond);
    const std::scoped_lock lock(mutex);
    if (expires && !queue) {
      throw std::logic_error("The cache '" + name + "' has no expiry queue before it is initialised");
    }
    const std::int32_t now = currentSeconds.load();
    if (const auto found = table.find(key); found != table.end()) {
      const auto& entry = found->second;
      entry->Mode = expiration;
      entry->Interval = seconds;
      entry->SetAccess(now);
      entry->Value = std::move(value);
      entry->Removed = std::move(removed);
      if (expires && !entry->Queued) {
        entry->Queued = true;
        queue->Insert(entry);
      } else if (!expires && entry->Queued) {
        entry->Queued = false;
        queue->Remove(entry);
      }
      return;
    }
    auto entry = std::make_shared<CacheEntry>(key, std::move(value), now, expiration, seconds, std::move(removed));
    table.emplace(key, entry);
    if (expires) {
      entry->Queued = true;
      queue->Insert(std::move(entry));
    }
  }

  // Removes the entry of the key. Only the entry that the table holds is removed: a stale one that was replaced
  // meanwhile leaves its replacement alone. The cache's own value is released; the entry's callback runs with it.
  bool Remove(const TKey& key) { return RemoveInternal(key, nullptr, CacheEntryReason::Removed, false); }

  // Such as {"count":2,"queue":{"capacity":2048}}; without a queue the comma stays before the closing brace.
  std::string ToString() const {
    const auto expiryQueue = Queue();
    return "{\"count\":" + std::to_string(Count()) + "," + (expiryQueue ? "\"queue\":" + expiryQueue->ToString() : "") +
           "}";
  }

  // The dump: the count alone until there is a queue or an expiration, else also those and the sliding flag.
  void OnSerialization(Serializer& s) override {
    auto count = static_cast<std::int32_t>(Count());
    s.Int32("count", count);
    const auto expiryQueue = Queue();
    if (!expiryQueue && options.Expiration == TimeSpan::Zero()) {
      return;
    }
    auto expire = options.Expiration;
    auto sliding = options.SlidingExpiration;
    s.TimeSpan("expire", expire);
    s.Boolean("sliding", sliding);
    if (expiryQueue) {
      auto dump = expiryQueue->Dump();
      s.Entity("queue", dump);
    }
  }

  // Null until the cache is initialised.
  std::shared_ptr<HeapQueue<std::int32_t, CacheEntry>> Queue() const {
    const std::scoped_lock lock(mutex);
    return queue;
  }

 private:
  // The queue's clock: cache seconds now, less the cache-wide expiration.
  std::int32_t OnIntervalTimer() {
    currentSeconds.store(CacheSeconds(clock.UtcNow()));
    return currentSeconds.load() - static_cast<std::int32_t>(options.Expiration.Ticks() / TimeSpan::TicksPerSecond);
  }

  void OnQueueRemoved(const EntryPointer& entry) {
    if (!entry || entry->Canceled()) {
      return;
    }
    TValue value;
    {
      const std::scoped_lock lock(mutex);
      if (!entry->Queued) {
        // It stopped expiring after it had left the heap.
        return;
      }
      value = entry->Value;
    }
    if (!Detail::AnswersNotExpired(value)) {
      RemoveInternal(entry->Key, entry, CacheEntryReason::Expired, options.DisposeDisposable);
      return;
    }
    const std::scoped_lock lock(mutex);
    if (entry->Queued && !entry->Canceled()) {
      entry->SetAccess(currentSeconds.load());
      queue->Insert(entry);
    }
  }

  bool RemoveInternal(const TKey& key, EntryPointer entry, CacheEntryReason reason, bool dispose) {
    TValue value;
    RemovedHandler removed;
    std::shared_ptr<HeapQueue<std::int32_t, CacheEntry>> expiryQueue;
    bool stale = false;
    {
      const std::scoped_lock lock(mutex);
      const auto found = table.find(key);
      if (!entry && found != table.end()) {
        entry = found->second;
      }
      if (!entry) {
        return false;
      }
      if (found == table.end()) {
        return false;
      }
      if (found->second != entry) {
        stale = true;
      } else {
        table.erase(found);
        entry->Cancel();
        if (reason == CacheEntryReason::Removed && entry->Queued) {
          expiryQueue = queue;
        }
        entry->Queued = false;
        value = std::exchange(entry->Value, TValue());
        removed = std::exchange(entry->Removed, {});
      }
    }
    if (stale) {
      // A replacement holds the key now; it stays.
      ReportInfo("Cache::RemoveInternal." + name + ": key: " + KeyText(key) +
                 " accessTime: " + std::to_string(entry->AccessTime()));
      return false;
    }
    if (expiryQueue) {
      expiryQueue->Remove(entry);
    }
    if (dispose) {
      Detail::DisposeValue(value);
    }
    if (removed) {
      removed(key, value, reason);
    }
    return true;
  }

  static std::string KeyText(const TKey& key) {
    if constexpr (std::is_convertible_v<TKey, std::string>) {
      return key;
    } else {
      return std::to_string(key);
    }
  }

  const std::string name;
  const IClock& clock;
  const CacheOptions options;
  mutable std::mutex mutex;
  std::unordered_map<TKey, EntryPointer, Hash, Equal> table;
  std::shared_ptr<HeapQueue<std::int32_t, CacheEntry>> queue;
  std::atomic<std::int32_t> currentSeconds = 0;
};

// The application's general cache, registered as "default".
using CustomCache = Cache<std::string, std::any>;

// The way to the application's default cache. The first use after the registry is published takes the registered
// cache, builds its expiry queue with the default scheduler and adds it to the cache factory; the helper holds it
// weakly, so it lives no longer than the registry.
class CacheHelper {
 public:
  // Throws an ApplicationError while the registry is not published.
  static std::shared_ptr<CustomCache> Cache();

  // Stores a value that never expires.
  static void Add(const std::string& key, std::any value);

  // Forgets the default cache; the next use takes the registry's again.
  static void Destroy();
};

}  // namespace Tavrin
