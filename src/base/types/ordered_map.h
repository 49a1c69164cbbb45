// A hash map that iterates in insertion order, for every map whose order can be seen in a file, a message or on screen.
// It speaks like the standard maps, and references to its entries stay valid until they are erased.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tavrin {

template <typename Key, typename Value>
class OrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<const Key, Value>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> initial) { InsertAll(initial); }
  OrderedMap(const OrderedMap& other) { InsertAll(other); }
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  iterator begin() { return entries.begin(); }
  iterator end() { return entries.end(); }
  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }
  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }

  bool contains(const Key& key) const { return index.contains(key); }
  iterator find(const Key& key) { return contains(key) ? index.at(key) : end(); }
  const_iterator find(const Key& key) const { return contains(key) ? const_iterator(index.at(key)) : end(); }
  Value& at(const Key& key) { return index.at(key)->second; }
  const Value& at(const Key& key) const { return index.at(key)->second; }
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  // Null when the key is missing.
  Value* Find(const Key& key) { return contains(key) ? &at(key) : nullptr; }
  const Value* Find(const Key& key) const { return contains(key) ? &at(key) : nullptr; }

  template <typename... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    if (const auto found = index.find(key); found != index.end()) {
      return {found->second, false};
    }
    const auto added = entries.emplace(end(), key, Value(std::forward<Args>(args)...));
    index.emplace(key, added);
    return {added, true};
  }

  // A key that is there already keeps its place.
  void insert_or_assign(const Key& key, Value value) {
    if (Value* existing = Find(key)) {
      *existing = std::move(value);
    } else {
      try_emplace(key, std::move(value));
    }
  }

  iterator erase(const_iterator entry) {
    index.erase(entry->first);
    return entries.erase(entry);
  }

  std::size_t erase(const Key& key) {
    if (!contains(key)) {
      return 0;
    }
    erase(find(key));
    return 1;
  }

  void clear() {
    index.clear();
    entries.clear();
  }

  // Order counts.
  friend bool operator==(const OrderedMap& left, const OrderedMap& right) { return left.entries == right.entries; }

 private:
  void InsertAll(const auto& source) {
    for (const auto& [key, value] : source) {
      try_emplace(key, value);
    }
  }

  std::list<value_type> entries;
  std::unordered_map<Key, iterator> index;
};

// Copies of the values, in insertion order.
template <typename Key, typename Value>
std::vector<Value> ValuesOf(const OrderedMap<Key, Value>& map) {
  std::vector<Value> values;
  values.reserve(map.size());
  for (const auto& [key, value] : map) {
    values.push_back(value);
  }
  return values;
}

// Copies of the values whose field holds the wanted value, in insertion order.
template <typename Key, typename Value, typename Field, typename Wanted>
std::vector<Value> ValuesWhere(const OrderedMap<Key, Value>& map, Field Value::* field, const Wanted& wanted) {
  std::vector<Value> values;
  for (const auto& [key, value] : map) {
    if (value.*field == wanted) {
      values.push_back(value);
    }
  }
  return values;
}

}  // namespace Tavrin
