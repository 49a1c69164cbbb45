// A small typed event bus: objects listen for an event class, and firing an event calls its listeners on the main
// thread, the last added first. Each listener is kept with a source, so that all that one object added can be dropped
// at once. A screen's view controller fires interface events on it, and its state listens.
//
//   observer.AddListener(*this, &MineState::OnUpgradePressed);       // void MineState::OnUpgradePressed(const
//   UpgradePressed&) observer.FireEvent(UpgradePressed{});
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "base/types/type_table.h"
#include "framework/host/dispatcher_threading.h"

namespace Tavrin {

enum class WarningLevel { None = 0, Low = 1, Medium = 2, Critical = 3 };

// What ThrowException hands to the subscribers of game exceptions.
struct ExceptionEventBase {
  virtual ~ExceptionEventBase() = default;
  WarningLevel Level = WarningLevel::Critical;
};

class Observer {
 public:
  using ExceptionHandler = std::function<void(const ExceptionEventBase&)>;

  explicit Observer(DispatcherThreading& mainThread) : mainThread(mainThread) {}

  // Keyed by the owner and method, so that the same method is added only once per event class and source.
  template <typename Event, typename Owner>
  void AddListener(Owner& owner, void (Owner::*method)(const Event&), const void* source) {
    auto& entry = EntryOf(typeid(Event), source);
    const auto key = KeyOf(owner, method);
    for (const auto& listener : entry.Listeners) {
      if (listener.Key == key) {
        logger.Warning("Observer.AddListener OBSERVER WARNING, Event {0} is already registered with action {1}",
                       ShortTypeName(typeid(Event)), ShortTypeName(typeid(Owner)));
        return;
      }
    }
    entry.Listeners.push_back(
        {key, [&owner, method](const void* event) { (owner.*method)(*static_cast<const Event*>(event)); }});
  }

  template <typename Event, typename Owner>
  void AddListener(Owner& owner, void (Owner::*method)(const Event&)) {
    AddListener(owner, method, &owner);
  }

  template <typename Event, typename Owner>
  bool HasListener(Owner& owner, void (Owner::*method)(const Event&)) const {
    const auto* entry = FindEntry(typeid(Event), &owner);
    const auto key = KeyOf(owner, method);
    return entry &&
           std::ranges::any_of(entry->Listeners, [&](const Listener& listener) { return listener.Key == key; });
  }

  // Leaves the entry, if it is left empty.
  template <typename Event, typename Owner>
  void RemoveListener(Owner& owner, void (Owner::*method)(const Event&)) {
    if (auto* entry = FindEntry(typeid(Event), &owner)) {
      const auto key = KeyOf(owner, method);
      std::erase_if(entry->Listeners, [&](const Listener& listener) { return listener.Key == key; });
    }
  }

  // Calls the listeners of exactly this class on the main thread, and waits for them there. One that throws is
  // logged, and the rest still run.
  template <typename Event>
  void FireEvent(const Event& event) {
    mainThread.MainThreadExecute([&] { Fire(typeid(Event), &event); });
  }

  void SubscribeToGameExceptions(ExceptionHandler handler);
  void ThrowException(const ExceptionEventBase& exception);

  void Reset() { events.clear(); }
  void RemoveListenersBySource(const void* source);

 private:
  struct Listener {
    std::string Key;
    std::function<void(const void* event)> Call;
  };

  struct Entry {
    std::type_index Event;
    const void* Source = nullptr;
    std::vector<Listener> Listeners;
  };

  template <typename Owner, typename Method>
  static std::string KeyOf(const Owner& owner, Method method) {
    std::string key(sizeof(const void*) + sizeof(Method), '\0');
    const void* address = &owner;
    std::memcpy(key.data(), &address, sizeof(address));
    std::memcpy(key.data() + sizeof(address), &method, sizeof(Method));
    return key;
  }

  Entry& EntryOf(std::type_index event, const void* source);
  Entry* FindEntry(std::type_index event, const void* source);
  const Entry* FindEntry(std::type_index event, const void* source) const;
  void Fire(std::type_index event, const void* value);

  DispatcherThreading& mainThread;
  Logger logger = LogManager::GetLogger("Observer");
  std::vector<Entry> events;
  std::mutex handlersMutex;
  std::vector<ExceptionHandler> exceptionHandlers;
};

}  // namespace Tavrin
