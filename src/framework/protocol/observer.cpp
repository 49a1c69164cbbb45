/*
 * Listeners sit in one list of entries, one for each pair of event class and source, searched from
 * the front. Firing first gathers the matching calls, then runs them one by one. Handlers of game
 * exceptions are kept apart, under a mutex that guards them alone.
 */
#include "framework/protocol/observer.h"

#include <algorithm>

namespace Tavrin {

// The reference holds only until the list next gains or loses an entry.
Observer::Entry& Observer::EntryOf(std::type_index event, const void* source) {
  if (auto* entry = FindEntry(event, source)) {
    return *entry;
  }
  return events.emplace_back(Entry{event, source, {}});
}

Observer::Entry* Observer::FindEntry(std::type_index event, const void* source) {
  const auto found =
      std::ranges::find_if(events, [&](const Entry& entry) { return entry.Event == event && entry.Source == source; });
  return found == events.end() ? nullptr : &*found;
}

const Observer::Entry* Observer::FindEntry(std::type_index event, const void* source) const {
  return const_cast<Observer*>(this)->FindEntry(event, source);
}

void Observer::Fire(std::type_index event, const void* value) {
  // Listeners may change the bus while they run, so the calls are taken first.
  std::vector<std::function<void(const void*)>> calls;
  // Entries go in the order they were made, each from its newest listener: A and B under one
  // source, then C under another, run as B, A, C. A call taken here still runs if an earlier one
  // removes its listener.
  for (const auto& entry : events) {
    if (entry.Event == event) {
      for (auto listener = entry.Listeners.rbegin(); listener != entry.Listeners.rend(); ++listener) {
        calls.push_back(listener->Call);
      }
    }
  }
  for (const auto& call : calls) {
    try {
      call(value);
    } catch (const std::exception& error) {
      logger.Error("Observer.FireEvent Error when reacting to event ex: {0}", error.what());
    }
  }
}

void Observer::SubscribeToGameExceptions(ExceptionHandler handler) {
  const std::scoped_lock lock(handlersMutex);
  exceptionHandlers.push_back(std::move(handler));
}

void Observer::ThrowException(const ExceptionEventBase& exception) {
  std::vector<ExceptionHandler> handlers;
  {
    const std::scoped_lock lock(handlersMutex);
    // Copied so that handlers run without the lock; one that subscribes another would otherwise
    // lock the same mutex twice.
    handlers = exceptionHandlers;
  }
  // One try spans the loop, so a handler that throws ends the round for those after it.
  try {
    for (const auto& handler : handlers) {
      handler(exception);
    }
  } catch (const std::exception&) {
    logger.Error("Observer.ThrowException Error when throwing exception " + ShortTypeName(typeid(exception)),
                 std::current_exception());
  }
}

void Observer::RemoveListenersBySource(const void* source) {
  std::erase_if(events, [&](const Entry& entry) { return entry.Source == source; });
}

}  // namespace Tavrin
