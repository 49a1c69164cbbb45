// The handlers of the log and of the engine's messages: any thread may add, remove and call them. The list is replaced
// whole on each change, so that a message goes either to the handlers before or to those after, and a handler may
// subscribe or leave while it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "kernel/log/log.h"

namespace Tavrin {

template <typename Handler>
class HandlerList {
 public:
  struct Entry {
    std::uint64_t Id;
    Handler Call;
  };
  using Entries = std::vector<Entry>;

  // The subscription's removal must reach the list without an object, as LogSubscription holds a plain function.
  LogSubscription Add(Handler handler, LogSubscription::Unsubscribe unsubscribe) {
    const std::scoped_lock lock(mutex);
    auto next = std::make_shared<Entries>(*entries);
    const auto id = nextId++;
    next->push_back({id, std::move(handler)});
    entries = std::move(next);
    return LogSubscription(id, unsubscribe);
  }

  void Remove(std::uint64_t id) {
    const std::scoped_lock lock(mutex);
    auto next = std::make_shared<Entries>(*entries);
    std::erase_if(*next, [id](const Entry& entry) { return entry.Id == id; });
    entries = std::move(next);
  }

  // The handlers as they are now, in the order they were added.
  std::shared_ptr<const Entries> Current() const {
    const std::scoped_lock lock(mutex);
    return entries;
  }

 private:
  mutable std::mutex mutex;
  std::shared_ptr<const Entries> entries = std::make_shared<Entries>();
  std::uint64_t nextId = 1;
};

}  // namespace Tavrin
