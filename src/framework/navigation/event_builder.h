// The event bus of the screens: view controllers and widgets fire interface events, and the displayable that listens
// for an event's type reacts. It is a front of an observer of its own. Every listener belongs to a source, so that a
// displayable leaving the screen or losing focus takes all of its own away at once. An event reaches the listeners of
// its exact type only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "framework/protocol/observer.h"

namespace Tavrin {

// Asks the displayed screen to go back, or back to the bottom of the history.
struct GoBackEvent {};
struct GoFirstCheckpointEvent {};

class EventBuilder {
 public:
  explicit EventBuilder(DispatcherThreading& mainThread) : localObserver(mainThread) {}

  // The owner is the listener's source; the same method is added once per event type and source.
  template <typename T, typename Owner>
  void AddListener(Owner& owner, void (Owner::*method)(const T&)) {
    localObserver.AddListener(owner, method);
  }

  // The handler is started and not waited for; what it fails with is reported, not passed to whoever fired. It goes
  // with its source or with RemoveListeners.
  template <typename T, typename Owner>
  void AddListenerAsync(Owner& owner, Task<> (Owner::*method)(T)) {
    auto adapter = std::make_unique<AsyncListener<T>>();
    adapter->Call = [&owner, method](T event) { return (owner.*method)(std::move(event)); };
    localObserver.AddListener(*adapter, &AsyncListener<T>::Run, static_cast<const void*>(&owner));
    asyncListeners.emplace_back(&owner, std::move(adapter));
  }

  // All of an owner's listeners in one call, in the order given: a method that returns a task is added as with
  // AddListenerAsync, any other as with AddListener.
  template <typename Owner, typename... Methods>
  void AddListeners(Owner& owner, Methods... methods) {
    (AddEither(owner, methods), ...);
  }

  template <typename T, typename Owner>
  void RemoveListener(Owner& owner, void (Owner::*method)(const T&)) {
    localObserver.RemoveListener(owner, method);
  }

  // Calls the listeners on the main thread, waiting for them there.
  template <typename T>
  void FireEvent(const T& event) {
    localObserver.FireEvent(event);
  }

  void RemoveListeners() {
    localObserver.Reset();
    asyncListeners.clear();
  }

  void RemoveListenersBySource(const void* source) {
    localObserver.RemoveListenersBySource(source);
    std::erase_if(asyncListeners, [&](const auto& entry) { return entry.first == source; });
  }

 private:
  template <typename Class, typename T>
  void AddEither(Class& owner, void (Class::*method)(const T&)) {
    AddListener(owner, method);
  }
  template <typename Class, typename T>
  void AddEither(Class& owner, Task<> (Class::*method)(T)) {
    AddListenerAsync(owner, method);
  }

  struct AsyncListenerBase {
    virtual ~AsyncListenerBase() = default;
  };

  template <typename T>
  struct AsyncListener : AsyncListenerBase {
    std::function<Task<>(T)> Call;
    void Run(const T& event) { Detach(Call(event)); }
  };

  Observer localObserver;
  std::vector<std::pair<const void*, std::unique_ptr<AsyncListenerBase>>> asyncListeners;
};

}  // namespace Tavrin
