// Helpers over lists and dictionaries that the standard algorithms do not already give: strict and bulk dictionary
// operations, counted removal, lists used as queues, searches that check their range, and texts of elements.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "kernel/app/application_error.h"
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

// The index of the first match in the whole list, or -1.
template <typename T, typename Predicate>
std::ptrdiff_t FindIndex(std::span<const T> list, Predicate match) {
  return FindIndex(list, 0, static_cast<std::ptrdiff_t>(list.size()), std::move(match));
}

template <typename T, typename Predicate>
bool Exists(std::span<const T> list, Predicate match) {
  return FindIndex(list, std::move(match)) != -1;
}

// Each element converted, in order. Throws ArgumentNullError for a missing converter before the list is read.
template <typename TOut, typename T>
std::vector<TOut> ConvertAll(const std::vector<T>& list,
                             const std::type_identity_t<std::function<TOut(const T&)>>& converter) {
  if (!converter) {
    throw ArgumentNullError("converter");
  }
  std::vector<TOut> converted;
  converted.reserve(list.size());
  for (const auto& element : list) {
    converted.push_back(converter(element));
  }
  return converted;
}

// Appends the elements in order.
template <typename List, typename Range>
  requires requires(List& list, const Range& elements) { list.push_back(*std::begin(elements)); }
void AddRange(List& list, const Range& elements) {
  for (const auto& element : elements) {
    list.push_back(element);
  }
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

template <typename T>
void Enqueue(std::vector<T>& list, T item) {
  list.push_back(std::move(item));
}

template <typename T, typename Range>
void EnqueueRange(std::vector<T>& list, const Range& elements) {
  AddRange(list, elements);
}

template <typename T, typename Range>
void EnqueueRange(IQueue<T>& queue, const Range& elements) {
  for (const auto& element : elements) {
    queue.Enqueue(element);
  }
}

// The elements of a sequence whose key has not been seen before, in order, read as they are asked for. Each walk
// starts with no key seen. The sequence must outlive the view.
template <typename Range, typename KeySelector, typename Hash, typename Equal>
class DistinctByView {
 public:
  using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, decltype(*std::begin(std::declval<Range&>()))>>;
  using value_type = std::remove_cvref_t<decltype(*std::begin(std::declval<Range&>()))>;
  using SourceIterator = decltype(std::begin(std::declval<const Range&>()));

  class Iterator {
   public:
    using value_type = DistinctByView::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = const value_type&;
    using pointer = const value_type*;
    using iterator_category = std::input_iterator_tag;

    Iterator() = default;
    Iterator(const DistinctByView* owner, SourceIterator at, SourceIterator end)
        : view(owner),
          current(std::move(at)),
          last(std::move(end)),
          seen(std::make_shared<std::unordered_set<Key, Hash, Equal>>(0, owner->hash, owner->equal)) {
      SkipSeen();
    }
    explicit Iterator(SourceIterator end) : current(end), last(std::move(end)) {}

    reference operator*() const { return *current; }
    pointer operator->() const { return &*current; }
    Iterator& operator++() {
      ++current;
      SkipSeen();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return current == other.current; }

   private:
    void SkipSeen() {
      while (current != last && !seen->insert(view->keyOf(*current)).second) {
        ++current;
      }
    }

    const DistinctByView* view = nullptr;
    SourceIterator current{};
    SourceIterator last{};
    std::shared_ptr<std::unordered_set<Key, Hash, Equal>> seen;
  };

  using iterator = Iterator;
  using const_iterator = Iterator;

  DistinctByView(const Range& elements, KeySelector selector, Hash keyHash, Equal keyEqual)
      : source(&elements), keyOf(std::move(selector)), hash(std::move(keyHash)), equal(std::move(keyEqual)) {}

  Iterator begin() const { return Iterator(this, std::begin(*source), std::end(*source)); }
  Iterator end() const { return Iterator(std::end(*source)); }

 private:
  const Range* source;
  KeySelector keyOf;
  Hash hash;
  Equal equal;
};

namespace Detail {

// A selector that may be empty, a std::function or a function pointer, is refused at the call, before anything is
// read.
template <typename KeySelector>
void RequireSelector(const KeySelector&) {}

template <typename Result, typename... Arguments>
void RequireSelector(const std::function<Result(Arguments...)>& keyOf) {
  if (!keyOf) {
    throw ArgumentNullError("keySelector");
  }
}

template <typename Result, typename... Arguments>
void RequireSelector(Result (*keyOf)(Arguments...)) {
  if (keyOf == nullptr) {
    throw ArgumentNullError("keySelector");
  }
}

}  // namespace Detail

// Keys compare by the key type's own equality, or by the given hash and equality.
template <typename Range, typename KeySelector>
auto DistinctBy(const Range& elements, KeySelector keyOf) {
  Detail::RequireSelector(keyOf);
  using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, decltype(*std::begin(elements))>>;
  return DistinctByView<Range, KeySelector, std::hash<Key>, std::equal_to<Key>>(elements, std::move(keyOf), {}, {});
}

template <typename Range, typename KeySelector, typename Hash, typename Equal>
auto DistinctBy(const Range& elements, KeySelector keyOf, Hash hash, Equal equal) {
  Detail::RequireSelector(keyOf);
  return DistinctByView<Range, KeySelector, Hash, Equal>(elements, std::move(keyOf), std::move(hash), std::move(equal));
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
