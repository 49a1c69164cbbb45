// The registry behind ApplicationContext: one registration record a service, entered in the program's service table
// (kernel/registry/service_table.h) under each type that the service is asked for by. A registration fixes how
// instances come about: a new one for every request, one shared instance made on the first, or instances recycled
// through a pool.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>
#include <vector>

#include "kernel/app/application_error.h"
#include "kernel/registry/service_table.h"
#include "kernel/registry/type_names.h"

namespace Tavrin {

enum class CreationMode : std::int32_t { Create = 0, Pool = 1, Singleton = 2 };

// A set of flags: an object waiting in a pool is Used and Queued, one handed out is Used.
enum class PoolableMode : std::int32_t { None = 0, Used = 1, Queued = 2 };

constexpr PoolableMode operator|(PoolableMode left, PoolableMode right) {
  return static_cast<PoolableMode>(static_cast<std::int32_t>(left) | static_cast<std::int32_t>(right));
}

// A service that has something to release when its registry is torn down, before the last reference to it goes.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// An object that a pool hands out and takes back. It carries its pool state, so that handing it back twice, or
// handing back one that no pool handed out, is noticed.
class IPoolable {
 public:
  virtual ~IPoolable() = default;

  virtual PoolableMode Mode() const = 0;
  virtual void SetMode(PoolableMode mode) = 0;

  // Brings the object back to its first state before it waits in the pool again.
  virtual void Reset() = 0;

  // Lets go of what the object holds when it leaves pooling for good.
  virtual void Free() = 0;
};

// Whether every flag of `mode` is set; so None is always there.
inline bool Has(const IPoolable& value, PoolableMode mode) {
  const auto wanted = static_cast<std::int32_t>(mode);
  return (static_cast<std::int32_t>(value.Mode()) & wanted) == wanted;
}

class Poolable : public IPoolable {
 public:
  PoolableMode Mode() const override { return mode.load(std::memory_order_acquire); }
  void SetMode(PoolableMode value) override { mode.store(value, std::memory_order_release); }
  void Free() override {}

 private:
  std::atomic<PoolableMode> mode = PoolableMode::None;
};

class InstanceLocator;

// One registration.
class IInstanceContext {
 public:
  virtual ~IInstanceContext() = default;

  // Pointers to the service's own type, type-erased.
  virtual std::shared_ptr<void> GetInstance() = 0;
  virtual void Release(const std::shared_ptr<void>& instance) = 0;
  virtual void Remove(const std::shared_ptr<void>& instance) = 0;
  virtual void Trim(int percent = 30) = 0;
  virtual void Dispose() = 0;

  virtual CreationMode Mode() const = 0;
  // How many objects wait in the pool; 0 for a registration without one.
  virtual std::size_t PoolCount() const = 0;
};

// How many of `count` pooled objects a trim by `percent` drops: rounded to the nearest, halves to the even number.
inline std::size_t TrimCount(std::size_t count, int percent) {
  const float share = static_cast<float>(count) / 100.0f * static_cast<float>(percent);
  return static_cast<std::size_t>(std::nearbyint(share));
}

template <typename T>
class InstanceContext final : public IInstanceContext {
 public:
  using Creator = std::function<std::shared_ptr<T>()>;
  using Disposer = std::function<void(T&)>;

  InstanceContext(CreationMode creationMode, Creator make, Disposer prepare)
      : mode(creationMode), creator(std::move(make)), disposer(std::move(prepare)) {}

  CreationMode Mode() const override { return mode; }

  std::size_t PoolCount() const override {
    const std::scoped_lock lock(mutex);
    return pool.size();
  }

  std::shared_ptr<void> GetInstance() override {
    switch (mode) {
      case CreationMode::Singleton:
        return Singleton();
      case CreationMode::Pool:
        return Dequeue(true);
      case CreationMode::Create:
        return creator();
    }
    throw NotSupportedError("Not supported mode '" + std::to_string(static_cast<int>(mode)) + "'!");
  }

  void Release(const std::shared_ptr<void>& erased) override {
    const auto value = std::static_pointer_cast<T>(erased);
    if (!value) {
      return;
    }
    switch (mode) {
      case CreationMode::Singleton:
        return;
      case CreationMode::Pool:
        if constexpr (std::is_base_of_v<IPoolable, T>) {
          if (!Has(*value, PoolableMode::Used)) {
            Remove(erased);
            return;
          }
          if (Has(*value, PoolableMode::Queued)) {
            throw ArgumentError("Reusable '" + ShortName() + "' is already in queue!");
          }
          if (disposer) {
            disposer(*value);
          } else {
            value->Reset();
          }
          Enqueue(value);
        }
        return;
      case CreationMode::Create:
        if constexpr (std::is_base_of_v<IPoolable, T>) {
          value->Free();
        } else if constexpr (std::is_base_of_v<IDisposable, T>) {
          value->Dispose();
        }
        return;
    }
    throw NotSupportedError("Not supported mode '" + std::to_string(static_cast<int>(mode)) + "'!");
  }

  void Remove(const std::shared_ptr<void>& erased) override {
    const auto value = std::static_pointer_cast<T>(erased);
    if (!value) {
      return;
    }
    if constexpr (std::is_base_of_v<IPoolable, T>) {
      if (Has(*value, PoolableMode::Used)) {
        value->SetMode(PoolableMode::None);
      }
      value->Free();
    } else if constexpr (std::is_base_of_v<IDisposable, T>) {
      value->Dispose();
    }
  }

  void Trim(int percent) override {
    if (mode != CreationMode::Pool) {
      return;
    }
    for (auto dropped = TrimCount(PoolCount(), percent); dropped > 0; --dropped) {
      if (const auto value = Dequeue(false)) {
        Remove(value);
      }
    }
  }

  void Dispose() override {
    std::vector<std::shared_ptr<T>> waiting;
    std::shared_ptr<T> shared;
    {
      const std::scoped_lock lock(mutex);
      waiting.swap(pool);
      shared = std::move(singleton);
      singletonMade.store(false, std::memory_order_release);
    }
    if constexpr (std::is_base_of_v<IPoolable, T>) {
      for (const auto& value : waiting) {
        value->SetMode(PoolableMode::None);
      }
    }
    if constexpr (std::is_base_of_v<IDisposable, T>) {
      if (shared) {
        shared->Dispose();
      }
    }
  }

 private:
  static std::string ShortName() {
    auto name = FullTypeName(typeid(T));
    if (const auto scope = name.rfind("::"); scope != std::string::npos) {
      name.erase(0, scope + 2);
    }
    return name;
  }

  std::shared_ptr<T> Singleton() {
    if (singletonMade.load(std::memory_order_acquire)) {
      const std::scoped_lock lock(mutex);
      return singleton;
    }
    // Made outside the pool's lock, so that a creator may ask the registry for other services.
    const std::scoped_lock creating(creation);
    if (!singletonMade.load(std::memory_order_acquire)) {
      auto made = creator();
      const std::scoped_lock lock(mutex);
      singleton = std::move(made);
      singletonMade.store(true, std::memory_order_release);
    }
    const std::scoped_lock lock(mutex);
    return singleton;
  }

  std::shared_ptr<T> Dequeue(bool createIfMissing) {
    std::shared_ptr<T> value;
    {
      const std::scoped_lock lock(mutex);
      if (!pool.empty()) {
        value = std::move(pool.back());
        pool.pop_back();
      }
    }
    if (!value && createIfMissing) {
      value = creator();
    }
    if constexpr (std::is_base_of_v<IPoolable, T>) {
      if (value) {
        value->SetMode(PoolableMode::Used);
      }
    }
    return value;
  }

  void Enqueue(std::shared_ptr<T> value) {
    if constexpr (std::is_base_of_v<IPoolable, T>) {
      value->SetMode(PoolableMode::Used | PoolableMode::Queued);
    }
    const std::scoped_lock lock(mutex);
    pool.push_back(std::move(value));
  }

  const CreationMode mode;
  const Creator creator;
  const Disposer disposer;
  mutable std::mutex mutex;
  std::recursive_mutex creation;
  std::atomic<bool> singletonMade = false;
  std::shared_ptr<T> singleton;
  std::vector<std::shared_ptr<T>> pool;
};

class InstanceLocator {
 public:
  InstanceLocator() = default;
  InstanceLocator(const InstanceLocator&) = delete;
  InstanceLocator& operator=(const InstanceLocator&) = delete;
  ~InstanceLocator() { Dispose(); }

  // Entered under T. A type entered before is taken over: the last registration wins.
  template <typename T>
  InstanceContext<T>& Register(CreationMode mode, typename InstanceContext<T>::Creator creator,
                               typename InstanceContext<T>::Disposer disposer = {}) {
    return Register<T, T>(mode, std::move(creator), std::move(disposer));
  }

  // Entered under TInterface and under TInstance.
  template <typename TInterface, typename TInstance>
    requires std::is_base_of_v<TInterface, TInstance>
  InstanceContext<TInstance>& Register(CreationMode mode, typename InstanceContext<TInstance>::Creator creator,
                                       typename InstanceContext<TInstance>::Disposer disposer = {}) {
    if (!creator) {
      throw ArgumentNullError("creator");
    }
    if (mode != CreationMode::Create && mode != CreationMode::Pool && mode != CreationMode::Singleton) {
      throw ApplicationError("Locator<" + FullTypeName(typeid(TInstance)) + "> : Not supported mode '" +
                             std::to_string(static_cast<int>(mode)) + "'!");
    }
    auto record = std::make_shared<InstanceContext<TInstance>>(mode, std::move(creator), std::move(disposer));
    Enter<TInterface, TInstance>(record);
    Enter<TInstance, TInstance>(record);
    return *record;
  }

  // An unregistered type is an ArgumentError.
  template <typename T>
  std::shared_ptr<T> Get() {
    auto instance = TryGet<T>();
    if (!instance && !IsRegistered(typeid(T))) {
      throw ArgumentError("Unregistered type of '" + FullTypeName(typeid(T)) + "'!");
    }
    return instance;
  }

  // Null for an unregistered type.
  template <typename T>
  std::shared_ptr<T> TryGet() {
    const auto entry = Find(typeid(T));
    if (!entry) {
      return nullptr;
    }
    return std::static_pointer_cast<T>(entry->AsKey(entry->Record->GetInstance()));
  }

  bool IsRegistered(const std::type_info& type) const { return Find(type).has_value(); }

  // The registration that `instance`'s own class was entered under takes it; the type the caller holds it by does
  // not count.
  template <typename T>
  void Release(const std::shared_ptr<T>& instance) {
    if (instance) {
      RecordOf(instance, "' cannot release!")->Release(MostDerived(instance));
    }
  }

  template <typename T>
  void Remove(const std::shared_ptr<T>& instance) {
    if (instance) {
      RecordOf(instance, "' cannot remove!")->Remove(MostDerived(instance));
    }
  }

  // Shrinks every pool by the share. A record entered under two types is visited twice.
  void Trim(int percent = 30);

  // Disposes every record, ignoring what a disposal throws, and empties the table. Objects handed out are not touched.
  void Dispose();

  // The record entered under the type, for the owner's checks.
  std::shared_ptr<IInstanceContext> RecordFor(const std::type_info& type) const;

 private:
  struct Entry {
    std::shared_ptr<IInstanceContext> Record;
    // From the record's own type to the type of the key.
    std::shared_ptr<void> (*AsKey)(const std::shared_ptr<void>& instance) = nullptr;
  };

  template <typename Key, typename TInstance>
  void Enter(const std::shared_ptr<IInstanceContext>& record) {
    table.Add(typeid(Key),
              Entry{record,
                    [](const std::shared_ptr<void>& instance) {
                      return std::shared_ptr<void>(
                          std::static_pointer_cast<Key>(std::static_pointer_cast<TInstance>(instance)));
                    }},
              OnRepeat::Replace);
  }

  template <typename T>
  static const std::type_info& DynamicType(const std::shared_ptr<T>& instance) {
    if constexpr (std::is_polymorphic_v<T>) {
      return typeid(*instance);
    } else {
      return typeid(T);
    }
  }

  template <typename T>
  static std::shared_ptr<void> MostDerived(const std::shared_ptr<T>& instance) {
    if constexpr (std::is_polymorphic_v<T>) {
      return std::shared_ptr<void>(instance, dynamic_cast<void*>(const_cast<std::remove_const_t<T>*>(instance.get())));
    } else {
      return std::const_pointer_cast<std::remove_const_t<T>>(instance);
    }
  }

  template <typename T>
  std::shared_ptr<IInstanceContext> RecordOf(const std::shared_ptr<T>& instance, std::string_view refusal) {
    const auto& type = DynamicType(instance);
    const auto entry = Find(type);
    if (!entry) {
      throw ApplicationError("Unregistered type '" + FullTypeName(type) + std::string(refusal));
    }
    return entry->Record;
  }

  std::optional<Entry> Find(const std::type_info& type) const { return table.Find(type); }
  std::vector<std::shared_ptr<IInstanceContext>> Values() const;

  ServiceTable<Entry> table;
};

}  // namespace Tavrin
