// The one table behind every service locator of the program: what was registered, under the type it is asked for by,
// in the order it came. The application's registry keeps its registrations here, the game's locator its objects, and
// the library's facade its started services; each decides what an entry is and which of two registrations stays.
// Any thread may use it; no call runs outside code under its lock.
#pragma once

#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/types/ordered_map.h"

namespace Tavrin {

// Which of two registrations of one type stays. A replaced entry keeps its place in the order.
enum class OnRepeat { Replace, KeepFirst };

template <typename Entry>
class ServiceTable {
 public:
  // False, changing nothing, when the type is there and the first one stays.
  bool Add(std::type_index type, Entry entry, OnRepeat repeat) {
    const std::unique_lock lock(mutex);
    if (repeat == OnRepeat::KeepFirst) {
      return entries.try_emplace(type, std::move(entry)).second;
    }
    entries.insert_or_assign(type, std::move(entry));
    return true;
  }

  bool Contains(std::type_index type) const {
    const std::shared_lock lock(mutex);
    return entries.contains(type);
  }

  // A copy of the entry, none for a type that is not there.
  std::optional<Entry> Find(std::type_index type) const {
    const std::shared_lock lock(mutex);
    const Entry* found = entries.Find(type);
    return found ? std::optional<Entry>(*found) : std::nullopt;
  }

  // The first entry, in the order they came, that the test picks.
  std::optional<Entry> FindFirst(const std::function<bool(const Entry&)>& picks) const {
    for (Entry& entry : Values()) {
      if (picks(entry)) {
        return std::move(entry);
      }
    }
    return std::nullopt;
  }

  // Copies of the entries in the order they came, so that the caller may use them outside the lock.
  std::vector<Entry> Values() const {
    const std::shared_lock lock(mutex);
    std::vector<Entry> values;
    values.reserve(entries.size());
    for (const auto& [type, entry] : entries) {
      values.push_back(entry);
    }
    return values;
  }

  // Takes out the entry that came last; none when the table is empty. The caller lets go of it outside the lock.
  std::optional<Entry> TakeLast() {
    const std::unique_lock lock(mutex);
    if (entries.empty()) {
      return std::nullopt;
    }
    auto last = std::prev(entries.end());
    std::optional<Entry> taken(std::move(last->second));
    entries.erase(last);
    return taken;
  }

  // Empties the table and hands back what it held, for the caller to let go of outside the lock.
  OrderedMap<std::type_index, Entry> TakeAll() {
    const std::unique_lock lock(mutex);
    return std::exchange(entries, {});
  }

 private:
  mutable std::shared_mutex mutex;
  OrderedMap<std::type_index, Entry> entries;
};

}  // namespace Tavrin
