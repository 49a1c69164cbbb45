// The library's registry table: a hash table whose reads and writes are safe from any thread, and which hands out a
// snapshot of its values that is rebuilt only after a change. Text keys ignore letter case unless other Hash and
// Equal types are given (std::hash and std::equal_to for plain equality).
//
// Also QueueWrapper, an ordinary first-in-first-out queue behind the library's queue interface.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/text/text_keys.h"

namespace Tavrin {

template <typename K, typename V, typename Hash = DefaultKeyHash<K>, typename Equal = DefaultKeyEqual<K>>
class SyncTable {
 public:
  using Snapshot = std::shared_ptr<const std::vector<V>>;

  explicit SyncTable(std::size_t capacity = 10) { table.reserve(capacity); }

  // Stores or replaces the value under the key.
  void Add(const K& key, V value) {
    const std::unique_lock lock(mutex);
    values.reset();
    table.insert_or_assign(key, std::move(value));
  }

  // Stores nothing when the key is `defaultKey`, such as the empty identifier.
  void AddIfNotEquals(const K& key, V value, const K& defaultKey) {
    if (Equal()(key, defaultKey)) {
      return;
    }
    Add(key, std::move(value));
  }

  // Tells whether the key was there. The snapshot is rebuilt at the next call of Values either way.
  bool Remove(const K& key) {
    const std::unique_lock lock(mutex);
    values.reset();
    return table.erase(key) > 0;
  }

  void Clear() {
    const std::unique_lock lock(mutex);
    values.reset();
    table.clear();
  }

  std::optional<V> TryGet(const K& key) const {
    const std::shared_lock lock(mutex);
    const auto found = table.find(key);
    if (found == table.end()) {
      return std::nullopt;
    }
    return found->second;
  }

  bool ContainsKey(const K& key) const {
    const std::shared_lock lock(mutex);
    return table.contains(key);
  }

  std::size_t Count() const {
    const std::shared_lock lock(mutex);
    return table.size();
  }

  // The values in the table's order, as a list that never changes once handed out. Two calls without a write in
  // between give the same list.
  Snapshot Values() const {
    {
      const std::shared_lock lock(mutex);
      if (values) {
        return values;
      }
    }
    const std::unique_lock lock(mutex);
    if (!values) {
      auto list = std::make_shared<std::vector<V>>();
      list->reserve(table.size());
      for (const auto& [key, value] : table) {
        list->push_back(value);
      }
      values = std::move(list);
    }
    return values;
  }

  // The key and value pairs as they are now.
  std::vector<std::pair<K, V>> Pairs() const {
    const std::shared_lock lock(mutex);
    return {table.begin(), table.end()};
  }

 private:
  mutable std::shared_mutex mutex;
  std::unordered_map<K, V, Hash, Equal> table;
  mutable Snapshot values;
};

// The library's first-in-first-out queue interface.
template <typename T>
class IQueue {
 public:
  virtual ~IQueue() = default;

  virtual std::size_t Count() const = 0;
  virtual void Clear() = 0;
  // Throws std::logic_error on an empty queue.
  virtual T Dequeue() = 0;
  virtual void Enqueue(T element) = 0;
  // Throws std::logic_error on an empty queue.
  virtual const T& Peek() const = 0;
  // Copies the elements, front first, from `index` on; throws std::out_of_range when they do not fit.
  virtual void CopyTo(std::span<T> target, std::size_t index) const = 0;
};

// A plain queue behind IQueue. It does no locking.
template <typename T>
class QueueWrapper final : public IQueue<T> {
 public:
  QueueWrapper() = default;
  template <typename Range>
  explicit QueueWrapper(const Range& elements) : queue(std::begin(elements), std::end(elements)) {}

  std::size_t Count() const override { return queue.size(); }
  void Clear() override { queue.clear(); }
  T Dequeue() override {
    ThrowIfEmpty();
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
  }
  void Enqueue(T element) override { queue.push_back(std::move(element)); }
  const T& Peek() const override {
    ThrowIfEmpty();
    return queue.front();
  }
  void CopyTo(std::span<T> target, std::size_t index) const override {
    if (index > target.size() || target.size() - index < queue.size()) {
      throw std::out_of_range("The queue does not fit into the target from that index");
    }
    std::copy(queue.begin(), queue.end(), target.begin() + static_cast<std::ptrdiff_t>(index));
  }

  std::optional<T> TryDequeue() {
    if (queue.empty()) {
      return std::nullopt;
    }
    return Dequeue();
  }
  std::optional<T> TryPeek() const {
    if (queue.empty()) {
      return std::nullopt;
    }
    return queue.front();
  }

  auto begin() const { return queue.begin(); }
  auto end() const { return queue.end(); }

 private:
  void ThrowIfEmpty() const {
    if (queue.empty()) {
      throw std::logic_error("Queue empty.");
    }
  }

  std::deque<T> queue;
};

}  // namespace Tavrin
