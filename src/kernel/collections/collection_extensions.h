// Helpers over lists and dictionaries that the standard algorithms do not already give: strict and bulk dictionary
// operations, counted removal, lists used as queues, searches that check their range, and texts of elements.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "kernel/collections/sync_table.h"

namespace Tavrin {

// Removes the last element and returns it. Throws std::out_of_range on an empty list.
template <typename T>
T Pop(std::vector<T>& list) {
  if (list.empty()) {
    throw std::out_of_range("Index was out of range: -1");
  }
  T last = std::move(list.back());
  list.pop_back();
  return last;
}

// The first element that matches, or the element type's default value.
template <typename Range, typename Predicate>
auto Find(const Range& elements, Predicate match) {
  using Element = std::remove_cvref_t<decltype(*std::begin(elements))>;
  for (const auto& element : elements) {
    if (match(element)) {
      return Element(element);
    }
  }
  return Element();
}

// The index of the first match among `count` elements from `startIndex`, or -1. Throws std::out_of_range naming
// "startIndex" or "count" for a range that does not lie within the list.
template <typename T, typename Predicate>
std::ptrdiff_t FindIndex(std::span<const T> list, std::ptrdiff_t startIndex, std::ptrdiff_t count, Predicate match) {
  const auto size = static_cast<std::ptrdiff_t>(list.size());
  if (startIndex < 0 || startIndex > size) {
    throw std::out_of_range("startIndex");
  }
  if (count < 0 || startIndex > size - count) {
    throw std::out_of_range("count");
  }
  for (std::ptrdiff_t index = startIndex; index < startIndex + count; ++index) {
    if (match(list[static_cast<std::size_t>(index)])) {
      return index;
    }
  }
  return -1;
}

// A list used as a queue keeps its head at index 0. Dequeue and Peek throw std::logic_error on an empty list.
template <typename T>
T Dequeue(std::vector<T>& list) {
  if (list.empty()) {
    throw std::logic_error("Queue empty");
  }
  T head = std::move(list.front());
  list.erase(list.begin());
  return head;
}

template <typename T>
const T& Peek(const std::vector<T>& list) {
  if (list.empty()) {
    throw std::logic_error("Queue empty");
  }
  return list.front();
}

template <typename T, typename Range>
void EnqueueRange(IQueue<T>& queue, const Range& elements) {
  for (const auto& element : elements) {
    queue.Enqueue(element);
  }
}

// The elements whose key has not been seen before, in order.
template <typename Range, typename KeySelector>
auto DistinctBy(const Range& elements, KeySelector keyOf) {
  using Element = std::remove_cvref_t<decltype(*std::begin(elements))>;
  using Key = std::remove_cvref_t<decltype(keyOf(*std::begin(elements)))>;
  std::unordered_set<Key> seen;
  std::vector<Element> distinct;
  for (const auto& element : elements) {
    if (seen.insert(keyOf(element)).second) {
      distinct.push_back(element);
    }
  }
  return distinct;
}

// The first `Count` elements, for unpacking into separate names. Throws std::out_of_range when there are fewer.
template <std::size_t Count, typename T>
std::array<T, Count> Deconstruct(std::span<const T> elements) {
  if (elements.size() < Count) {
    throw std::out_of_range("array: array doesn't contain enough elements");
  }
  std::array<T, Count> first;
  std::copy_n(elements.begin(), Count, first.begin());
  return first;
}

// The value stored under the key. Throws std::out_of_range naming the key when there is none.
template <typename Map, typename Key>
const auto& Get(const Map& map, const Key& key) {
  const auto found = map.find(key);
  if (found == map.end()) {
    throw std::out_of_range(fmt::format("Given key {} was not found in dictionary", key));
  }
  return found->second;
}

// Adds every pair in order. Without overwriting, a key that is present throws std::invalid_argument; the pairs before
// it stay added.
template <typename Map, typename Pairs>
void AddRange(Map& map, const Pairs& pairs, bool overwriteDuplicityKeys) {
  for (const auto& [key, value] : pairs) {
    if (overwriteDuplicityKeys) {
      map.insert_or_assign(key, value);
    } else if (!map.emplace(key, value).second) {
      throw std::invalid_argument(fmt::format("An item with the same key has already been added. Key: {}", key));
    }
  }
}

// Adds the pairs and tells whether every one went in. Without overwriting, a present key keeps its old value; with
// `returnOnFirstError` the first such key stops the walk.
template <typename Map, typename Pairs>
bool TryAddRange(Map& map, const Pairs& pairs, bool overwriteDuplicityKeys, bool returnOnFirstError) {
  bool allAdded = true;
  for (const auto& [key, value] : pairs) {
    if (overwriteDuplicityKeys) {
      map.insert_or_assign(key, value);
    } else if (!map.emplace(key, value).second) {
      allAdded = false;
      if (returnOnFirstError) {
        return false;
      }
    }
  }
  return allAdded;
}

// Takes `amount` from the count under the key when the count suffices, and drops the key when nothing is left. A
// missing key counts as zero; an amount of zero always succeeds.
template <typename Map>
bool TryRemoveFromDict(Map& counts, const std::string& key, std::int32_t amount) {
  const auto found = counts.find(key);
  if (found == counts.end() || found->second < amount) {
    return amount == 0;
  }
  const std::int32_t rest = found->second - amount;
  if (rest >= 1) {
    found->second = rest;
  } else {
    counts.erase(found);
  }
  return true;
}

// Each element's text; a character becomes a one-character text.
template <typename Range>
std::vector<std::string> AllToString(const Range& elements) {
  std::vector<std::string> texts;
  for (const auto& element : elements) {
    texts.push_back(fmt::format("{}", element));
  }
  return texts;
}

// The elements' texts joined by the separator.
template <typename Range>
std::string ToStringList(const Range& elements, std::string_view separator = ", ") {
  return fmt::format("{}", fmt::join(AllToString(elements), separator));
}

// Every occurrence of each of `oldChars` replaced by `newChar`.
std::string Replace(std::string_view text, std::string_view oldChars, char newChar);

}  // namespace Tavrin
