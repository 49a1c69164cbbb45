// A queue whose lowest key leaves first, equal keys in arrival order, and whose waiting items may be given a new key.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace Ombrel::CrossPromo {

template <typename Item, typename Key>
class SimplePriorityQueue {
 public:
  void Enqueue(Item item, Key key) { entries.push_back({std::move(item), key, next++}); }

  // None when empty.
  std::optional<Item> Dequeue() {
    if (entries.empty()) {
      return std::nullopt;
    }
    const auto first = std::ranges::min_element(entries, [](const Entry& left, const Entry& right) {
      return left.Priority < right.Priority || (!(right.Priority < left.Priority) && left.Order < right.Order);
    });
    Item item = std::move(first->Value);
    entries.erase(first);
    return item;
  }

  // False when the item is not waiting.
  template <typename Matches>
  bool UpdatePriority(Matches matches, Key key) {
    const auto found = std::ranges::find_if(entries, [&](const Entry& entry) { return matches(entry.Value); });
    if (found == entries.end()) {
      return false;
    }
    found->Priority = key;
    return true;
  }

  template <typename Matches>
  std::optional<Key> PriorityOf(Matches matches) const {
    const auto found = std::ranges::find_if(entries, [&](const Entry& entry) { return matches(entry.Value); });
    return found == entries.end() ? std::nullopt : std::optional<Key>(found->Priority);
  }

  template <typename Matches>
  bool Contains(Matches matches) const {
    return std::ranges::any_of(entries, [&](const Entry& entry) { return matches(entry.Value); });
  }

  // False when the item is not waiting.
  template <typename Matches>
  bool Remove(Matches matches) {
    return std::erase_if(entries, [&](const Entry& entry) { return matches(entry.Value); }) > 0;
  }

  void Clear() { entries.clear(); }
  std::size_t Count() const { return entries.size(); }

  // In order of leaving.
  std::vector<Item> Items() const {
    std::vector<Entry> sorted = entries;
    std::ranges::sort(sorted, [](const Entry& left, const Entry& right) {
      return left.Priority < right.Priority || (!(right.Priority < left.Priority) && left.Order < right.Order);
    });
    std::vector<Item> items;
    for (const Entry& entry : sorted) {
      items.push_back(entry.Value);
    }
    return items;
  }

 private:
  struct Entry {
    Item Value;
    Key Priority;
    std::uint64_t Order;
  };

  std::vector<Entry> entries;
  std::uint64_t next = 0;
};

}  // namespace Ombrel::CrossPromo
