/*
 * Keeps listeners in the order they were added and calls those whose type equals the fired one.
 * Each is shared with the snapshots of running Fire calls, so removal both erases it from the list
 * and marks it, and the mark is what a running Fire sees.
 */
#include "framework/navigation/event_builder.h"

#include <algorithm>

namespace Tavrin {

ListenerId EventBuilder::Add(std::type_index type, const void* source, std::function<void(const void*)> call) {
  auto listener =
      std::make_shared<Listener>(Listener{.Id = ++lastId, .Type = type, .Source = source, .Call = std::move(call)});
  listeners.push_back(std::move(listener));
  return lastId;
}

void EventBuilder::RemoveListener(ListenerId id) {
  std::erase_if(listeners, [&](const auto& listener) {
    if (listener->Id != id) {
      return false;
    }
    listener->Removed = true;
    return true;
  });
}

void EventBuilder::RemoveListenersBySource(const void* source) {
  std::erase_if(listeners, [&](const auto& listener) {
    if (listener->Source != source) {
      return false;
    }
    listener->Removed = true;
    return true;
  });
}

void EventBuilder::RemoveListeners() {
  for (const auto& listener : listeners) {
    listener->Removed = true;
  }
  listeners.clear();
}

// Nested calls each work on their own snapshot. A listener added during a call first hears the
// next event.
void EventBuilder::Fire(std::type_index type, const void* event) {
  // A listener may add or remove listeners; those removed meanwhile are not called.
  const auto snapshot = listeners;
  for (const auto& listener : snapshot) {
    if (listener->Removed || listener->Type != type) {
      continue;
    }
    // Caught per listener, so one that throws does not keep the event from those after it.
    try {
      listener->Call(event);
    } catch (...) {
      ReportException("An interface event's listener failed");
    }
  }
}

std::size_t EventBuilder::ListenerCount() const {
  return listeners.size();
}

}  // namespace Tavrin
