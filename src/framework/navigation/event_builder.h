// The event bus of the screens: view controllers and widgets fire interface events, and the displayable that listens
// for an event's type reacts. Every listener belongs to a source, so that a displayable leaving the screen or losing
// focus can take all of its own away at once. An event reaches the listeners of its exact type only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "base/report.h"
#include "base/task.h"

namespace Tavrin {

// Asks the displayed screen to go back, or back to the bottom of the history.
struct GoBackEvent {};
struct GoFirstCheckpointEvent {};

using ListenerId = std::uint64_t;

class EventBuilder {
 public:
  template <typename T>
  ListenerId AddListener(const void* source, std::function<void(const T&)> handler) {
    return Add(typeid(T), source,
               [handler = std::move(handler)](const void* event) { handler(*static_cast<const T*>(event)); });
  }

  // The handler is started and not waited for; what it fails with is reported, not passed to whoever fired.
  template <typename T>
  ListenerId AddListenerAsync(const void* source, std::function<Task<>(T)> handler) {
    return Add(typeid(T), source,
               [handler = std::move(handler)](const void* event) { Detach(handler(*static_cast<const T*>(event))); });
  }

  void RemoveListener(ListenerId id);
  void RemoveListenersBySource(const void* source);
  void RemoveListeners();

  // Calls the listeners of T registered when it was fired, in the order they came. One that throws is reported.
  template <typename T>
  void FireEvent(const T& event) {
    Fire(typeid(T), &event);
  }

  std::size_t ListenerCount() const;

 private:
  struct Listener {
    ListenerId Id = 0;
    std::type_index Type;
    const void* Source = nullptr;
    std::function<void(const void*)> Call;
    bool Removed = false;
  };

  ListenerId Add(std::type_index type, const void* source, std::function<void(const void*)> call);
  void Fire(std::type_index type, const void* event);

  std::vector<std::shared_ptr<Listener>> listeners;
  ListenerId lastId = 0;
};

}  // namespace Tavrin
